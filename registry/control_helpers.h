// How the registry program's dialogs read and write their controls: texts
// are Windows-1252 on our side, UTF-16 in the windows. Field texts come back
// trimmed and without "%" (a filter character the server must never see
// from a user). Also the folder chooser of the CSV dialogs. Free functions,
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {
class ComboBox;
class DateTimeCtrl;
class Wnd;
}  // namespace platform::ui

namespace velmo {

std::string to_ansi(const std::u16string& wide);
// The window's text, trimmed, upper-cased when asked, every "%" removed.
std::string read_field_text(const platform::ui::Wnd& window, bool upper);
void set_field_text(platform::ui::Wnd& window, const std::string& text);
// The selected item's text trimmed and upper-cased; "" with no selection,
// whatever the edit part shows.
std::string combo_selection_text(const platform::ui::ComboBox& combo);
// "DD/MM/YYYY"; "" when the picker holds no date.
std::string date_picker_text(const platform::ui::DateTimeCtrl& picker);
// Day, month and year from positions 0-1, 3-4 and 6-9 (non-digits count
// as 0); a day that does not exist leaves the picker's date as it was.
void set_date_picker(platform::ui::DateTimeCtrl& picker, const std::string& text);
// The folder picked, which becomes the process's current folder; "" on
// cancel (the current folder unchanged).
std::string choose_folder(platform::ui::Wnd* owner, const std::string& start);
// The folder of the registry tables' CSV files, shared by the export and
// the import: "GLOBAL"/"FOLDER_TMP" under Software\VELMO\CONF ("" when
// none). Saving writes that value alone; the others stay.
std::string read_csv_folder();
bool save_csv_folder(const std::string& folder);

}  // namespace velmo

namespace platform::ui {
class Dialog;
}

namespace velmo {

// A dialog's push button shown with an icon, a caption and a tooltip.
void set_framework_button(platform::ui::Dialog& dialog, int32_t id, int32_t icon_id,
                          const std::u16string& text, const std::u16string& tooltip);

}  // namespace velmo
