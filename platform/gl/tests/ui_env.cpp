// One offscreen application with OpenGL for every test of this program.
#include "platform/gl/tests/gl_test_env.h"

extern "C" const char* __lsan_default_suppressions() { return platform::gl::kMesaLeaks; }

namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new platform::gl::gl_test_environment);

}  // namespace
