// The structural checks of a person's fields, the CSV field helpers and
// the control helpers on real controls.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"
#include "registry/control_helpers.h"
#include "registry/csv_fields.h"
#include "registry/field_checks.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

TEST(field_checks, TaxCodeRulesInOrder) {
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"ABCDEF12G34H567I", ""},
      {"abcdef12g34h567i", ""},
      {"RSSMRA70A01H501U", ""},
      {"ABCDEF12G34H567Z", ""},  // any letter passes as the check character
      {"ABCDEF12G34H567", "Lunghezza diversa da 16 caratteri"},
      {"ABCDEF12G34H567IX", "Lunghezza diversa da 16 caratteri"},
      {"", "Lunghezza diversa da 16 caratteri"},
      {"AB1DEF12G34H567I", "I 3 caratteri del cognome non sono lettere dalla A alla Z"},
      {"ABCD1F12G34H567I", "I 3 caratteri del nome non sono lettere dalla A alla Z"},
      {"ABCDEF1XG34H567I", "I 2 caratteri dell'anno di nascita non sono numerici"},
      {"ABCDEF12434H567I", "Il carattere del mese di nascita non \xE8 una lettera dalla A alla Z"},
      {"ABCDEF12GX4H567I", "I 2 caratteri del giorno di nascita non sono numerici"},
      {"ABCDEF12G34H5O7I", "Codice fiscale del comune di nascita errato"},
      {"ABCDEF12G341567I", "Codice fiscale del comune di nascita errato"},
      {"ABCDEF12G34H5671", "Carattere di controllo errato"},
      {"\xC0"
       "BCDEF12G34H567I",
       "I 3 caratteri del cognome non sono lettere dalla A alla Z"},
      // The first failing rule wins: name and year both wrong.
      {"ABC1EFX2G34H567I", "I 3 caratteri del nome non sono lettere dalla A alla Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(check_tax_code(c.code), c.message) << c.code;
}

TEST(field_checks, DatesMunicipalityCodesDigitsAndLetters) {
  struct Case {
    const char* text;
    bool date, municipality, digits, letters;
  };
  const Case cases[] = {
      {"31/02/2011", true, false, false, false},
      {"01/12/0000", true, false, false, false},
      {"1/2/2011", false, false, false, false},
      {"01-02-2011", false, false, false, false},
      {"00/01/2011", false, false, false, false},
      {"32/01/2011", false, false, false, false},
      {"01/13/2011", false, false, false, false},
      {"01/00/2011", false, false, false, false},
      {"01/01/20a1", false, false, false, false},
      {"H501", false, true, false, false},
      {"h501", false, true, false, false},
      {"H50", false, false, false, false},
      {"1501", false, false, true, false},
      {"HH01", false, false, false, false},
      {"", false, false, false, true},
      {"0123", false, false, true, false},
      {"AbZz", false, false, false, true},
      {"\xE8", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(check_date_text(c.text), c.date);
    EXPECT_EQ(check_municipality_code(c.text), c.municipality);
    EXPECT_EQ(is_digits(c.text), c.digits);
    EXPECT_EQ(is_letters(c.text), c.letters);
  }
}

TEST(csv_fields, JoinQuotesEscapesAndSeparates) {
  struct Case {
    std::vector<std::string> fields;
    const char* line;
  };
  const Case cases[] = {
      {{"a;b", "say \"x\"", ""}, "\"ab\";\"say \"\"x\"\"\";\"\""},
      {{}, ""},
      {{""}, "\"\""},
      {{";;;"}, "\"\""},
      {{"ROSSI", "MARIO"}, "\"ROSSI\";\"MARIO\""},
  };
  for (const Case& c : cases) EXPECT_EQ(csv_join(c.fields), c.line) << c.line;
}

TEST(csv_fields, SplitKeepsEmptyFieldsAndTakesOffOnePairOfQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {";a;;\"b\";", {"", "a", "", "b", ""}},
      {"\"\"", {""}},
      {"", {}},
      {";", {"", ""}},
      {"\"say \"\"x\"\"\"", {"say \"\"x\"\""}},  // doubled quotes stay doubled
      {"\"a;b\"", {"\"a", "b\""}},               // a ";" inside quotes splits
      {"\"", {"\""}},
      {"\"ROSSI\";\"MARIO\"", {"ROSSI", "MARIO"}},
  };
  for (const Case& c : cases) EXPECT_EQ(csv_split(c.line), c.fields) << c.line;
  // Round trip: the fields come back without ";" and with doubled quotes.
  EXPECT_EQ(csv_split(csv_join({"a;b", "q\"", ""})), (std::vector<std::string>{"ab", "q\"\"", ""}));
  EXPECT_EQ(remove_chars("a%b;c%", "%;"), "abc");
}

class control_helpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::DialogTemplate t;
    t.controls = {
        ui::ctl(ui::ControlKind::Edit, 10),
        ui::ctl(ui::ControlKind::ComboBox, 11, u"", ui::CBS_DROPDOWN),
        ui::ctl(ui::ControlKind::DatePicker, 12),
    };
    dlg = std::make_unique<ui::Dialog>(t);
    ASSERT_TRUE(dlg->Create(nullptr, false));
  }
  void TearDown() override { dlg->DestroyWindow(); }
  std::unique_ptr<ui::Dialog> dlg;
};

TEST_F(control_helpers, FieldTextIsTrimmedUpperCasedAndLosesPercentSigns) {
  ui::Wnd& edit = *dlg->GetDlgItem(10);
  set_field_text(edit, " 10% di sconto ");
  EXPECT_EQ(edit.GetWindowTextW(), u" 10% di sconto ");
  EXPECT_EQ(read_field_text(edit, true), "10 DI SCONTO");
  EXPECT_EQ(read_field_text(edit, false), "10 di sconto");
  set_field_text(edit, "Forl\xEC");
  EXPECT_EQ(edit.GetWindowTextW(), u"Forl\u00EC");
  EXPECT_EQ(read_field_text(edit, true), "FORL\xEC");  // letters beyond ASCII stay
}

TEST_F(control_helpers, ComboTextOnlyForASelectedItem) {
  auto& combo = *dlg->Item<ui::ComboBox>(11);
  combo.AddString(std::string(" via "));
  combo.AddString(std::string("piazza"));
  combo.SetCurSel(-1);
  combo.SetWindowText(std::string("scritto"));
  EXPECT_EQ(combo_selection_text(combo), "");
  combo.SetCurSel(0);
  EXPECT_EQ(combo_selection_text(combo), "VIA");
  combo.SetCurSel(1);
  EXPECT_EQ(combo_selection_text(combo), "PIAZZA");
}

TEST_F(control_helpers, DatePickerTextAndANonDateKeepsThePicker) {
  auto& picker = *dlg->Item<ui::DateTimeCtrl>(12);
  picker.SetTime({2011, 3, 5});
  EXPECT_EQ(date_picker_text(picker), "05/03/2011");
  struct Case {
    const char* text;
    const char* after;
  };
  const Case cases[] = {
      {"25/12/1999", "25/12/1999"}, {"29/02/2000", "29/02/2000"},
      {"31/02/2011", "29/02/2000"},  // no such day: the date stays
      {"xx/yy/zzzz", "29/02/2000"}, {"01/01/1970", "01/01/1970"},
  };
  for (const Case& c : cases) {
    set_date_picker(picker, c.text);
    EXPECT_EQ(date_picker_text(picker), c.after) << c.text;
  }
}

TEST(choose_folder, ConfirmedFolderBecomesCurrentCancelLeavesIt) {
  platform::temp_dir dir;
  const std::string before = platform::current_folder();
  ui::ModalHooks hooks;
  std::u16string initial;
  std::optional<std::u16string> answer;
  hooks.chooser = [&](const ui::ChooserCall& c) {
    EXPECT_EQ(c.kind, ui::ChooserKind::Folder);
    initial = c.initial;
    return answer;
  };
  ui::ScopedModalHooks scoped(hooks);
  EXPECT_EQ(choose_folder(nullptr, "/start"), "");
  EXPECT_EQ(initial, u"/start");
  EXPECT_EQ(platform::current_folder(), before);

  answer = to_wide(dir.path());
  EXPECT_EQ(choose_folder(nullptr, "/start"), dir.path());
  ASSERT_TRUE(platform::write_file_atomic("relative.txt", "x", 0644));
  EXPECT_TRUE(std::filesystem::exists(dir.file("relative.txt")));
  platform::set_current_folder(before);
}

}  // namespace
}  // namespace velmo
