// The upload plug-in as the data console runs it: logged in to `gisserver
// demo` from a repository holding the demo's command catalogue, the
// command "carica" chosen, tvlt_carica.so loaded from the programs' folder
// and driven through the step dialog to the end of the fixture's upload; a
// picture of the dialog then.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/command_list_dialog.h"
#include "console/console_resources.h"
#include "console/console_state.h"
#include "console/login_dialog.h"
#include "console/repository/session_opener.h"
#include "console/step_dialog.h"
#include "core/files.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "plugins/tvlt_carica/tests/upload_fixture.h"
#include "testsupport/gisserver.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

void press(ui::Dialog& d, int32_t id) { d.Item<ui::Button>(id)->Click(); }

bool choose(ui::ComboBox* c, const std::u16string& text) {
  const int at = c->FindStringExact(-1, text);
  if (at >= 0) c->SelectByUser(at);
  return at >= 0;
}

TEST(ConsoleRun, TheFixtureUploadInTheStepDialog) {
  register_console_resources();
  testing::gisserver_process g;
  ASSERT_TRUE(testing::serve_demo(g));
  platform::temp_dir repo;
  ASSERT_TRUE(copy_file(g.folder() + "repository/client.tvlt.config",
                        repo.file("client.tvlt.config"), false));
  ASSERT_TRUE(platform::write_file_atomic(
      repo.file("demo.config"), "<server>\n<name>Demo</name>\n<ip>127.0.0.1</ip>\n<port>" +
                                    std::to_string(g.port) +
                                    "</port>\n<application>tvlt</application>\n</server>\n"));
  testing::scoped_env repository("TARNO_REPOSITORY", repo.path());
  // The folder is relative to the current folder, so the picture shows the
  // same folder text on every run.
  platform::temp_dir work;
  const std::string was = platform::current_folder();
  ASSERT_TRUE(platform::set_current_folder(work.path()));
  const std::string folder = testing::make_download_folder(work.path() + "/scarico");

  std::unique_ptr<platform::gfx::Bitmap> shot;
  int step_dialogs = 0;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.message_box = [](const ui::MessageBoxCall& c) {
    ADD_FAILURE() << "box: " << platform::utf16_to_utf8(c.text);
    return ui::IDOK;
  };
  h.dialog = [&](ui::Dialog& d) -> int {
    if (auto* login = dynamic_cast<CtolmconsolleDlg*>(&d)) {
      EXPECT_TRUE(choose(login->Item<ui::ComboBox>(IDC_SERVER), u"Demo"));
      login->SetDlgItemText(IDC_USER, std::string("demo"));
      login->SetDlgItemText(IDC_PASSWORD, std::string("demo"));
      press(*login, ui::IDOK);
      return ui::kNoAnswer;
    }
    if (auto* list = dynamic_cast<Coperation*>(&d)) {
      EXPECT_TRUE(choose(list->Item<ui::ComboBox>(IDC_GROUPS), u"Carico"));
      auto* commands = list->Item<ui::ListBox>(IDC_COMMANDS);
      const int at = commands->FindStringExact(-1, u"Carico dei dati di campo");
      EXPECT_GE(at, 0);
      commands->SelectByUser(at);
      press(*list, IDC_ESEGUI);
      return ui::IDOK;
    }
    if (auto* step = dynamic_cast<CTrnCommand*>(&d)) {
      ++step_dialogs;
      EXPECT_EQ(step->GetDlgItemTextW(IDC_MESSAGE_AREA),
                u"Premere Avanti per selezionare la cartella contenente lo scarico\n");
      step->SetAreaText(3, u"scarico", 0);
      press(*step, IDC_GO);
      auto* choices = dynamic_cast<ui::ListCtrl*>(step->GetDlgItem(IDC_CHOICES));
      EXPECT_EQ(choices->GetItemCount(), 1);
      EXPECT_EQ(choices->GetItemTextW(0, 1), u"Prov. rif: 11");
      choices->ClickItem(0);
      press(*step, IDC_GO);
      EXPECT_EQ(step->current_step(), 2);
      ui::pump_until_idle();
      shot = ui::grab_window(*step);
      return ui::IDCANCEL;
    }
    ADD_FAILURE() << "dialog " << d.template_id();
    return ui::IDCANCEL;
  };
  {
    ui::ScopedModalHooks scoped(h);
    map_control map;
    session_table sessions(map);
    console_state state;
    Coperation dlg(sessions, state, std::string(VELMO_BINARY_DIR) + "/bin");
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  }
  EXPECT_EQ(step_dialogs, 1);
  // Every photo went with its municipality.
  const size_t photos = platform::list_folder(folder + "scatti").size();
  ASSERT_TRUE(platform::set_current_folder(was));
  EXPECT_EQ(photos, 0u);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "step_dialog_upload.png");
}

}  // namespace
}  // namespace velmo
