#include "platform/ui/frame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

#include "platform/ui/app.h"
#include "platform/ui/custom_wnd_qt.h"
#include "platform/ui/dialog_bars_qt.h"
#include "platform/ui/image_list.h"
#include "platform/ui/image_list_qt.h"
#include "platform/ui/keys_qt.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_qt.h"
#include "platform/ui/resources.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

// ---- Document

Document::Document() = default;
Document::~Document() {
  for (View* v : views_) v->doc_ = nullptr;
}

void Document::SetTitle(const std::u16string& title) { title_ = title; }

void Document::AddView(View* v) {
  if (!v || std::find(views_.begin(), views_.end(), v) != views_.end()) return;
  views_.push_back(v);
  v->doc_ = this;
}

void Document::RemoveView(View* v) {
  views_.erase(std::remove(views_.begin(), views_.end(), v), views_.end());
  if (v && v->doc_ == this) v->doc_ = nullptr;
}

void Document::UpdateAllViews(View* sender, int64_t hint, void* hint_object) {
  // A copy: a view may add or remove views while it updates.
  std::vector<View*> views = views_;
  for (View* v : views)
    if (v != sender) v->OnUpdate(sender, hint, hint_object);
}

// ---- View

View::View() = default;
View::~View() {
  if (doc_) doc_->RemoveView(this);
}

bool View::OnCmdMsg(CmdMsg& msg) {
  if (CmdTarget::OnCmdMsg(msg)) return true;
  return doc_ && doc_->OnCmdMsg(msg);
}

void View::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
void View::OnUpdate(View*, int64_t, void*) { Invalidate(); }

void View::OnSetFocus() {
  if (frame_) frame_->SetActiveView(this);
}

// ---- ToolBar

struct ToolBarImpl {
  QPointer<QToolBar> bar;
  // In order; separators have id 0. The actions belong to the frame's
  // window and go with it, while the program may keep this toolbar longer.
  std::vector<std::pair<int32_t, QPointer<QAction>>> buttons;
  // A toolbar inside another window: the window its commands go to, the
  // timer of its updates; it owns its bar, and the handle of window().
  Wnd* target = nullptr;
  std::unique_ptr<QTimer> idle;
  bool owns_bar = false;
  std::unique_ptr<Wnd> handle;
  QAction* find(int32_t id) const {
    for (auto& [bid, a] : buttons)
      if (bid == id && id != 0) return a;
    return nullptr;
  }
  ~ToolBarImpl() {
    handle.reset();
    if (owns_bar && bar) delete bar.data();
  }
};

namespace {

// Marks the bars of toolbars inside other windows, for the frame's update.
constexpr const char* kChildToolBarProperty = "velmo_child_toolbar";

// The buttons of `def` on `bar`, each sending its command to `send`.
void add_buttons(ToolBarImpl& tb, QToolBar* bar, const ToolbarDef& def,
                 const std::function<void(int32_t)>& send,
                 const std::function<std::u16string(int32_t)>& tooltip) {
  bar->setIconSize(QSize(def.image_width, def.image_height));
  ImageList images;
  images.CreateFromBitmap(def.bitmap_id, def.image_width, def.mask);
  ImageList hot;
  if (def.hot_bitmap_id) hot.CreateFromBitmap(def.hot_bitmap_id, def.image_width, def.mask);
  int image = 0;
  for (int32_t id : def.buttons) {
    if (id == 0) {
      tb.buttons.emplace_back(0, bar->addSeparator());
      continue;
    }
    QIcon icon;
    if (image < images.GetImageCount()) icon.addPixmap(images.impl().images[image], QIcon::Normal);
    if (image < hot.GetImageCount()) icon.addPixmap(hot.impl().images[image], QIcon::Active);
    ++image;
    const QString tip = to_q(tooltip ? tooltip(id) : resources::tooltip(id));
    QAction* a = bar->addAction(icon, tip);
    a->setToolTip(tip);
    a->setStatusTip(to_q(resources::prompt(id)));
    a->setProperty("velmo_cmd", id);
    a->setCheckable(true);
    QObject::connect(a, &QAction::triggered, [send, a, id] {
      // A plain button does not stay down; update handlers set checks.
      a->setChecked(!a->isChecked());
      send(id);
    });
    tb.buttons.emplace_back(id, a);
  }
}

}  // namespace

ToolBar::ToolBar() : impl_(std::make_unique<ToolBarImpl>()) {}
// The impl takes the bar with it, unless its window went first.
ToolBar::~ToolBar() { impl_->idle.reset(); }

void ToolBar::UpdateCommandUI() {
  if (!impl_->target || !impl_->bar) return;
  for (auto& [id, a] : impl_->buttons)
    if (id != 0 && a) update_action(a, *impl_->target, false);
}

Rect ToolBar::GetWindowRect() const {
  if (!impl_->bar) return {};
  const QRect g = impl_->bar->geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

Rect ToolBar::GetClientRect() const {
  if (!impl_->bar) return {};
  return {0, 0, impl_->bar->width(), impl_->bar->height()};
}

void ToolBar::MoveWindow(const Rect& r) {
  if (impl_->bar) impl_->bar->setGeometry(r.left, r.top, r.Width(), r.Height());
}

void ToolBar::LayoutInParent() {
  QToolBar* bar = impl_->bar;
  if (!bar || !bar->parentWidget()) return;
  bar->setGeometry(0, 0, bar->parentWidget()->width(), bar->sizeHint().height());
}

void ToolBar::SetToolTip(int32_t id, const std::u16string& text) {
  if (QAction* a = impl_->find(id)) a->setToolTip(to_q(text));
}

bool ToolBar::Create(Wnd* parent, int32_t toolbar_id,
                     const std::function<std::u16string(int32_t)>& tooltip) {
  return Build(parent, toolbar_id, 0, tooltip);
}

bool ToolBar::CreateDocked(Wnd* parent, int32_t toolbar_id, Dock side,
                           const std::function<std::u16string(int32_t)>& tooltip) {
  return Build(parent, toolbar_id, static_cast<int>(side), tooltip);
}

bool ToolBar::Build(Wnd* parent, int32_t toolbar_id, int dock,
                    const std::function<std::u16string(int32_t)>& tooltip) {
  QWidget* pw = parent ? parent->impl().widget.data() : nullptr;
  auto def = resources::toolbar(toolbar_id);
  if (impl_->bar || !pw || !def) return false;
  auto* bar = new QToolBar(pw);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setProperty(kChildToolBarProperty,
                   QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(impl_.get())));
  if (dock != 0) {
    // Docked bars run down their edge; the parent's RepositionBars places
    // them (kDockProperty).
    bar->setOrientation(Qt::Vertical);
    bar->setProperty(kDockProperty, dock);
  }
  impl_->bar = bar;
  impl_->owns_bar = true;
  impl_->target = parent;
  add_buttons(
      *impl_, bar, *def,
      [this](int32_t id) {
        CmdMsg m;
        m.id = id;
        if (impl_->target && impl_->bar) impl_->target->OnCmdMsg(m);
        UpdateCommandUI();
      },
      tooltip);
  if (dock == 0) {
    bar->setGeometry(QRect(QPoint(0, 0), bar->sizeHint()));
  } else {
    bar->adjustSize();
    bar->move(dock == static_cast<int>(Dock::Left) ? 0 : pw->width() - bar->width(), 0);
  }
  bar->show();
  impl_->idle = std::make_unique<QTimer>();
  impl_->idle->setInterval(250);
  QObject::connect(impl_->idle.get(), &QTimer::timeout, [this] {
    if (impl_->bar && impl_->bar->isVisible()) UpdateCommandUI();
  });
  impl_->idle->start();
  UpdateCommandUI();
  return true;
}

Wnd& ToolBar::window() const {
  // Asked for before the bar existed, the handle takes it up now.
  if (!impl_->handle) impl_->handle = std::make_unique<Wnd>();
  if (impl_->bar && !impl_->handle->IsWindow())
    impl_->handle->impl().attach(impl_->bar, false, false);
  return *impl_->handle;
}

int ToolBar::GetButtonCount() const { return static_cast<int>(impl_->buttons.size()); }
int32_t ToolBar::GetItemID(int index) const {
  if (index < 0 || index >= GetButtonCount()) return -1;
  return impl_->buttons[index].first;
}
bool ToolBar::IsButtonEnabled(int32_t id) const {
  QAction* a = impl_->find(id);
  return a && a->isEnabled();
}
bool ToolBar::IsButtonChecked(int32_t id) const {
  QAction* a = impl_->find(id);
  return a && a->isChecked();
}
std::u16string ToolBar::GetToolTip(int32_t id) const {
  QAction* a = impl_->find(id);
  return a ? to_u16(a->toolTip()) : std::u16string();
}
bool ToolBar::HasImage(int32_t id) const {
  QAction* a = impl_->find(id);
  return a && !a->icon().isNull();
}
namespace {
void set_button_images(ToolBarImpl& tb, const ImageList& images, QIcon::Mode mode) {
  int image = 0;
  for (auto& [id, a] : tb.buttons) {
    if (id == 0 || !a) continue;
    QIcon icon;
    // Keep the pixmaps of the other modes.
    const QSize size = tb.bar ? tb.bar->iconSize() : QSize(20, 20);
    for (QIcon::Mode other : {QIcon::Normal, QIcon::Active, QIcon::Disabled})
      if (other != mode && !a->icon().isNull() && !a->icon().availableSizes(other).isEmpty())
        icon.addPixmap(a->icon().pixmap(size, other), other);
    if (image < images.GetImageCount()) icon.addPixmap(images.impl().images[image], mode);
    ++image;
    a->setIcon(icon);
  }
}
}  // namespace

void ToolBar::SetImageList(const ImageList& images) {
  set_button_images(*impl_, images, QIcon::Normal);
}
void ToolBar::SetHotImageList(const ImageList& images) {
  set_button_images(*impl_, images, QIcon::Active);
}
void ToolBar::SetDisabledImageList(const ImageList& images) {
  set_button_images(*impl_, images, QIcon::Disabled);
}

// ---- FrameWnd

class FrameWidget : public QMainWindow {
 public:
  explicit FrameWidget(FrameWnd* owner) : owner_(owner) {
    idle_.setInterval(250);
    QObject::connect(&idle_, &QTimer::timeout, [this] {
      if (isVisible()) owner_->UpdateCommandUI();
    });
    idle_.start();
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (owner_->OnClose()) e->accept();
    else e->ignore();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (!e->isAutoRepeat())
      if (int vk = vk_from_qt(e->key()); vk != 0) owner_->OnKeyUp(vk, 1);
    QMainWindow::keyReleaseEvent(e);
  }

 private:
  FrameWnd* owner_;
  QTimer idle_;
};

namespace {
constexpr int32_t kPaneFirst = 0xE900;  // the panes' control ids
}

FrameWnd::FrameWnd() = default;

FrameWnd::~FrameWnd() {
  panes_[0].reset();
  panes_[1].reset();
  doc_.reset();
  impl().release();
}

bool FrameWnd::Create(const std::u16string& title, int32_t menu_id) {
  if (IsWindow()) return false;
  auto* w = new FrameWidget(this);
  w->setWindowTitle(to_q(title));
  impl().attach(w, true);
  if (menu_id != 0) {
    menu_ = std::make_unique<Menu>();
    if (!menu_->LoadMenu(menu_id)) {
      menu_.reset();
    } else {
      MenuImpl& mi = menu_->impl();
      set_menu_sink(mi, [this](int32_t id) { SendCommand(id); });
      for (QAction* a : mi.menu->actions()) {
        w->menuBar()->addAction(a);
        if (QMenu* sub = a->menu()) {
          QObject::connect(sub, &QMenu::aboutToShow, [this, sub] {
            std::vector<QAction*> acts;
            for (const auto& s : menu_->impl().subs)
              if (s && s->impl().menu == sub) s->impl().collect(acts);
            for (QAction* x : acts) update_action(x, *this, auto_menu_enable_);
          });
        }
      }
    }
  }
  if (WinApp* app = AfxGetApp(); app && !app->main_wnd()) app->set_main_wnd(this);
  return true;
}

Menu* FrameWnd::GetMenu() const { return menu_.get(); }

ToolBar* FrameWnd::AddToolBar(int32_t toolbar_id) {
  auto* w = dynamic_cast<QMainWindow*>(impl().widget.data());
  auto def = resources::toolbar(toolbar_id);
  if (!w || !def) return nullptr;
  auto tb = std::make_unique<ToolBar>();
  QToolBar* bar = w->addToolBar(QString::number(toolbar_id));
  bar->setMovable(true);
  tb->impl().bar = bar;
  add_buttons(tb->impl(), bar, *def, [this](int32_t id) { SendCommand(id); }, {});
  toolbars_.push_back(std::move(tb));
  return toolbars_.back().get();
}

void FrameWnd::CreateStatusBar(const std::vector<int32_t>& indicators) {
  auto* w = dynamic_cast<QMainWindow*>(impl().widget.data());
  if (!w) return;
  QStatusBar* sb = w->statusBar();
  for (int32_t id : indicators) {
    auto* l = new QLabel(to_q(resources::string(id)), sb);
    l->setProperty("velmo_indicator", id);
    sb->addPermanentWidget(l);
  }
}

void FrameWnd::SetMessageText(const std::u16string& text) {
  if (auto* w = dynamic_cast<QMainWindow*>(impl().widget.data())) w->statusBar()->showMessage(to_q(text));
}
std::u16string FrameWnd::GetMessageText() const {
  auto* w = dynamic_cast<QMainWindow*>(impl().widget.data());
  return w ? to_u16(w->statusBar()->currentMessage()) : std::u16string();
}

namespace {
QList<QLabel*> panes_of(QWidget* w) {
  auto* mw = dynamic_cast<QMainWindow*>(w);
  QList<QLabel*> out;
  if (!mw) return out;
  for (QLabel* l : mw->statusBar()->findChildren<QLabel*>())
    if (l->property("velmo_indicator").isValid()) out << l;
  return out;
}
}  // namespace

void FrameWnd::SetPaneText(int index, const std::u16string& text) {
  auto panes = panes_of(impl().widget);
  if (index >= 0 && index < panes.size()) panes[index]->setText(to_q(text));
}
std::u16string FrameWnd::GetPaneText(int index) const {
  auto panes = panes_of(impl().widget);
  if (index >= 0 && index < panes.size()) return to_u16(panes[index]->text());
  return {};
}

bool FrameWnd::CreateSplitter(std::unique_ptr<Document> doc, std::unique_ptr<View> left,
                              std::unique_ptr<View> right, int left_width) {
  auto* w = dynamic_cast<QMainWindow*>(impl().widget.data());
  if (!w || !doc || !left || !right || doc_) return false;
  auto* splitter = new QSplitter(Qt::Horizontal, w);
  splitter->setChildrenCollapsible(false);
  doc_ = std::move(doc);
  panes_[0] = std::move(left);
  panes_[1] = std::move(right);
  for (int i = 0; i < 2; ++i) {
    View* v = panes_[i].get();
    v->Create(this, kPaneFirst + i);
    v->frame_ = this;
    doc_->AddView(v);
    splitter->addWidget(v->impl().widget);
  }
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({left_width, std::max(100, w->width() - left_width)});
  w->setCentralWidget(splitter);
  active_ = panes_[0].get();
  return doc_->OnNewDocument();
}

void FrameWnd::InitialUpdateFrame(bool maximized) {
  QWidget* w = impl().widget;
  if (!w) return;
  if (maximized) {
    // A display without a window manager ignores "maximized": the frame
    // takes the screen's work area itself, as it would be maximized.
    if (QScreen* screen = w->screen()) w->setGeometry(screen->availableGeometry());
    w->showMaximized();
  } else {
    w->show();
  }
  for (auto& v : panes_)
    if (v) v->OnInitialUpdate();
  UpdateCommandUI();
}

void FrameWnd::SetActiveView(View* v) {
  if (v && (v == panes_[0].get() || v == panes_[1].get())) active_ = v;
}

View* FrameWnd::GetPane(int column) const {
  return column >= 0 && column < 2 ? panes_[column].get() : nullptr;
}

bool FrameWnd::OnCmdMsg(CmdMsg& msg) {
  if (active_ && active_->OnCmdMsg(msg)) return true;
  if (CmdTarget::OnCmdMsg(msg)) return true;
  if (WinApp* app = AfxGetApp()) return app->OnCmdMsg(msg);
  return false;
}

bool FrameWnd::SendCommand(int32_t id) {
  CmdMsg m;
  m.id = id;
  bool taken = OnCmdMsg(m);
  UpdateCommandUI();
  return taken;
}

void FrameWnd::UpdateCommandUI() {
  // Buttons nobody handles are greyed whatever the menus do.
  for (auto& tb : toolbars_)
    for (auto& [id, a] : tb->impl().buttons)
      if (id != 0 && a) update_action(a, *this, true);
  if (menu_) {
    std::vector<QAction*> acts;
    menu_->impl().collect(acts);
    for (QAction* a : acts) update_action(a, *this, auto_menu_enable_);
  }
  // The toolbars inside the panes go to their window first, then to the
  // frame's routing; a button that neither handles is greyed. A toolbar of
  // another top-level window (a modeless dialog) is its window's own.
  if (QWidget* w = impl().widget)
    for (QToolBar* bar : w->findChildren<QToolBar*>()) {
      const QVariant v = bar->property(kChildToolBarProperty);
      if (!v.isValid() || bar->window() != w) continue;
      auto* tb = reinterpret_cast<ToolBarImpl*>(v.value<quintptr>());
      for (auto& [id, a] : tb->buttons) {
        if (id == 0 || !a) continue;
        CmdMsg probe;
        probe.id = id;
        probe.probe = true;
        if (tb->target && tb->target->OnCmdMsg(probe)) update_action(a, *tb->target, true);
        else update_action(a, *this, true);
      }
    }
}

bool FrameWnd::OnClose() { return true; }
void FrameWnd::OnKeyUp(int, uint32_t) {}

void FrameWnd::Close() {
  if (QWidget* w = impl().widget) w->close();
}

}  // namespace platform::ui
