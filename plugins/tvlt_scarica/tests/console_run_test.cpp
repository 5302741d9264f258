// The download plug-in as the data console runs it: logged in to `gisserver
// demo` from a repository holding the demo's command catalogue, the
// command chosen, tvlt_scarica.so loaded from the programs' folder and
// driven through the step dialog to the end of a download; a picture of
// the dialog then.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "plugins/common/tests/console_run.h"
#include "plugins/tvlt_scarica/tests/demo_server.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

TEST(ConsoleRun, AMunicipalityDownloadInTheStepDialog) {
  testing::demo_server demo;
  testing::console_run console(demo.g);
  // The download folder is chosen relative to the current folder, so the
  // picture shows the same folder text on every run; choosing it makes it
  // the current folder.
  platform::temp_dir work;
  const std::string was = platform::current_folder();
  ASSERT_TRUE(make_dir(work.file("scarico")) && make_dir(work.file("avvio")));
  ASSERT_TRUE(platform::set_current_folder(work.file("avvio")));

  std::unique_ptr<platform::gfx::Bitmap> shot;
  const int dialogs =
      console.run(u"Scarico", u"Scarico di un elenco di lavorazione", [&](CTrnCommand& step) {
        EXPECT_EQ(step.GetDlgItemTextW(IDC_MESSAGE_AREA), u"Immetti anno di riferimento\n");
        console.pick_folder(step, u"../scarico");
        EXPECT_EQ(step.GetDlgItemTextW(IDC_FOLDER_LABEL), u"../scarico");
        for (const char16_t* input : {u"2025", u"11", u"v001", u""}) {
          platform::ui::user::type_into(*step.GetDlgItem(IDC_INPUT), std::u16string(input));
          platform::ui::user::click(*step.Item<ui::Button>(IDC_GO));
        }
        EXPECT_EQ(step.current_step(), 4);
        ui::pump_until_idle();
        shot = ui::grab_window(step);
      });
  EXPECT_EQ(dialogs, 1);
  const size_t files = platform::list_folder(work.file("scarico/11")).size();
  ASSERT_TRUE(platform::set_current_folder(was));
  EXPECT_EQ(files, 16u + 1u) << "the work files and the download's record of the parcels";
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "step_dialog_download.png");
}

}  // namespace
}  // namespace velmo
