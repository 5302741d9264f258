// One offscreen application for every test of the program that links this
// (an object library: it registers itself with GoogleTest at start-up).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/modal_hooks.h"

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Run by hand, a test program gets the tests' screen too.
    setenv("QT_QPA_PLATFORM", VELMO_TEST_QPA, 0);
    platform::ui::ensure_application();
  }
  void TearDown() override { platform::ui::close_application(); }
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace
