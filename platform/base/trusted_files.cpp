#include "platform/base/trusted_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/base/fs.h"

namespace platform {
namespace {

constexpr int kMaxDepth = 32;

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

void search(const std::string& folder, std::string_view suffix, int depth,
            std::vector<std::string>& out) {
  for (const folder_entry& e : list_folder(folder)) {
    if (e.name.empty() || e.name[0] == '.') continue;
    std::string path = folder + "/" + e.name;
    if (path_trusted(path, true)) {
      if (depth < kMaxDepth) search(path, suffix, depth + 1, out);
    } else if (ends_with(e.name, suffix) && path_trusted(path, false)) {
      out.push_back(std::move(path));
    }
  }
}

}  // namespace

bool path_trusted(const std::string& path, bool folder) {
  struct stat st;
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return false;
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::vector<std::string> find_trusted_files(const std::string& root, std::string_view suffix) {
  std::vector<std::string> out;
  std::string base = root;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (!path_trusted(base, true)) return out;
  search(base, suffix, 0, out);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace platform
