// Whole files for tests: slurp reads one ("" when it cannot), spit writes one
// (replacing it). Paths as std::string; a std::filesystem::path converts.
#pragma once

#include <string>
#include <string_view>

namespace velmo::testing {

std::string slurp(const std::string& path);
// False when the file could not be written.
bool spit(const std::string& path, std::string_view bytes);

}  // namespace velmo::testing
