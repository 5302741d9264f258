// What both wine list programs share besides the session: the message box
// under the program's title, the values of the user key (the main
// client's "Software\VELMO\tolmviewv2\user", section GLOBAL), window texts,
// the CSV line writer, and the fillers of combo boxes from text rows and of
// report lists from reply layers.
//
// Extended column layout: entries separated by ";", each "field name,
// caption, width, alignment" ("C" centre, "R" right, else left); empty
// entries and parts are dropped by the split, so an empty part shifts the
// next ones; an entry of fewer than four parts is skipped. Names and
// captions are taken as written; a width of 0 hides the column, which is
// still read and exported like the others.
//
// Texts are Windows-1252. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "winelists/common/wine_session.h"

namespace platform::ui {
class ComboBox;
class Wnd;
}  // namespace platform::ui

namespace velmo {

class CReportCtrl;
class map_layer;

inline constexpr const char* user_key = "tolmviewv2\\user";

// Style flags of message_box: the icon, with the OK button alone.
inline constexpr uint32_t kBoxError = 16;
inline constexpr uint32_t kBoxWarning = 48;
inline constexpr uint32_t kBoxInformation = 64;

// The text in a box titled with the program's title.
int message_box(const std::string& text, uint32_t style);
// The text with a question icon and Yes/No (style 0x24) under the same
// title; true for Yes.
bool ask_yes_no(const std::string& text);

// VERSION and PATH (the program's folder) under the key; false when the
// store could not be written.
bool register_program(const std::string& key, const std::string& version);
// The trimmed value, "" when the key or the value is missing.
std::string read_user_value(const std::string& key, const std::string& name);
// Writes this one value (trimmed name and value) under the trimmed key,
// leaving the key's other values as they are.
bool write_user_value(const std::string& key, const std::string& name, const std::string& value);
// Removes the value from the key; true when it is not there afterwards.
bool remove_user_value(const std::string& key, const std::string& name);

std::string window_text(const platform::ui::Wnd& w);  // trimmed
void set_window_text(platform::ui::Wnd& w, const std::string& text);

std::string remove_chars(const std::string& text, const std::string& set);
// ";" removed, every double quote doubled.
std::string csv_escape(const std::string& text);
// Each text quoted and escaped, joined by ";"; no line end.
std::string csv_line(std::vector<std::string> texts);

// Field 1 of every row, entry 0 selected; the combo stays empty when there
// are no rows or the first has fewer than two texts.
void fill_combo_from_rows(platform::ui::ComboBox& combo, const text_rows& rows);
// Every row and column removed.
void clear_list(CReportCtrl& list);
// The layout's columns in place of the list's (rows gone); the field names.
std::vector<std::string> apply_column_layout(CReportCtrl& list, const std::string& layout);
// One row per record of the layer in its order, each cell the text of the
// field named as its column (any case), empty without one; the row's data
// is the record id. The layer keeps its records.
void fill_list_from_layer(const std::string& layout, CReportCtrl& list, map_layer& layer);

}  // namespace velmo
