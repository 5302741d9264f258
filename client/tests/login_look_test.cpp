// What the user sees of the login: the login dialog and the box of a failed
// login, drawn offscreen at 96 dpi and compared with golden images.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/tests/app_fixture.h"
#include "client/tolmview_app.h"
#include "client/tolmview_login.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/login/tarno_login.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"
#include "server/server_connection.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

TEST(LoginLook, TheLoginDialogAndItsFailureBoxInItalian) {
  testing::app_folders folders;
  CTolmviewV2App app;
  std::unique_ptr<platform::gfx::Bitmap> dialog, box;
  std::u16string box_text;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.dialog = [&](ui::Dialog& d) {
    d.SetDlgItemText(platform::login::IDC_LOGIN_USER, std::string("demo"));
    dialog = ui::grab_window(d);
    d.SetDlgItemText(platform::login::IDC_LOGIN_PASSWORD, std::string("demo"));
    return ui::IDOK;
  };
  h.message_box = [&](const ui::MessageBoxCall& c) {
    box_text = c.text;
    box = c.render();
    return ui::IDOK;
  };
  ui::ScopedModalHooks hooks(h);
  // Nothing listens on port 1: the login fails at once.
  map_control map;
  server_connection* connection = nullptr;
  EXPECT_FALSE(LoginAndOpenServerConnection(map, "gis", "127.0.0.1;tvv2_server;;1", "tolmviewv2",
                                            nullptr, connection, "gis"));
  EXPECT_EQ(box_text, u"Il server 127.0.0.1 non risponde sulla porta 1.");
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(box, nullptr);
  testing::expect_golden(*dialog, "login_dialog.png");
  testing::expect_golden(*box, "login_failure_box.png");
}

}  // namespace
}  // namespace velmo
