#include "registry/control_helpers.h"

#include <cstdio>

#include "core/settings_store.h"
#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/shell.h"
#include "registry/csv_fields.h"
#include "registry/profile_context.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

// Decimal digits of text[from, from + n); a non-digit counts as 0.
int digits_at(const std::string& text, size_t from, size_t n) {
  int value = 0;
  for (size_t i = from; i < from + n; ++i) {
    const char c = i < text.size() ? text[i] : '0';
    value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  return value;
}

bool valid_date(int day, int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

std::string to_ansi(const std::u16string& wide) { return to_narrow(wide); }

std::string read_field_text(const ui::Wnd& window, bool upper) {
  std::string text = trim(to_ansi(window.GetWindowTextW()));
  if (upper) text = to_upper(text);
  return remove_chars(text, "%");
}

void set_field_text(ui::Wnd& window, const std::string& text) {
  window.SetWindowText(to_wide(text));
}

std::string combo_selection_text(const ui::ComboBox& combo) {
  const int selected = combo.GetCurSel();
  if (selected < 0 || selected >= combo.GetCount()) return "";
  return to_upper(trim(to_ansi(combo.GetWindowTextW())));
}

std::string date_picker_text(const ui::DateTimeCtrl& picker) {
  const ui::Date d = picker.GetTime();
  if (d.empty()) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year);
  return text;
}

void set_date_picker(ui::DateTimeCtrl& picker, const std::string& text) {
  const int day = digits_at(text, 0, 2);
  const int month = digits_at(text, 3, 2);
  const int year = digits_at(text, 6, 4);
  if (!valid_date(day, month, year)) return;  // no "no date" state to hand it to
  picker.SetTime({year, month, day});
}

std::string choose_folder(ui::Wnd* owner, const std::string& start) {
  const std::optional<std::u16string> chosen = ui::ChooseFolder(owner, u"", to_wide(start));
  if (!chosen) return "";
  const std::string path = to_ansi(*chosen);
  platform::set_current_folder(path);
  return path;
}

std::string read_csv_folder() {
  settings_store store;
  store.load(registry_root::current_user, kConfRegistryKey, "", "");
  return store.get("FOLDER_TMP", kGlobalSection, "");
}

bool save_csv_folder(const std::string& folder) {
  settings_store store;
  store.set("FOLDER_TMP", folder, kGlobalSection);
  return store.save(kConfRegistryKey, "", "");
}

}  // namespace velmo

namespace velmo {

void set_framework_button(ui::Dialog& dialog, int32_t id, int32_t icon_id,
                          const std::u16string& text, const std::u16string& tooltip) {
  auto* button = dialog.Item<ui::Button>(id);
  if (!button) return;
  button->SetButtonIcon(icon_id);
  button->SetWindowText(text);
  button->SetToolTip(tooltip);
}

}  // namespace velmo
