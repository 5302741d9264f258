// The password change, the export after a run and the import with its
// files, against the demo server, as they are drawn.
#include <gtest/gtest.h>

#include "core/files.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"
#include "registry/control_helpers.h"
#include "registry/export_dialog.h"
#include "registry/import_dialog.h"
#include "registry/password_dialog.h"
#include "registry/peoplebook_dialog.h"
#include "registry/peoplebook_resources.h"
#include "registry/tests/editor_fixture.h"

namespace velmo::testing {
namespace {

using table_dialogs_screenshot = editor_fixture;

void expect_shot(ui::Dialog& d, const char* name) {
  ui::pump_until_idle();
  std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(d);
  ASSERT_NE(shot, nullptr);
  expect_golden(*shot, name);
}

TEST_F(table_dialogs_screenshot, PasswordExportAndImport) {
  // The password change from the main dialog's toolbar, the new password
  // typed twice.
  CPeoplebookDlg main(*context);
  bool changed = false;
  on_dialog = [&](ui::Dialog& d) {
    if (&d == &main) {
      platform::ui::user::click_toolbar(main.toolbar(), ID_UTENTE_PASSWORD);
      return int(ui::IDCANCEL);
    }
    changed = dynamic_cast<CambioPassword*>(&d) != nullptr;
    platform::ui::user::type_into(*d.GetDlgItem(IDC_PWD_NUOVA), std::string("demo#1"));
    platform::ui::user::type_into(*d.GetDlgItem(IDC_PWD_RIPETI), std::string("demo#1"));
    expect_shot(d, "peoplebook_password.png");
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDCANCEL));
    return ui::kNoAnswer;
  };
  main.DoModal();
  EXPECT_TRUE(changed);

  // File/"Esporta" and "Importa" are items of the dialog's menu bar, which
  // the driver cannot open: the dialogs are run as those items run them.

  platform::temp_dir files;
  ASSERT_TRUE(save_csv_folder(add_trailing_backslash(files.path())));
  Esporta exporter(*context, nullptr);
  on_dialog = [&](ui::Dialog& d) {
    platform::ui::user::click_check(exporter.list(), 2);
    EXPECT_FALSE(exporter.list().GetCheck(2)) << "Profili utente left out";
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    // The temporary folder's name changes from run to run.
    exporter.folder_label().SetCaption(std::string("[/home/demo/csv/]"));
    expect_shot(d, "peoplebook_export.png");
    return int(ui::IDCANCEL);
  };
  exporter.DoModal();

  platform::remove_file(files.file("Vie.csv"));
  Importa importer(*context, nullptr);
  on_dialog = [&](ui::Dialog& d) {
    importer.folder_label().SetCaption(std::string("[/home/demo/csv/]"));
    expect_shot(d, "peoplebook_import.png");
    return int(ui::IDCANCEL);
  };
  importer.DoModal();
}

}  // namespace
}  // namespace velmo::testing
