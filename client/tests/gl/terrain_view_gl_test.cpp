// "Info superficie 3D" against the real terrain viewer, over an X display
// of its own where Mesa renders in software: the command opens a 3D
// window on what it wrote and gets its handle.
#include <gtest/gtest.h>

#include "client/tests/demo_window_fixture.h"
#include "client/views/terrain_view_command.h"
#include "client/views/view_resources.h"
#include "core/files.h"
#include "platform/gl/tests/gl_test_env.h"
#include "terrain3d/terrain3d.h"

extern "C" const char* __lsan_default_suppressions() { return platform::gl::kMesaLeaks; }

namespace velmo {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new platform::gl::gl_test_environment);

class TerrainViewGl : public testing::demo_window_test {};

TEST_F(TerrainViewGl, TheCommandOpensAViewerWindow) {
  const platform::ui::Rect r = host->GetClientRect();
  doc->map.set_extent(2479200.0, 4640100.0, 2479200.0 + 0.5 * (r.Width() - 1),
                      4640100.0 - 0.5 * (r.Height() - 1));
  Reset_dll_3D();
  ASSERT_TRUE(frame->SendCommand(ID_INFO_SUPERFICIE_3D));
  EXPECT_TRUE(file_exists(app.work_folder + kTerrainModelFile));
  EXPECT_TRUE(doc->view_3d_opened);
  EXPECT_EQ(GetWin3D(), 1) << "one window, handle 1";
  EXPECT_EQ(GetTextureLoaded(1), 2) << "both pictures loaded";
  ASSERT_TRUE(frame->SendCommand(ID_INFO_SUPERFICIE_3D));
  EXPECT_EQ(GetWin3D(), 2);
}

}  // namespace
}  // namespace velmo
