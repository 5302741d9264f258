// An environment variable set (or unset) for the life of the object, then
// put back as it was. Tests only: the process environment is not guarded,
// so use it where no other thread reads the environment.
#pragma once

#include <optional>
#include <string>

#include "platform/base/env.h"

namespace velmo::testing {

class scoped_env {
 public:
  // nullopt unsets the variable.
  scoped_env(std::string name, std::optional<std::string> value)
      : name_(std::move(name)), had_(platform::env_is_set(name_)), old_(platform::env_get(name_)) {
    if (value)
      platform::env_set(name_, *value);
    else
      platform::env_unset(name_);
  }
  ~scoped_env() {
    if (had_)
      platform::env_set(name_, old_);
    else
      platform::env_unset(name_);
  }
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;

 private:
  std::string name_;
  bool had_;
  std::string old_;
};

}  // namespace velmo::testing
