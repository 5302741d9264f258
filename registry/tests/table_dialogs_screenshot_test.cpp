// The password change, the export after a run and the import with its
// files, against the demo server, as they are drawn.
#include <gtest/gtest.h>

#include "core/files.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "registry/control_helpers.h"
#include "registry/export_dialog.h"
#include "registry/import_dialog.h"
#include "registry/password_dialog.h"
#include "registry/peoplebook_resources.h"
#include "registry/tests/editor_fixture.h"
#include "platform/ui/testing/user_driver.h"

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
  CambioPassword password(*context, nullptr);
  on_dialog = [&](ui::Dialog& d) {
    d.GetDlgItem(IDC_PWD_NUOVA)->SetWindowText(u"demo#1");
    d.GetDlgItem(IDC_PWD_RIPETI)->SetWindowText(u"demo#1");
    expect_shot(d, "peoplebook_password.png");
    return int(ui::IDCANCEL);
  };
  password.DoModal();

  platform::temp_dir files;
  ASSERT_TRUE(save_csv_folder(add_trailing_backslash(files.path())));
  Esporta exporter(*context, nullptr);
  on_dialog = [&](ui::Dialog& d) {
    exporter.list().SetCheck(2, false);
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
