// One offscreen application for every test of this program, over an X
// display of its own when none is given (Mesa renders there in software).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gl/gl_wnd.h"
#include "platform/gl/private_display.h"
#include "platform/ui/modal_hooks.h"

// Mesa's software driver keeps a few bytes of its one-time set-up.
extern "C" const char* __lsan_default_suppressions() { return "leak:_dri.so\n"; }

namespace {

class GlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string error;
    ASSERT_TRUE(display_.start(&error)) << error;
    platform::ui::ensure_application();
    ASSERT_TRUE(platform::gl::gl_available());
    platform::gl::keep_gl_drivers_loaded();
  }
  void TearDown() override {
    platform::ui::close_application();
    display_.stop();
  }

 private:
  platform::gl::private_display display_;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace
