// The data console's two runs of the field day (day_env.h), each a test
// that the field day's test runs in a process of its own: the download of
// work list 11 of V001 for 2025 into the root, and the upload of the
// root's folder "11". Both are driven through the step dialog as the
// technician answers it, by clicks and typing; every message box fails the
// step.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/text_utils.h"
#include "cycle/tests/steps/day_env.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"
#include "plugins/common/tests/console_run.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

// The folder given as the technician gives it: the folder button, the
// chooser answered with `folder`. The chooser's hooks stand for the rest of
// the run, so any later dialog or box fails the step.
void pick_folder(CTrnCommand& step, const std::string& folder) {
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.message_box = [](const ui::MessageBoxCall& c) {
    ADD_FAILURE() << "box: " << platform::utf16_to_utf8(c.text);
    return ui::IDOK;
  };
  h.chooser = [folder](const ui::ChooserCall&) -> std::optional<std::u16string> {
    return platform::cp1252_to_utf16(folder);
  };
  ui::set_modal_hooks(h);
  ui::user::click(*step.Item<ui::Button>(IDC_PICK_FOLDER));
}

std::string area_text(CTrnCommand& step, int32_t area) {
  char16_t text[4096];
  step.GetAreaText(area, text, 4096);
  return platform::utf16_to_utf8(text);
}

TEST(Console, DownloadsTheMunicipality) {
  const testing::day_env day;
  testing::console_run console(day.server_folder, day.port);
  std::string result;
  const int dialogs =
      console.run(u"Scarico", u"Scarico di un elenco di lavorazione", [&](CTrnCommand& step) {
        pick_folder(step, day.root);
        for (const char16_t* input : {u"2025", u"11", u"v001", u""}) {
          auto* field = step.Item<ui::Edit>(IDC_INPUT);
          ASSERT_NE(field, nullptr);
          ui::user::type_into(*field, std::u16string(input));
          // Nothing typed: what the field held is deleted.
          if (!*input) ui::user::key(*field, ui::VK_DELETE);
          ui::user::click(*step.Item<ui::Button>(IDC_GO));
        }
        EXPECT_EQ(step.current_step(), 4) << "the download ran to its end";
        result = area_text(step, 1);
      });
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(result, "Fine sessione di download\r\n");
  EXPECT_TRUE(platform::is_directory(day.folder()));
}

TEST(Console, UploadsTheFolder) {
  const testing::day_env day;
  testing::console_run console(day.server_folder, day.port);
  std::string result;
  const int dialogs = console.run(u"Carico", u"Carico dei dati di campo", [&](CTrnCommand& step) {
    pick_folder(step, day.root);
    ui::user::click(*step.Item<ui::Button>(IDC_GO));
    auto* choices = dynamic_cast<ui::ListCtrl*>(step.GetDlgItem(IDC_CHOICES));
    ASSERT_NE(choices, nullptr);
    ASSERT_EQ(choices->GetItemCount(), 1);
    EXPECT_EQ(choices->GetItemTextW(0, 1), u"Prov. rif: 11");
    platform::ui::user::click_item(*choices, 0);
    platform::ui::user::click(*step.Item<ui::Button>(IDC_GO));
    // Work left behind is told first: the technician reads it and goes on.
    if (step.current_step() == 1) {
      // The whole result area: the plug-in reads back only its last line.
      const std::string told = platform::utf16_to_utf8(step.GetDlgItemTextW(IDC_RESULT_AREA));
      std::cout << "told: " << replace_all(replace_all(told, "\r", ""), "\n", "|") << "\n";
      platform::ui::user::click(*step.Item<ui::Button>(IDC_GO));
    }
    EXPECT_EQ(step.current_step(), 2) << "the upload ran to its end";
    result = area_text(step, 1);
  });
  EXPECT_EQ(dialogs, 1);
  // The field day's test reads the result lines from the output.
  std::cout << "result: " << replace_all(result, "\r\n", "|") << "\n";
}

}  // namespace
}  // namespace velmo
