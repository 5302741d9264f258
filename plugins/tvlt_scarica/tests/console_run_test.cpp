// The download plug-in as the data console runs it: logged in to `gisserver
// demo` from a repository holding the demo's command catalogue, the
// command chosen, tvlt_scarica.so loaded from the programs' folder and
// driven through the step dialog to the end of a download; a picture of
// the dialog then; and a download whose answer comes back damaged, as the
// dialog shows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/testing/user_driver.h"
#include "plugins/common/tests/console_run.h"
#include "plugins/tvlt_scarica/tests/demo_server.h"
#include "plugins/tvlt_scarica/tests/fault_relay.h"
#include "plugins/tvlt_scarica/tests/step_host.h"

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

// The decodes every municipality shares come back garbled: the step
// dialog's result area names the download, the box says why, and the
// older file stays for the field viewer.
TEST(ConsoleRun, ADamagedDecodeDownloadKeepsTheOlderFile) {
  testing::demo_server demo;
  platform::temp_dir work;
  ASSERT_TRUE(make_dir(work.file("scarico")) && make_dir(work.file("avvio")));
  {
    testing::step_host first("scarica_particelle", demo.g.port);
    first.start();
    for (const char* input : {"2025", "11", "v001"}) ASSERT_EQ(first.go(input), 0);
    first.set_value(3, work.file("scarico"));
    ASSERT_EQ(first.answer(""), 0);
  }
  const std::string decode = work.file("scarico/11/cods_vari.slt");
  std::string older, now;
  ASSERT_TRUE(platform::read_file(decode, older));

  testing::fault_relay relay(demo.g.port, "scaricaDecodificheVARI", testing::spoil::garbled);
  testing::console_run console(demo.g.folder(), relay.port());
  std::vector<ui::MessageBoxCall> boxes;
  console.boxes = &boxes;
  const std::string was = platform::current_folder();
  ASSERT_TRUE(platform::set_current_folder(work.file("avvio")));
  std::u16string result;
  const int dialogs =
      console.run(u"Scarico", u"Scarico di un elenco di lavorazione", [&](CTrnCommand& step) {
        console.pick_folder(step, u"../scarico");
        for (const char16_t* input : {u"2025", u"11", u"v001", u""}) {
          platform::ui::user::type_into(*step.GetDlgItem(IDC_INPUT), std::u16string(input));
          platform::ui::user::click(*step.Item<ui::Button>(IDC_GO));
        }
        result = step.GetDlgItemTextW(IDC_RESULT_AREA);
      });
  ASSERT_TRUE(platform::set_current_folder(was));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(relay.spoiled(), 1);
  const std::string shown = platform::utf16_to_utf8(result);
  EXPECT_NE(shown.find("Download non riuscito: cods_vari.slt"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Resta il file scaricato prima: cods_vari.slt"), std::string::npos) << shown;
  ASSERT_EQ(boxes.size(), 1u);
  const std::string box = platform::utf16_to_utf8(boxes[0].text);
  EXPECT_NE(box.find("Service: scaricaDecodificheVARI"), std::string::npos) << box;
  EXPECT_NE(box.find("Risposta del server danneggiata"), std::string::npos) << box;
  ASSERT_TRUE(platform::read_file(decode, now));
  EXPECT_TRUE(now == older) << "the older decodes, byte for byte";
}

}  // namespace
}  // namespace velmo
