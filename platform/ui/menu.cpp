#include "platform/ui/menu.h"

#include <QCursor>

#include "platform/base/codepage.h"
#include "platform/ui/menu_qt.h"
#include "platform/ui/modal_internal.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

namespace {
constexpr const char* kIdProperty = "velmo_cmd";
}  // namespace

void set_action_check(QAction* a, bool on) {
  // Only a checked item is checkable: the style draws no box for the rest.
  if (on) a->setCheckable(true);
  a->setChecked(on);
  if (!on) a->setCheckable(false);
}

namespace {

void build(MenuImpl& impl, QMenu* menu, const std::vector<MenuItemDef>& items) {
  for (const MenuItemDef& it : items) {
    if (it.separator) {
      menu->addSeparator();
      impl.subs.push_back(nullptr);
      continue;
    }
    if (!it.items.empty()) {
      QMenu* sub = menu->addMenu(to_q(it.text));
      auto h = std::make_unique<Menu>();
      h->impl().menu = sub;
      build(h->impl(), sub, it.items);
      impl.subs.push_back(std::move(h));
      continue;
    }
    QAction* a = menu->addAction(to_q(it.text));
    a->setProperty(kIdProperty, it.id);
    set_action_check(a, it.checked);
    a->setEnabled(!it.grayed);
    MenuImpl* self = &impl;
    int32_t id = it.id;
    QObject::connect(a, &QAction::triggered, [self, a, id] {
      // Choosing a checked item does not toggle it; update handlers set checks.
      if (a->isCheckable()) a->setChecked(!a->isChecked());
      if (self->sink) self->sink(id);
    });
    impl.subs.push_back(nullptr);
  }
}

}  // namespace

void set_menu_sink(MenuImpl& impl, const std::function<void(int32_t)>& sink) {
  impl.sink = sink;
  for (auto& s : impl.subs)
    if (s) set_menu_sink(s->impl(), sink);
}

int32_t action_id(const QAction* a) {
  QVariant v = a->property(kIdProperty);
  return v.isValid() ? v.toInt() : 0;
}

MenuImpl::~MenuImpl() {
  subs.clear();
  if (owns && menu) delete menu.data();
}

void MenuImpl::collect(std::vector<QAction*>& out) const {
  if (!menu) return;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      for (const auto& s : subs)
        if (s && s->impl().menu == a->menu()) s->impl().collect(out);
    } else if (action_id(a) != 0) {
      out.push_back(a);
    }
  }
}

QAction* MenuImpl::find(int32_t id) const {
  std::vector<QAction*> all;
  collect(all);
  for (QAction* a : all)
    if (action_id(a) == id) return a;
  return nullptr;
}

void ActionCmdUI::Enable(bool on) {
  CmdUI::Enable(on);
  action_->setEnabled(on);
}
void ActionCmdUI::SetCheck(int state) {
  CmdUI::SetCheck(state);
  set_action_check(action_, state != 0);
}
void ActionCmdUI::SetText(const std::u16string& text) {
  CmdUI::SetText(text);
  action_->setText(to_q(text));
}

void update_action(QAction* a, CmdTarget& target, bool auto_enable) {
  int32_t id = action_id(a);
  if (id == 0) return;
  ActionCmdUI ui(a, id);
  CmdMsg m;
  m.id = id;
  m.ui = &ui;
  if (target.OnCmdMsg(m)) return;
  if (!auto_enable) return;
  CmdMsg probe;
  probe.id = id;
  probe.probe = true;
  a->setEnabled(target.OnCmdMsg(probe));
}

Menu::Menu() : impl_(std::make_unique<MenuImpl>()) {}
Menu::~Menu() = default;

bool Menu::LoadMenu(int32_t menu_id) {
  auto def = resources::menu(menu_id);
  return def && LoadMenu(*def);
}

bool Menu::LoadMenu(const MenuDef& def) {
  impl_ = std::make_unique<MenuImpl>();
  impl_->menu = new QMenu();
  impl_->owns = true;
  build(*impl_, impl_->menu, def.items);
  return true;
}

bool Menu::IsLoaded() const { return impl_->menu != nullptr; }

int Menu::GetMenuItemCount() const { return impl_->menu ? static_cast<int>(impl_->menu->actions().size()) : 0; }

Menu* Menu::GetSubMenu(int position) {
  if (position < 0 || position >= static_cast<int>(impl_->subs.size())) return nullptr;
  return impl_->subs[position].get();
}

int32_t Menu::GetMenuItemID(int position) const {
  if (!impl_->menu) return -1;
  auto acts = impl_->menu->actions();
  if (position < 0 || position >= acts.size()) return -1;
  return acts[position]->menu() ? 0 : action_id(acts[position]);
}

bool Menu::HasCommand(int32_t id) const { return impl_->find(id) != nullptr; }

bool Menu::EnableMenuItem(int32_t id, bool enable) {
  QAction* a = impl_->find(id);
  if (a) a->setEnabled(enable);
  return a != nullptr;
}
bool Menu::IsEnabled(int32_t id) const {
  QAction* a = impl_->find(id);
  return a && a->isEnabled();
}
bool Menu::CheckMenuItem(int32_t id, bool check) {
  QAction* a = impl_->find(id);
  if (a) set_action_check(a, check);
  return a != nullptr;
}
bool Menu::IsChecked(int32_t id) const {
  QAction* a = impl_->find(id);
  return a && a->isChecked();
}
bool Menu::SetMenuItemText(int32_t id, const std::u16string& text) {
  QAction* a = impl_->find(id);
  if (a) a->setText(to_q(text));
  return a != nullptr;
}
bool Menu::SetMenuItemText(int32_t id, const std::string& cp1252) { return SetMenuItemText(id, cp1252_to_utf16(cp1252)); }
std::u16string Menu::GetMenuItemText(int32_t id) const {
  QAction* a = impl_->find(id);
  return a ? to_u16(a->text()) : std::u16string();
}

bool Menu::AppendMenu(uint32_t flags, int32_t id, const std::u16string& text) {
  if (!impl_->menu) return false;
  if (flags & MF_SEPARATOR) {
    build(*impl_, impl_->menu, {menu_separator()});
    return true;
  }
  if (id == 0 || text.empty()) return false;
  build(*impl_, impl_->menu, {menu_item(text, id)});
  return true;
}

bool Menu::Invoke(int32_t id) {
  QAction* a = impl_->find(id);
  if (!a || !a->isEnabled()) return false;
  a->trigger();
  return true;
}

int32_t Menu::TrackPopupMenu(uint32_t flags, int x, int y, Wnd* owner) {
  if (!impl_->menu) return 0;
  std::vector<QAction*> actions;
  impl_->collect(actions);
  if (owner)
    for (QAction* a : actions) update_action(a, *owner, false);

  int32_t chosen = 0;
  if (detail::headless()) {
    const auto h = detail::hooks();
    PopupMenuCall call;
    call.owner = owner;
    call.at = {x, y};
    for (QAction* a : actions)
      call.items.push_back({action_id(a), to_u16(a->text()), a->isEnabled(), a->isChecked()});
    if (!h || !h->popup_menu) {
      detail::report_unanswered("unanswered popup menu");
      return 0;
    }
    chosen = h->popup_menu(call);
    if (chosen != 0) {
      QAction* a = impl_->find(chosen);
      if (!a || !a->isEnabled()) {
        detail::report_unanswered("popup menu answered with a command it does not offer: " + std::to_string(chosen));
        return 0;
      }
    }
  } else {
    // The item's own trigger must not reach a sink: the owner gets it below.
    auto saved = impl_->sink;
    set_menu_sink(*impl_, nullptr);
    QAction* a = impl_->menu->exec(QPoint(x, y));
    set_menu_sink(*impl_, saved);
    chosen = a ? action_id(a) : 0;
  }
  if (flags & TPM_RETURNCMD) return chosen;
  if (chosen != 0 && owner) {
    CmdMsg m;
    m.id = chosen;
    owner->OnCmdMsg(m);
  }
  return chosen != 0 ? 1 : 0;
}

}  // namespace platform::ui
