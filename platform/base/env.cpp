#include "platform/base/env.h"

#include <stdlib.h>

namespace platform {

std::string env_get(std::string_view name) {
  const char* v = ::getenv(std::string(name).c_str());
  return v ? std::string(v) : std::string();
}

bool env_is_set(std::string_view name) {
  return ::getenv(std::string(name).c_str()) != nullptr;
}

bool env_set(std::string_view name, std::string_view value) {
  if (name.empty() || name.find('=') != name.npos) return false;
  return ::setenv(std::string(name).c_str(), std::string(value).c_str(), 1) == 0;
}

void env_unset(std::string_view name) {
  if (!name.empty()) ::unsetenv(std::string(name).c_str());
}

}  // namespace platform
