// Process environment variables.
//
// Values are narrow texts as the environment holds them. env_get/env_is_set
// may run from any thread; env_set/env_unset change the process environment
// and must not race with other threads reading it (set variables at start-up
// or in tests).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The value, or "" when the variable is not set.
std::string env_get(std::string_view name);
bool env_is_set(std::string_view name);
// Sets (overwrites) the variable; false when the system refuses (an empty
// name or one holding '=').
bool env_set(std::string_view name, std::string_view value);
void env_unset(std::string_view name);

}  // namespace platform
