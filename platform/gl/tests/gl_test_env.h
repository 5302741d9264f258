// The test environment of programs that open OpenGL windows: an offscreen
// application at 96 dpi over an X display of its own when none is given
// (Mesa renders there in software), made before the first test and closed
// after the last. Add it once per program (AddGlobalTestEnvironment) and
// define there too the leak suppression for Mesa's driver:
//   extern "C" const char* __lsan_default_suppressions() { return kMesaLeaks; }
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gl/gl_wnd.h"
#include "platform/gl/private_display.h"
#include "platform/ui/modal_hooks.h"

namespace platform::gl {

// Mesa's software driver keeps a few bytes of its one-time set-up.
inline constexpr char kMesaLeaks[] = "leak:_dri.so\n";

class gl_test_environment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Mesa's software rasteriser draws on the calling thread: its worker
    // threads, alive at exit, now and then crash the leak checker's stop.
    setenv("LP_NUM_THREADS", "0", 0);
    std::string error;
    ASSERT_TRUE(display_.start(&error)) << error;
    ui::ensure_application();
    ASSERT_TRUE(gl_available());
    keep_gl_drivers_loaded();
  }
  void TearDown() override {
    ui::close_application();
    display_.stop();
  }

 private:
  private_display display_;
};

}  // namespace platform::gl
