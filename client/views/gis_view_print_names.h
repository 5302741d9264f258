// The names and places of the map prints (client/views/gis_view_prints.cpp):
// pure functions of their arguments, but for the print folder, which asks
// the file system and tells the user when it makes today's folder.
// UI thread only (the folder's message box).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace platform::ui {
class Wnd;
}

namespace velmo {

// The scale raised to the next multiple of 500 (2730 -> 3000, 3000 stays).
double print_scale(double scale);
// The file name (without ".jpg") of a print titled `title`: every
// character but letters, digits, blank, "-", "_" and "." becomes "_";
// "foglio_<id>" for an empty title; "_<id>" added when `written` holds the
// name already. The name returned is added to `written`.
std::string print_file_name(std::string_view title, int32_t id, std::set<std::string>& written);
// The overview's title: the sheet description before "  -  Foglio ", all
// of it without the separator.
std::string overview_title(std::string_view description);
// <data>/controlli_v2/, the root of the dated print folders.
std::string print_root();
// Today's print folder, print_root() + DD-MM-YYYY + "/"; when it is not a
// folder yet, "Verrà creata la cartella: " and its path are shown (owned by
// `owner`, "Info") and it is made with its parents.
std::string print_folder(platform::ui::Wnd* owner);

}  // namespace velmo
