#include "testsupport/files.h"

#include "platform/base/fs.h"

namespace velmo::testing {

std::string slurp(const std::string& path) {
  std::string bytes;
  if (!platform::read_file(path, bytes)) return {};
  return bytes;
}

bool spit(const std::string& path, std::string_view bytes) {
  return platform::write_file_atomic(path, bytes);
}

}  // namespace velmo::testing
