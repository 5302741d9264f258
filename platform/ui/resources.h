// The program's resources, registered in code under the ids the programs
// use: dialog templates, menus, string table entries, bitmaps and icons
// (encoded PNG, BMP or JPEG bytes), toolbars and cursors. Icons have ids of
// their own, apart from bitmaps. A program registers its resources
// once at start (before the windows that load them); loading an id that was
// never registered gives nothing (nullptr / empty). The store is process-wide
// and guarded by a lock, so registering from static initialisers is safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/types.h"

namespace platform::ui {

struct MenuItemDef {
  std::u16string text;  // "&" marks the mnemonic; "\t" starts the shortcut text
  int32_t id = 0;       // command id; 0 for a popup or a separator
  bool separator = false;
  bool grayed = false;
  bool checked = false;
  std::vector<MenuItemDef> items;  // non-empty for a popup
};

inline MenuItemDef menu_item(std::u16string text, int32_t id) {
  MenuItemDef d;
  d.text = std::move(text);
  d.id = id;
  return d;
}
inline MenuItemDef menu_popup(std::u16string text, std::vector<MenuItemDef> items) {
  MenuItemDef d;
  d.text = std::move(text);
  d.items = std::move(items);
  return d;
}
inline MenuItemDef menu_separator() {
  MenuItemDef d;
  d.separator = true;
  return d;
}

struct MenuDef {
  std::vector<MenuItemDef> items;  // a menu bar's popups, or a popup menu's popups
};

// A toolbar: one image per button from a strip bitmap, left to right. Button
// id 0 is a separator and takes no image. Tooltips and status prompts come
// from the string resource of each button's id ("prompt\ntooltip").
struct ToolbarDef {
  int32_t bitmap_id = 0;
  int32_t hot_bitmap_id = 0;  // 0 = none
  int image_width = 20;
  int image_height = 20;
  Colour mask{192, 192, 192};  // transparent colour of the strip
  std::vector<int32_t> buttons;
};

struct CursorDef {
  int32_t bitmap_id = 0;
  Point hot_spot;
};

namespace resources {

void add_dialog(int32_t id, DialogTemplate t);
std::optional<DialogTemplate> dialog(int32_t id);

void add_menu(int32_t id, MenuDef m);
std::optional<MenuDef> menu(int32_t id);

void add_string(int32_t id, std::u16string text);
// The string table entry (LoadString); empty when absent.
std::u16string string(int32_t id);
std::string string_cp1252(int32_t id);
// The tooltip part of a command's string: the text after the first "\n",
// at most 80 characters; empty when there is none.
std::u16string tooltip(int32_t id);
// The status prompt part: the text before the first "\n".
std::u16string prompt(int32_t id);

void add_bitmap(int32_t id, std::vector<uint8_t> encoded);
std::optional<std::vector<uint8_t>> bitmap(int32_t id);

// An icon: one image, scaled to the sizes the desktop asks for.
void add_icon(int32_t id, std::vector<uint8_t> encoded);
std::optional<std::vector<uint8_t>> icon(int32_t id);

void add_toolbar(int32_t id, ToolbarDef t);
std::optional<ToolbarDef> toolbar(int32_t id);

void add_cursor(int32_t id, CursorDef c);
std::optional<CursorDef> cursor(int32_t id);

}  // namespace resources
}  // namespace platform::ui
