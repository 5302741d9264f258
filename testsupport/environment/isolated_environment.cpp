// Every test program that links this starts with a registry and temporary
// folder of its own, so no test reads the user's settings or files.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/env.h"
#include "platform/base/temp_dir.h"

namespace {

class isolated_environment : public ::testing::Environment {
 public:
  void SetUp() override {
    // A child started by a test (a second client) keeps its parent's folder.
    if (platform::env_is_set("VELMO_TEST_KEEP_ENV")) return;
    folder_ = std::make_unique<platform::temp_dir>();
    platform::env_set("VELMO_REGISTRY", folder_->file("registry"));
    platform::env_set("TMPDIR", folder_->path());
    platform::env_unset("TEMP");
    platform::env_unset("TMP");
    platform::env_unset("XDG_RUNTIME_DIR");
    platform::env_unset("VELMO_LOGIN_KEY");
    platform::env_unset("VELMO_SESSION_KEY");
    for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
      platform::env_unset(v);
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::unique_ptr<platform::temp_dir> folder_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new isolated_environment);

}  // namespace
