#include "platform/ui/resources.h"

#include <map>
#include <mutex>

#include "platform/base/codepage.h"

namespace platform::ui::resources {

namespace {

struct Store {
  std::mutex mu;
  std::map<int32_t, DialogTemplate> dialogs;
  std::map<int32_t, MenuDef> menus;
  std::map<int32_t, std::u16string> strings;
  std::map<int32_t, std::vector<uint8_t>> bitmaps;
  std::map<int32_t, std::vector<uint8_t>> icons;
  std::map<int32_t, ToolbarDef> toolbars;
  std::map<int32_t, CursorDef> cursors;
};

Store& store() {
  static Store s;
  return s;
}

template <class M, class V>
void put(M Store::*m, int32_t id, V v) {
  Store& s = store();
  std::lock_guard lock(s.mu);
  (s.*m)[id] = std::move(v);
}

template <class V, class M>
std::optional<V> get(M Store::*m, int32_t id) {
  Store& s = store();
  std::lock_guard lock(s.mu);
  auto it = (s.*m).find(id);
  if (it == (s.*m).end()) return std::nullopt;
  return it->second;
}

}  // namespace

void add_dialog(int32_t id, DialogTemplate t) { put(&Store::dialogs, id, std::move(t)); }
std::optional<DialogTemplate> dialog(int32_t id) { return get<DialogTemplate>(&Store::dialogs, id); }

void add_menu(int32_t id, MenuDef m) { put(&Store::menus, id, std::move(m)); }
std::optional<MenuDef> menu(int32_t id) { return get<MenuDef>(&Store::menus, id); }

void add_string(int32_t id, std::u16string text) { put(&Store::strings, id, std::move(text)); }
std::u16string string(int32_t id) { return get<std::u16string>(&Store::strings, id).value_or(u""); }
std::string string_cp1252(int32_t id) { return utf16_to_cp1252(string(id)); }

std::u16string tooltip(int32_t id) {
  std::u16string s = string(id);
  size_t nl = s.find(u'\n');
  if (nl == std::u16string::npos) return {};
  // The tooltip handlers copied the text into an 80-character buffer.
  return s.substr(nl + 1, 80);
}

std::u16string prompt(int32_t id) {
  std::u16string s = string(id);
  return s.substr(0, s.find(u'\n'));
}

void add_bitmap(int32_t id, std::vector<uint8_t> encoded) { put(&Store::bitmaps, id, std::move(encoded)); }
std::optional<std::vector<uint8_t>> bitmap(int32_t id) { return get<std::vector<uint8_t>>(&Store::bitmaps, id); }

void add_toolbar(int32_t id, ToolbarDef t) { put(&Store::toolbars, id, std::move(t)); }
std::optional<ToolbarDef> toolbar(int32_t id) { return get<ToolbarDef>(&Store::toolbars, id); }

void add_icon(int32_t id, std::vector<uint8_t> encoded) {
  put(&Store::icons, id, std::move(encoded));
}
std::optional<std::vector<uint8_t>> icon(int32_t id) {
  return get<std::vector<uint8_t>>(&Store::icons, id);
}

void add_cursor(int32_t id, CursorDef c) { put(&Store::cursors, id, c); }
std::optional<CursorDef> cursor(int32_t id) { return get<CursorDef>(&Store::cursors, id); }

}  // namespace platform::ui::resources
