#include "platform/base/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/env.h"
#include "platform/base/fs.h"

namespace platform {
namespace {

std::string without_final_slash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string env_folder(const char* name) {
  std::string v = env_get(name);
  // Relative XDG values are to be ignored; the same holds for the others.
  if (v.empty() || v[0] != '/') return {};
  return without_final_slash(v);
}

}  // namespace

std::string home_folder() {
  std::string h = env_folder("HOME");
  if (!h.empty()) return h;
  struct passwd pw, *res = nullptr;
  char buf[4096];
  if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_dir)
    return without_final_slash(res->pw_dir);
  return "/";
}

std::string user_data_folder() {
  std::string d = env_folder("XDG_DATA_HOME");
  return d.empty() ? home_folder() + "/.local/share" : d;
}

std::string user_config_folder() {
  std::string d = env_folder("XDG_CONFIG_HOME");
  return d.empty() ? home_folder() + "/.config" : d;
}

std::string temp_folder() {
  for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
    std::string d = env_folder(name);
    if (!d.empty()) return d;
  }
  return "/tmp";
}

namespace {

// Why a folder cannot be the private one.
std::string unsafe_reason(const std::string& p) {
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) return std::string("cannot be made: ") + std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "is a link, which could lead anywhere";
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (st.st_uid != ::geteuid())
    return "belongs to another user (uid " + std::to_string(st.st_uid) + ")";
  return "cannot be closed to other users";
}

}  // namespace

std::string private_temp_folder(std::string* problem) {
  const std::string runtime = env_folder("XDG_RUNTIME_DIR");
  if (!runtime.empty() && make_private_dir(runtime + "/velmo")) return runtime + "/velmo";
  std::string p = temp_folder();
  if (p != "/") p += '/';
  p += "velmo-" + std::to_string(::geteuid());
  if (make_private_dir(p)) return p;
  const std::string text =
      "The private temporary folder " + p + " " + unsafe_reason(p) +
      ", so session and reply cache files cannot be kept. Remove it (as its owner), or set "
      "XDG_RUNTIME_DIR or TMPDIR to a folder of your own, and start again.";
  static std::atomic<bool> told{false};
  if (!told.exchange(true)) std::fprintf(stderr, "%s\n", text.c_str());
  if (problem) *problem = text;
  return {};
}

std::string data_path_for(std::string_view windows_path) {
  std::string_view p = windows_path;
  if (p.size() >= 2 && p[1] == ':') p.remove_prefix(2);
  std::string rel(p);
  for (char& c : rel)
    if (c == '\\') c = '/';
  size_t i = 0;
  while (i < rel.size() && rel[i] == '/') ++i;
  rel.erase(0, i);
  return user_data_folder() + "/" + rel;
}

}  // namespace platform
