#include "platform/base/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/base/folders.h"

namespace platform {

temp_dir::temp_dir(std::string_view prefix) {
  std::string pattern = temp_folder() + "/" + std::string(prefix) + "-XXXXXX";
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

temp_dir::~temp_dir() {
  if (!path_.empty()) remove_tree(path_);
}

bool remove_tree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  return !ec;
}

}  // namespace platform
