// The upload plug-in as the data console runs it (console_run.h): the
// command "carica" on the fixture's folder up to the end of its upload; a
// picture of the step dialog then.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "plugins/common/tests/console_run.h"
#include "plugins/tvlt_carica/tests/upload_fixture.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

TEST(ConsoleRun, TheFixtureUploadInTheStepDialog) {
  testing::gisserver_process g;
  ASSERT_TRUE(testing::serve_demo(g));
  testing::enlist_fixture_parcels(g.db());
  testing::console_run console(g);
  // The folder is chosen relative to the current folder, so the picture
  // shows the same folder text on every run; choosing it makes it the
  // current folder.
  platform::temp_dir work;
  const std::string was = platform::current_folder();
  ASSERT_TRUE(make_dir(work.file("avvio")));
  ASSERT_TRUE(platform::set_current_folder(work.file("avvio")));
  const std::string folder = testing::make_download_folder(work.path() + "/scarico");

  std::unique_ptr<platform::gfx::Bitmap> shot;
  const int dialogs = console.run(u"Carico", u"Carico dei dati di campo", [&](CTrnCommand& step) {
    EXPECT_EQ(step.GetDlgItemTextW(IDC_MESSAGE_AREA),
              u"Premere Avanti per selezionare la cartella contenente lo scarico\n");
    console.pick_folder(step, u"../scarico");
    platform::ui::user::click(*step.Item<ui::Button>(IDC_GO));
    auto* choices = dynamic_cast<ui::ListCtrl*>(step.GetDlgItem(IDC_CHOICES));
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->GetItemCount(), 1);
    EXPECT_EQ(choices->GetItemTextW(0, 1), u"Prov. rif: 11");
    platform::ui::user::click_item(*choices, 0);
    platform::ui::user::click(*step.Item<ui::Button>(IDC_GO));
    EXPECT_EQ(step.current_step(), 2);
    ui::pump_until_idle();
    shot = ui::grab_window(step);
  });
  EXPECT_EQ(dialogs, 1);
  // Every photo went with its municipality.
  const size_t photos = platform::list_folder(folder + "scatti").size();
  ASSERT_TRUE(platform::set_current_folder(was));
  EXPECT_EQ(photos, 0u);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "step_dialog_upload.png");
}

}  // namespace
}  // namespace velmo
