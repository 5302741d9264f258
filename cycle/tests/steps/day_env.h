// What the field day's test hands each of its step programs, in the
// environment: the served demo (the folder of its database, ending in "/",
// and its port) and the download root, whose "11/" is the folder the
// console downloads into, the field viewer works in and the upload reads.
#pragma once

#include <cstdint>
#include <string>

#include "core/text_utils.h"
#include "platform/base/env.h"

namespace velmo::testing {

struct day_env {
  std::string server_folder = platform::env_get("VELMO_DAY_SERVER_FOLDER");
  int32_t port = string_to_int(platform::env_get("VELMO_DAY_PORT"));
  std::string root = platform::env_get("VELMO_DAY_ROOT");
  std::string folder() const { return root + "/11/"; }
};

}  // namespace velmo::testing
