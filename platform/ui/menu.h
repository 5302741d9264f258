// Menus built from menu resources: the frame's menu bar and popup menus
// shown at the cursor. Items are addressed by command id anywhere in the
// tree (text, enable, check) or by position (sub-menus).
//
// TrackPopupMenu shows a popup at a screen point; the chosen command goes to
// the owner's routing (OnCmdMsg), or is returned with TPM_RETURNCMD. Before
// showing, each item is offered to the owner's command UI update handlers.
// Under the test hooks the popup_menu hook chooses. A sub-menu handle is
// owned by its parent Menu. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/resources.h"

namespace platform::ui {

class Wnd;
struct MenuImpl;

inline constexpr uint32_t TPM_LEFTALIGN = 0x0;
inline constexpr uint32_t TPM_LEFTBUTTON = 0x0;
inline constexpr uint32_t TPM_RIGHTBUTTON = 0x2;
inline constexpr uint32_t TPM_RETURNCMD = 0x100;
// Kinds of an appended item.
inline constexpr uint32_t MF_STRING = 0x0;
inline constexpr uint32_t MF_SEPARATOR = 0x800;

class Menu {
 public:
  Menu();
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  bool LoadMenu(int32_t menu_id);
  bool LoadMenu(const MenuDef& def);
  bool IsLoaded() const;

  int GetMenuItemCount() const;
  // The popup at `position`, or nullptr.
  Menu* GetSubMenu(int position);
  // The command id at `position` (0 for popups and separators, -1 beyond).
  int32_t GetMenuItemID(int position) const;

  bool HasCommand(int32_t id) const;
  bool EnableMenuItem(int32_t id, bool enable);
  bool IsEnabled(int32_t id) const;
  bool CheckMenuItem(int32_t id, bool check);
  bool IsChecked(int32_t id) const;
  bool SetMenuItemText(int32_t id, const std::u16string& text);
  bool SetMenuItemText(int32_t id, const std::string& cp1252);
  std::u16string GetMenuItemText(int32_t id) const;

  // Appends a command item (MF_STRING) or a separator (MF_SEPARATOR) at
  // the end of this menu; the command goes where the menu's commands go.
  // False for a menu not loaded or a command without id or text.
  bool AppendMenu(uint32_t flags, int32_t id = 0, const std::u16string& text = {});
  // Chooses the item as the user does; false when it is missing or
  // disabled.
  bool Invoke(int32_t id);

  // Returns the chosen id (0 when dismissed) with TPM_RETURNCMD; otherwise
  // sends the command to `owner` and returns non-zero when one was chosen.
  int32_t TrackPopupMenu(uint32_t flags, int x, int y, Wnd* owner);

  MenuImpl& impl() const { return *impl_; }

 private:
  std::unique_ptr<MenuImpl> impl_;
};

}  // namespace platform::ui
