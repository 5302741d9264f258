// A host program linking libTerrain3d.so as the main program does: the
// library and the host share one copy of the window layer, so the test
// hooks the host sets answer the library's message boxes too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_utils.h"
#include "platform/base/temp_dir.h"
#include "platform/gl/tests/gl_test_env.h"
#include "platform/ui/modal_hooks.h"
#include "terrain3d/terrain3d.h"

extern "C" const char* __lsan_default_suppressions() { return platform::gl::kMesaLeaks; }

namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new platform::gl::gl_test_environment);

TEST(HostTest, TheLibrarySharesTheHostsWindowLayer) {
  std::vector<std::u16string> boxes;
  platform::ui::ModalHooks h;
  h.message_box = [&](const platform::ui::MessageBoxCall& c) {
    boxes.push_back(c.text);
    return 1;
  };
  platform::ui::ScopedModalHooks hooks(h);
  const int32_t handle = Create3D(u"Visualizzazione tridimensionale", 200, 100, 320, 240);
  ASSERT_EQ(handle, 1);
  platform::temp_dir dir;
  const std::u16string jpg = velmo::to_wide(dir.file("shot.jpg"));
  SaveImage(handle, jpg.c_str());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], u"Errore in fase di salvataggio dell'immagine");
  Reset_dll_3D();
  EXPECT_EQ(GetWin3D(), 0);
}

}  // namespace
