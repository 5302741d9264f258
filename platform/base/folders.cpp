#include "platform/base/folders.h"

#include <pwd.h>
#include <unistd.h>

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

std::string private_temp_folder() {
  std::string p = temp_folder();
  if (p != "/") p += '/';
  p += "velmo-" + std::to_string(::geteuid());
  return make_private_dir(p) ? p : std::string();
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
