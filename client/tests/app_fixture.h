// A registry and data folder of their own for one test, and the application
// object over them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/tolmview_app.h"
#include "platform/base/temp_dir.h"
#include "testsupport/scoped_env.h"

namespace velmo::testing {

struct app_folders {
  platform::temp_dir dir;
  scoped_env registry{"VELMO_REGISTRY", dir.file("registry")};
  scoped_env data{"XDG_DATA_HOME", dir.file("data")};
  std::string registry_file() const { return dir.file("registry"); }
};

}  // namespace velmo::testing
