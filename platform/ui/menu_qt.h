// Toolkit side of Menu: internal to platform/ui.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/cmd_target.h"
#include "platform/ui/menu.h"

namespace platform::ui {

struct MenuImpl {
  QPointer<QMenu> menu;
  bool owns = false;
  std::vector<std::unique_ptr<Menu>> subs;  // handles over the popups, by position
  // Where triggered commands go (menu bars: the frame); empty = nowhere.
  std::function<void(int32_t)> sink;

  ~MenuImpl();
  // Every command action of this menu and its sub-menus.
  void collect(std::vector<QAction*>& out) const;
  QAction* find(int32_t id) const;
};

int32_t action_id(const QAction* a);
// Checks or unchecks an item: only checked items are checkable, so the
// style draws a check box for none of the others.
void set_action_check(QAction* a, bool on);
// Sends the commands of the menu and its sub-menus to `sink`.
void set_menu_sink(MenuImpl& impl, const std::function<void(int32_t)>& sink);

// Applies update handlers to one action through `route`.
class ActionCmdUI : public CmdUI {
 public:
  ActionCmdUI(QAction* a, int32_t id) : CmdUI(id), action_(a) {}
  void Enable(bool on) override;
  void SetCheck(int state) override;
  void SetText(const std::u16string& text) override;
  using CmdUI::SetText;

 private:
  QAction* action_;
};

// Offers `a` to the update handlers of `target`; when none takes it and
// `auto_enable` is set, the item is enabled only if some command handler exists.
void update_action(QAction* a, CmdTarget& target, bool auto_enable);

}  // namespace platform::ui
