#include "platform/ui/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QChildEvent>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>
#include <optional>

#include "platform/base/codepage.h"
#include "platform/base/numtext.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/controls_qt.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_bars_qt.h"
#include "platform/ui/keys_qt.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_internal.h"
#include "platform/ui/resources.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

namespace {
// The caption's icon, buttons and margins at 96 dpi.
constexpr int kCaptionChrome = 100;
// Room kept for the window's frame and title bar when it must fit the screen.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
}  // namespace

// Escape, the close box and the toolkit's own accept all become the
// dialog's IDOK / IDCANCEL commands, so tables and overrides decide. Moves
// and sizes go to the dialog's handlers while its window stands.
//
// The dialog is at least as wide as its caption, whenever that or its
// contents change: a dialog of fixed size gets the room as margins either
// side of its controls, which keep their size; a resizable one gets it as
// its minimum width.
class DialogWidget : public QDialog {
 public:
  DialogWidget(QWidget* parent, Dialog* owner) : QDialog(parent), owner_(owner) {}
  void reject() override { route(IDCANCEL); }
  void accept() override { route(IDOK); }
  void setVisible(bool visible) override {
    if (visible && !isVisible()) {
      fit_to_screen();
      centre_without_shown_owner();
    }
    QDialog::setVisible(visible);
  }

  void hold_caption_width(int template_min_width) {
    template_min_width_ = template_min_width;
    holding_ = true;
    fit_caption();
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::LayoutRequest) fit_caption();
    watch_child(e);
    return QDialog::event(e);
  }
  // The key releases of every widget inside are seen too, as the window's:
  // each is told once, when the window's focus widget (the one the window
  // hands keys to) has it.
  bool eventFilter(QObject* watched, QEvent* e) override {
    watch_child(e);
    if (e->type() == QEvent::KeyRelease && watched == focusWidget())
      report_key_up(static_cast<QKeyEvent*>(e));
    return QDialog::eventFilter(watched, e);
  }
  void changeEvent(QEvent* e) override {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowTitleChange) fit_caption();
  }
  void moveEvent(QMoveEvent* e) override {
    QDialog::moveEvent(e);
    report_origin();
  }
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    // The window system may shift the client area by itself (frame margins,
    // a window manager's placement) without a move event reaching the
    // widget; its window's position tells.
    if (QWindow* native = windowHandle(); native && native != watched_) {
      watched_ = native;
      connect(native, &QWindow::xChanged, this, [this] { report_origin(); });
      connect(native, &QWindow::yChanged, this, [this] { report_origin(); });
    }
    report_origin();
  }
  // A release over the window itself; one a control left to it was told
  // when the control had it.
  void keyReleaseEvent(QKeyEvent* e) override {
    QWidget* focus = focusWidget();
    if (!focus || focus == this) report_key_up(e);
    QDialog::keyReleaseEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    if (owner_->bars_) owner_->bars_->place_menu_bar();
    if (owner_->IsWindow()) owner_->OnSize(e->size().width(), e->size().height());
  }

 private:
  // Once per new position of the client area's origin on screen.
  void report_origin() {
    if (!owner_->IsWindow()) return;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    if (reported_ && *reported_ == origin) return;
    reported_ = origin;
    owner_->OnMove(origin.x(), origin.y());
  }
  void watch_child(QEvent* e) {
    if (e->type() == QEvent::ChildAdded)
      if (QObject* c = static_cast<QChildEvent*>(e)->child(); c && c->isWidgetType())
        c->installEventFilter(this);
  }
  void report_key_up(QKeyEvent* e) {
    if (!e->isAutoRepeat() && owner_->IsWindow())
      if (const int vk = vk_from_qt(e->key()); vk != 0) owner_->OnKeyUp(vk, 1);
  }
  void route(int id) {
    CmdMsg m;
    m.id = id;
    owner_->OnCmdMsg(m);
  }
  // Window titles are drawn bold by most window managers.
  int caption_width() const {
    const QString title = windowTitle();
    if (title.isEmpty()) return 0;
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + kCaptionChrome;
  }

  void fit_caption() {
    QLayout* l = layout();
    if (!holding_ || !l) return;
    const int needed = caption_width();
    if (l->sizeConstraint() != QLayout::SetFixedSize) {
      setMinimumWidth(std::max({minimumWidth(), template_min_width_, needed}));
      return;
    }
    // The margins of the last fit are not the contents' own.
    const int extra = std::max(0, needed - (l->sizeHint().width() - extra_));
    if (extra == extra_) return;
    QMargins m = l->contentsMargins();
    m.setLeft(std::max(0, m.left() - extra_ / 2 + extra / 2));
    m.setRight(std::max(0, m.right() - (extra_ - extra_ / 2) + (extra - extra / 2)));
    extra_ = extra;
    l->setContentsMargins(m);
  }

  // A dialog taller or wider than the screen's work area is shrunk to it,
  // its controls in a scrolling pane, never below its template's minimum.
  void fit_to_screen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    const int max_w = std::max(avail.width() - kFrameWidth, template_min_width_);
    const int max_h = avail.height() - kFrameHeight;
    const QSize want = sizeHint().expandedTo(minimumSize());
    if (want.width() <= max_w && want.height() <= max_h) return;
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid || scrolled_) {
      resize(want.boundedTo(QSize(max_w, max_h)));
      return;
    }
    scrolled_ = true;
    auto* inner = new QWidget;
    auto* inner_grid = new QGridLayout(inner);
    inner_grid->setContentsMargins(grid->contentsMargins());
    inner_grid->setHorizontalSpacing(grid->horizontalSpacing());
    inner_grid->setVerticalSpacing(grid->verticalSpacing());
    struct placed {
      QLayoutItem* item;
      int row, col, rows, cols;
    };
    std::vector<placed> items;
    while (grid->count() > 0) {
      placed p{nullptr, 0, 0, 1, 1};
      grid->getItemPosition(0, &p.row, &p.col, &p.rows, &p.cols);
      p.item = grid->takeAt(0);
      items.push_back(p);
    }
    for (const placed& p : items) {
      if (QWidget* w = p.item->widget()) {
        w->setParent(inner);
        inner_grid->addWidget(w, p.row, p.col, p.rows, p.cols, p.item->alignment());
        delete p.item;
      } else {
        inner_grid->addItem(p.item, p.row, p.col, p.rows, p.cols, p.item->alignment());
      }
    }
    auto* pane = new QScrollArea(this);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setWidgetResizable(true);
    pane->setWidget(inner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSizeConstraint(QLayout::SetDefaultConstraint);
    grid->addWidget(pane, 0, 0);
    const QSize floor(std::min(template_min_width_, max_w), 0);
    setMinimumSize(floor.expandedTo(QSize(100, 100)));
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(want.boundedTo(QSize(max_w, max_h)));
  }

  // Centred on its owner by the toolkit; an owner not shown yet (a main
  // window still being made) would put it at the screen's corner, so the
  // screen's centre is taken instead, as the system does.
  void centre_without_shown_owner() {
    QWidget* owner = parentWidget();
    if (!owner || owner->isVisible() || testAttribute(Qt::WA_Moved)) return;
    QScreen* screen = owner->screen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    const QSize size = testAttribute(Qt::WA_Resized) ? this->size() : sizeHint();
    move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
  }

  Dialog* owner_;
  QPointer<QWindow> watched_;
  bool scrolled_ = false;
  std::optional<QPoint> reported_;
  bool holding_ = false;
  int template_min_width_ = 0;
  int extra_ = 0;  // added to the margins for the caption
};

namespace {

std::string describe(const Dialog& d) {
  return "dialog " + std::to_string(d.template_id()) + " \"" +
         utf16_to_utf8(d.dialog_template().caption) + "\"";
}

}  // namespace

VELMO_BEGIN_MESSAGE_MAP(Dialog, CmdTarget)
  on_command(IDOK, &Dialog::OnOK),
  on_command(IDCANCEL, &Dialog::OnCancel),
VELMO_END_MESSAGE_MAP()

Dialog::Dialog(int32_t template_id, Wnd* parent)
    : template_id_(template_id), parent_(parent) {
  auto t = resources::dialog(template_id);
  has_template_ = t.has_value();
  if (t) template_ = std::move(*t);
}

Dialog::Dialog(DialogTemplate t, Wnd* parent) : template_(std::move(t)), parent_(parent) {}

Dialog::~Dialog() { Dialog::DestroyWindow(); }

bool Dialog::Build(Wnd* parent, bool modal) {
  if (IsWindow() || !has_template_) return false;
  if (parent) parent_ = parent;
  modal_ = modal;
  QWidget* owner = nullptr;
  if (parent_ && parent_->impl().widget) owner = parent_->impl().widget->window();
  auto* dw = new DialogWidget(owner, this);
  dw->setWindowTitle(to_q(template_.caption));
  if (template_.style & DS_TOOLWINDOW) dw->setWindowFlag(Qt::Tool, true);
  if (template_.style & DS_NOSYSMENU) dw->setWindowFlag(Qt::WindowCloseButtonHint, false);
  // Placed controls have no layout: the program moves them.
  const bool placed = (template_.style & DS_PLACED) != 0;
  QGridLayout* grid = placed ? nullptr : new QGridLayout(dw);
  if (grid && !(template_.style & DS_RESIZABLE)) grid->setSizeConstraint(QLayout::SetFixedSize);
  if (template_.min_width > 0) dw->setMinimumWidth(template_.min_width);
  if (template_.min_height > 0) dw->setMinimumHeight(template_.min_height);
  if (placed) dw->resize(std::max(template_.min_width, 100), std::max(template_.min_height, 100));

  impl().attach(dw, true);
  impl().parent = parent_;
  std::map<int32_t, std::pair<QWidget*, QGridLayout*>> groups;
  BuildContext ctx;
  ctx.target = this;
  for (const ControlDef& def : template_.controls) {
    QWidget* container = dw;
    QGridLayout* lay = grid;
    if (def.group != 0) {
      auto it = groups.find(def.group);
      if (it != groups.end()) {
        container = it->second.first;
        lay = it->second.second;
      }
    }
    std::unique_ptr<Wnd> h = make_control(def, container, ctx);
    QWidget* w = h->impl().widget;
    if (lay) lay->addWidget(w, def.row, def.col, def.row_span, def.col_span);
    if (def.kind == ControlKind::GroupBox) groups[def.id] = {w, new QGridLayout(w)};
    controls_.push_back(std::move(h));
  }
  dw->hold_caption_width(template_.min_width);
  return true;
}

void Dialog::ReleaseControls() { controls_.clear(); }

int Dialog::DoModal() {
  if (!Build(parent_, true)) return -1;
  auto* dw = static_cast<DialogWidget*>(impl().widget.data());
  dw->setModal(true);
  running_ = true;
  result_ = IDCANCEL;
  OnInitDialog();
  if (running_) {
    if (detail::headless()) {
      QTimer::singleShot(0, dw, [this] {
        const auto h = detail::hooks();
        if (!h || !h->dialog) {
          detail::report_unanswered("unanswered " + describe(*this));
          EndDialog(IDABORT);
          return;
        }
        int answer = h->dialog(*this);
        if (!running_) return;
        if (answer == IDOK || answer == IDCANCEL) {
          CmdMsg m;
          m.id = answer;
          OnCmdMsg(m);
        } else if (answer != kNoAnswer) {
          EndDialog(answer);
        }
        if (running_) {
          detail::report_unanswered(describe(*this) + " still open after its hook answered");
          EndDialog(IDABORT);
        }
      });
    }
    dw->exec();
  }
  running_ = false;
  int result = result_;
  DestroyWindow();
  return result;
}

bool Dialog::Create(Wnd* parent, bool show) {
  if (!Build(parent, false)) return false;
  OnInitDialog();
  if (show && IsWindow()) ShowWindow(true);
  return true;
}

void Dialog::EndDialog(int result) {
  result_ = result;
  auto* dw = static_cast<DialogWidget*>(impl().widget.data());
  if (modal_) {
    bool was_running = running_;
    running_ = false;
    if (dw && was_running) dw->done(result);
  } else if (dw) {
    dw->hide();
  }
}

void Dialog::DestroyWindow() {
  if (running_) EndDialog(IDABORT);
  bars_.reset();
  ReleaseControls();
  Wnd::DestroyWindow();
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }
void Dialog::OnMove(int32_t, int32_t) {}
void Dialog::OnSize(int32_t, int32_t) {}
void Dialog::OnKeyUp(int, uint32_t) {}

bool Dialog::OnCmdMsg(CmdMsg& msg) {
  if (CmdTarget::OnCmdMsg(msg)) return true;
  if (WinApp* app = AfxGetApp()) return app->OnCmdMsg(msg);
  return false;
}

namespace {
struct ExchangeStopped {};
}  // namespace

[[noreturn]] void DataExchange::Fail(const std::u16string& message) {
  if (!message.empty()) AfxMessageBox(message, MB_ICONEXCLAMATION | MB_OK);
  if (Wnd* w = dlg_.GetDlgItem(last_id_)) w->SetFocus();
  throw ExchangeStopped{};
}

bool Dialog::UpdateData(bool save_and_validate) {
  DataExchange dx(*this, save_and_validate);
  try {
    DoDataExchange(dx);
  } catch (const ExchangeStopped&) {
    return false;
  }
  return true;
}

Wnd* Dialog::GetDlgItem(int32_t id) const {
  for (const auto& c : controls_)
    if (c->GetDlgCtrlID() == id) return c.get();
  return nullptr;
}

void Dialog::SetDlgItemText(int32_t id, const std::string& cp1252) {
  if (Wnd* w = GetDlgItem(id)) w->SetWindowText(cp1252);
}
void Dialog::SetDlgItemText(int32_t id, const std::u16string& text) {
  if (Wnd* w = GetDlgItem(id)) w->SetWindowText(text);
}
std::string Dialog::GetDlgItemText(int32_t id) const {
  Wnd* w = GetDlgItem(id);
  return w ? w->GetWindowText() : std::string();
}
std::u16string Dialog::GetDlgItemTextW(int32_t id) const {
  Wnd* w = GetDlgItem(id);
  return w ? w->GetWindowTextW() : std::u16string();
}
void Dialog::SetDlgItemInt(int32_t id, int value) { SetDlgItemText(id, format_int(value)); }
int Dialog::GetDlgItemInt(int32_t id, bool* ok) const {
  std::string t = GetDlgItemText(id);
  size_t used = 0;
  int64_t v = parse_int(t, &used);
  bool good = used > 0 && t.find_first_not_of(" \t", used) == std::string::npos &&
              v >= INT32_MIN && v <= INT32_MAX;
  if (ok) *ok = good;
  return good ? static_cast<int>(v) : 0;
}
void Dialog::CheckDlgButton(int32_t id, int state) {
  if (auto* b = Item<Button>(id)) b->SetCheck(state);
}
int Dialog::IsDlgButtonChecked(int32_t id) const {
  auto* b = Item<Button>(id);
  return b ? b->GetCheck() : 0;
}
void Dialog::CheckRadioButton(int32_t first, int32_t last, int32_t id) {
  for (int32_t i = first; i <= last; ++i)
    if (auto* b = Item<Button>(i)) {
      if (auto* ab = widget_as<QAbstractButton>(*b)) {
        // The exclusive group would refuse to clear its checked button.
        auto* group = ab->group();
        bool exclusive = group && group->exclusive();
        if (group) group->setExclusive(false);
        ab->setChecked(i == id);
        if (group) group->setExclusive(exclusive);
      }
    }
}
int32_t Dialog::GetCheckedRadioButton(int32_t first, int32_t last) const {
  for (int32_t i = first; i <= last; ++i)
    if (IsDlgButtonChecked(i)) return i;
  return 0;
}
void Dialog::GotoDlgCtrl(int32_t id) {
  if (Wnd* w = GetDlgItem(id)) w->SetFocus();
}

bool Dialog::HostCustom(int32_t id, Wnd& child) {
  Wnd* place = GetDlgItem(id);
  if (!place || !place->impl().widget || !child.impl().widget) return false;
  QWidget* host = place->impl().widget;
  // Only a custom control's place has the layout a child fills.
  if (!host->layout()) return false;
  QWidget* cw = child.impl().widget;
  cw->setParent(host);
  host->layout()->addWidget(cw);
  cw->show();
  child.impl().id = id;
  if (!child.impl().parent) child.impl().parent = this;
  return true;
}

}  // namespace platform::ui
