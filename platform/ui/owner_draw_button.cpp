// BS_OWNERDRAW push buttons: the toolkit's button keeps its clicks, focus
// and keys, and hands every paint to Button::DrawItem of the Wnd that
// subclassed it, with the states the paint shows and what changed since the
// last one.
#include <QPainter>
#include <QPushButton>

#include "platform/gfx/qt_bridge.h"
#include "platform/ui/controls.h"
#include "platform/ui/controls_qt.h"

namespace platform::ui {

namespace {

class OwnerDrawButton : public QPushButton {
 public:
  OwnerDrawButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    auto* owner = dynamic_cast<Button*>(primary_wnd(this));
    if (!owner) return;
    uint32_t state = 0;
    if (isDown()) state |= ODS_SELECTED;
    if (!isEnabled()) state |= ODS_DISABLED;
    if (hasFocus()) state |= ODS_FOCUS;
    uint32_t action = ODA_DRAWENTIRE;
    if (drawn_) {
      if ((state ^ last_state_) & ODS_SELECTED) action = ODA_SELECT;
      else if ((state ^ last_state_) & ODS_FOCUS) action = ODA_FOCUS;
    }
    drawn_ = true;
    last_state_ = state;
    QPainter painter(this);
    gfx::Graphics g = gfx::graphics_over(painter);
    DrawItemStruct item;
    item.ctl_id = owner->GetDlgCtrlID();
    item.action = action;
    item.state = state;
    item.item = {0, 0, width(), height()};
    item.graphics = &g;
    owner->DrawItem(item);
  }
  // Focus changes and presses repaint; the toolkit's style would not always.
  void focusInEvent(QFocusEvent* e) override {
    QPushButton::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QPushButton::focusOutEvent(e);
    update();
  }

 private:
  bool drawn_ = false;
  uint32_t last_state_ = 0;
};

}  // namespace

QWidget* make_owner_draw_button(const QString& caption, QWidget* parent) {
  return new OwnerDrawButton(caption, parent);
}

void Button::SetState(bool pressed) {
  if (auto* b = widget_as<QPushButton>(*this)) b->setDown(pressed);
}

bool Button::GetState() const {
  auto* b = widget_as<QPushButton>(*this);
  return b && b->isDown();
}

void Button::DrawItem(DrawItemStruct&) {}

}  // namespace platform::ui
