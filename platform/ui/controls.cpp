#include "platform/ui/controls.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "platform/base/codepage.h"
#include "platform/base/numtext.h"
#include "platform/ui/controls_qt.h"
#include "platform/ui/resources.h"

namespace platform::ui {

namespace {

// A static whose clicks reach the parent (SS_NOTIFY): the press sends
// STN_CLICKED and the second press of a double click STN_DBLCLK.
class ClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void(int32_t)> on_click;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && on_click) on_click(STN_CLICKED);
  }
  // Not the base's: it would take the second press for a first one.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    e->accept();
    if (e->button() == Qt::LeftButton && on_click) on_click(STN_DBLCLK);
  }
};

// A list box tells the parent of a selection the user changed (the press,
// the keys), once the selection is made, so that GetCurSel inside the
// handler answers the row chosen. Focus-in and the program's own changes
// (made with the widget's signals blocked) notify nothing.
class ListBoxWidget : public QListWidget {
 public:
  explicit ListBoxWidget(QWidget* parent) : QListWidget(parent) {}
  std::function<void()> on_change;

  void watch_selection() {
    QObject::connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
      if (!signalsBlocked() && on_change) on_change();
    });
  }
};

// EN_KILLFOCUS when the focus leaves an edit (not for its own context menu).
// The handle is looked up at the event: a dialog going away drops the
// focus after its handles are gone.
class KillFocusNotifier : public QObject {
 public:
  explicit KillFocusNotifier(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
      if (Wnd* self = primary_wnd(static_cast<QWidget*>(o)))
        notify_parent(*self, EN_KILLFOCUS);
    return QObject::eventFilter(o, e);
  }
};

class SpinWidget : public QWidget {
 public:
  explicit SpinWidget(QWidget* parent) : QWidget(parent) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    up = new QToolButton(this);
    down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    for (QToolButton* b : {up, down}) {
      b->setFixedSize(16, 11);
      lay->addWidget(b);
    }
  }
  QToolButton* up;
  QToolButton* down;
  int lower = 0, upper = 100, pos = 0;
  bool set_buddy_int = false;
  Wnd* buddy = nullptr;
};

class DateWidget : public QWidget {
 public:
  DateWidget(QWidget* parent, bool show_none) : QWidget(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (show_none) {
      none = new QCheckBox(this);
      lay->addWidget(none);
    }
    edit = new QDateEdit(this);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat("dd/MM/yyyy");
    edit->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    lay->addWidget(edit, 1);
    if (none) {
      QObject::connect(none, &QCheckBox::toggled, edit, &QWidget::setEnabled);
      none->setChecked(true);
    }
  }
  QCheckBox* none = nullptr;  // checked = a date is set
  QDateEdit* edit;
};

int compare_items(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive);
}

template <class H>
std::unique_ptr<Wnd> handle_for(QWidget* w, const ControlDef& def, Wnd* target) {
  auto h = std::make_unique<H>();
  h->impl().attach(w, false);
  h->impl().id = def.id;
  h->impl().parent = target;
  set_window_styles(w, def.style);
  return h;
}

// ---- Building one control of a template

// A control's widget and the handle that addresses it.
struct built {
  QWidget* widget = nullptr;
  std::unique_ptr<Wnd> handle;
};

template <class H>
built with_handle(QWidget* w, const ControlDef& def, const BuildContext& ctx) {
  return {w, handle_for<H>(w, def, ctx.target)};
}

// The parent gets `code` each time `signal` of `sender` fires.
template <class Sender, class Signal>
void notify_on(Sender* sender, Signal signal, Wnd* self, int32_t code) {
  QObject::connect(sender, signal, [self, code] { notify_parent(*self, code); });
}

// The handle of `w`, whose `signal` sends `code` to the parent.
template <class H, class W, class Signal>
built notifying(W* w, const ControlDef& def, const BuildContext& ctx, Signal signal, int32_t code) {
  built b = with_handle<H>(w, def, ctx);
  notify_on(w, signal, b.handle.get(), code);
  return b;
}

built watch_focus(built b) {
  b.widget->installEventFilter(new KillFocusNotifier(b.widget));
  return b;
}

built build_static(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  const uint32_t st = def.style;
  auto* l = new ClickLabel(to_q(def.caption), parent);
  if (st & SS_CENTER) l->setAlignment(Qt::AlignCenter);
  else if (st & SS_RIGHT) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (st & WS_BORDER) l->setFrameStyle(QFrame::Box | QFrame::Plain);
  built b = with_handle<Static>(l, def, ctx);
  // The style may change later (ModifyStyle), so it is read at the click.
  Wnd* self = b.handle.get();
  l->on_click = [self](int32_t code) {
    if (self->GetStyle() & SS_NOTIFY) notify_parent(*self, code);
  };
  return b;
}

built build_group_box(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  return with_handle<Wnd>(new QGroupBox(to_q(def.caption), parent), def, ctx);
}

built build_multiline_edit(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  auto* e = new QPlainTextEdit(to_q(def.caption), parent);
  e->setReadOnly(def.style & ES_READONLY);
  return watch_focus(notifying<Edit>(e, def, ctx, &QPlainTextEdit::textChanged, EN_CHANGE));
}

built build_edit(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  const uint32_t st = def.style;
  if (st & ES_MULTILINE) return build_multiline_edit(def, parent, ctx);
  auto* e = new QLineEdit(to_q(def.caption), parent);
  e->setReadOnly(st & ES_READONLY);
  if (st & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
  if (st & ES_NUMBER)
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
  if (st & ES_RIGHT) e->setAlignment(Qt::AlignRight);
  else if (st & ES_CENTER) e->setAlignment(Qt::AlignCenter);
  if (st & ES_UPPERCASE) {
    QObject::connect(e, &QLineEdit::textEdited, [e](const QString& t) {
      QString up = t.toUpper();
      if (up != t) {
        int pos = e->cursorPosition();
        e->setText(up);
        e->setCursorPosition(pos);
      }
    });
  }
  return watch_focus(notifying<Edit>(e, def, ctx, &QLineEdit::textChanged, EN_CHANGE));
}

built build_button(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  const uint32_t type = def.style & BS_TYPEMASK;
  auto* pb = type == BS_OWNERDRAW
                 ? static_cast<QPushButton*>(make_owner_draw_button(to_q(def.caption), parent))
                 : new QPushButton(to_q(def.caption), parent);
  pb->setAutoDefault(false);
  if (type == BS_DEFPUSHBUTTON) pb->setDefault(true);
  return notifying<Button>(pb, def, ctx, &QPushButton::clicked, BN_CLICKED);
}

built build_check_box(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  auto* cb = new QCheckBox(to_q(def.caption), parent);
  return notifying<Button>(cb, def, ctx, &QCheckBox::clicked, BN_CLICKED);
}

// A radio joins the open group; the first radio or one with WS_GROUP opens a new one.
built build_radio(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  auto* r = new QRadioButton(to_q(def.caption), parent);
  r->setAutoExclusive(false);
  if (!ctx.radios || (def.style & WS_GROUP)) {
    ctx.radios = new QButtonGroup(parent);
    ctx.radios->setExclusive(true);
  }
  ctx.radios->addButton(r);
  return notifying<Button>(r, def, ctx, &QRadioButton::clicked, BN_CLICKED);
}

built build_combo_box(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  const uint32_t st = def.style;
  auto* c = new QComboBox(parent);
  c->setEditable((st & 0x3) == CBS_DROPDOWN);
  c->setProperty("velmo_sorted", bool(st & CBS_SORT));
  built b = notifying<ComboBox>(c, def, ctx, &QComboBox::activated, CBN_SELCHANGE);
  if (c->isEditable()) {
    // The edit part takes what is typed as it is: no completion from the list.
    c->setCompleter(nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
    notify_on(c->lineEdit(), &QLineEdit::textEdited, b.handle.get(), CBN_EDITCHANGE);
  }
  return b;
}

built build_list_box(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  const uint32_t st = def.style;
  auto* l = new ListBoxWidget(parent);
  l->setProperty("velmo_sorted", bool(st & LBS_SORT));
  if (st & LBS_MULTIPLESEL) l->setSelectionMode(QAbstractItemView::MultiSelection);
  built b = with_handle<ListBox>(l, def, ctx);
  Wnd* self = b.handle.get();
  l->on_change = [self] { notify_parent(*self, LBN_SELCHANGE); };
  l->watch_selection();
  QObject::connect(l, &QListWidget::itemDoubleClicked, [self, l](QListWidgetItem* it) {
    Notify n;
    n.item = l->row(it);
    notify_parent(*self, LBN_DBLCLK, n);
  });
  return b;
}

built build_list_view(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  std::unique_ptr<Wnd> h = make_list_view(def, parent);
  h->impl().parent = ctx.target;
  QWidget* w = h->impl().widget;
  return {w, std::move(h)};
}

built build_progress(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  auto* p = new QProgressBar(parent);
  p->setRange(0, 100);
  p->setValue(0);
  p->setTextVisible(false);
  return with_handle<ProgressCtrl>(p, def, ctx);
}

built build_slider(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  const uint32_t st = def.style;
  auto* s = new QSlider((st & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
  s->setRange(0, 100);
  if (st & TBS_AUTOTICKS) s->setTickPosition(QSlider::TicksBelow);
  built b = with_handle<SliderCtrl>(s, def, ctx);
  Wnd* self = b.handle.get();
  QObject::connect(s, &QSlider::valueChanged, [self](int v) {
    Notify n;
    n.value = v;
    notify_parent(*self, TB_POSCHANGED, n);
  });
  return b;
}

// UDS_AUTOBUDDY takes the control built just before as the buddy.
built build_spin(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  const uint32_t st = def.style;
  auto* s = new SpinWidget(parent);
  s->set_buddy_int = st & UDS_SETBUDDYINT;
  built b = with_handle<SpinButtonCtrl>(s, def, ctx);
  auto* self = static_cast<SpinButtonCtrl*>(b.handle.get());
  if ((st & UDS_AUTOBUDDY) && ctx.previous) self->SetBuddy(ctx.previous);
  QObject::connect(s->up, &QToolButton::clicked, [self] { self->Press(1); });
  QObject::connect(s->down, &QToolButton::clicked, [self] { self->Press(-1); });
  return b;
}

built build_date_picker(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  auto* d = new DateWidget(parent, def.style & DTS_SHOWNONE);
  if (def.style & DTS_RIGHTALIGN) d->edit->setAlignment(Qt::AlignRight);
  built b = with_handle<DateTimeCtrl>(d, def, ctx);
  notify_on(d->edit, &QDateEdit::userDateChanged, b.handle.get(), DTN_DATETIMECHANGE);
  if (d->none) notify_on(d->none, &QCheckBox::clicked, b.handle.get(), DTN_DATETIMECHANGE);
  return b;
}

built build_month_calendar(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  auto* c = new QCalendarWidget(parent);
  c->setVerticalHeaderFormat((def.style & MCS_WEEKNUMBERS) ? QCalendarWidget::ISOWeekNumbers
                                                           : QCalendarWidget::NoVerticalHeader);
  c->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
  c->setFirstDayOfWeek(Qt::Monday);
  return notifying<MonthCalCtrl>(c, def, ctx, &QCalendarWidget::selectionChanged, MCN_SELCHANGE);
}

built build_tab(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  auto* t = new QTabBar(parent);
  t->setExpanding(false);
  // Tabs that do not fit scroll with arrows, as the system's strip does.
  t->setUsesScrollButtons(true);
  return notifying<TabCtrl>(t, def, ctx, &QTabBar::currentChanged, TCN_SELCHANGE);
}

built build_custom(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  auto* w = new QWidget(parent);
  auto* lay = new QVBoxLayout(w);
  lay->setContentsMargins(0, 0, 0, 0);
  return with_handle<Wnd>(w, def, ctx);
}

struct maker {
  ControlKind kind;
  built (*build)(const ControlDef&, QWidget*, BuildContext&);
};

// One maker per kind, in the order of ControlKind (checked below).
constexpr maker kMakers[] = {
    {ControlKind::Static, build_static},
    {ControlKind::GroupBox, build_group_box},
    {ControlKind::Edit, build_edit},
    {ControlKind::Button, build_button},
    {ControlKind::CheckBox, build_check_box},
    {ControlKind::Radio, build_radio},
    {ControlKind::ComboBox, build_combo_box},
    {ControlKind::ListBox, build_list_box},
    {ControlKind::ListView, build_list_view},
    {ControlKind::Progress, build_progress},
    {ControlKind::Slider, build_slider},
    {ControlKind::Spin, build_spin},
    {ControlKind::DatePicker, build_date_picker},
    {ControlKind::MonthCalendar, build_month_calendar},
    {ControlKind::Tab, build_tab},
    {ControlKind::Custom, build_custom},
};

constexpr bool makers_in_kind_order() {
  for (size_t i = 0; i < std::size(kMakers); ++i)
    if (static_cast<size_t>(kMakers[i].kind) != i) return false;
  return std::size(kMakers) == static_cast<size_t>(ControlKind::Custom) + 1;
}
static_assert(makers_in_kind_order(), "kMakers needs one maker per ControlKind, in its order");

// ---- The items of combo and list boxes

// One set of item calls over a combo box or a list box, so that the two
// handles share them. Without a widget (a handle of the wrong kind) every
// call fails as the handles' calls do. Changes block the widget's signals:
// only the user's changes notify.
class item_list {
 public:
  explicit item_list(QComboBox* c) : combo_(c) {}
  explicit item_list(QListWidget* l) : list_(l) {}

  int count() const { return combo_ ? combo_->count() : list_ ? list_->count() : 0; }

  // At the end, or under the sorted style after every item that is not greater.
  int add(const QString& s) {
    if (!widget()) return -1;
    int at = count();
    if (widget()->property("velmo_sorted").toBool()) {
      at = 0;
      while (at < count() && compare_items(item_text(at), s) <= 0) ++at;
    }
    QSignalBlocker block(widget());
    insert_item(at, s);
    return at;
  }
  // index -1 = at the end.
  int insert(int index, const QString& s) {
    if (!widget() || index > count()) return -1;
    if (index < 0) index = count();
    QSignalBlocker block(widget());
    insert_item(index, s);
    return index;
  }
  // The remaining count, or -1.
  int remove(int index) {
    if (!has(index)) return -1;
    QSignalBlocker block(widget());
    if (combo_) combo_->removeItem(index);
    else delete list_->takeItem(index);
    return count();
  }
  void clear() {
    if (!widget()) return;
    QSignalBlocker block(widget());
    if (combo_) combo_->clear();
    else list_->clear();
  }
  bool set_data(int index, int64_t data) {
    if (!has(index)) return false;
    QVariant v = QVariant::fromValue<qlonglong>(data);
    if (combo_) combo_->setItemData(index, v);
    else list_->item(index)->setData(Qt::UserRole, v);
    return true;
  }
  int64_t data(int index) const {
    if (!has(index)) return -1;
    return (combo_ ? combo_->itemData(index) : list_->item(index)->data(Qt::UserRole)).toLongLong();
  }
  std::u16string text(int index) const {
    return has(index) ? to_u16(item_text(index)) : std::u16string();
  }
  // The first item after `after` equal to `s` but for case, or -1.
  int find_exact(int after, const std::u16string& s) const {
    QString q = to_q(s);
    for (int i = std::max(after + 1, 0); i < count(); ++i)
      if (compare_items(item_text(i), q) == 0) return i;
    return -1;
  }

 private:
  QWidget* widget() const { return combo_ ? static_cast<QWidget*>(combo_) : list_; }
  bool has(int index) const { return index >= 0 && index < count(); }
  QString item_text(int i) const { return combo_ ? combo_->itemText(i) : list_->item(i)->text(); }
  void insert_item(int i, const QString& s) {
    if (combo_) combo_->insertItem(i, s);
    else list_->insertItem(i, s);
  }

  QComboBox* combo_ = nullptr;
  QListWidget* list_ = nullptr;
};

item_list items_of(const ComboBox& c) { return item_list(widget_as<QComboBox>(c)); }
item_list items_of(const ListBox& l) { return item_list(widget_as<QListWidget>(l)); }

}  // namespace

std::unique_ptr<Wnd> make_control(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  if (def.kind != ControlKind::Radio) ctx.radios = nullptr;
  built b = kMakers[static_cast<size_t>(def.kind)].build(def, parent, ctx);
  QWidget* w = b.widget;
  if (def.min_width > 0) w->setMinimumWidth(def.min_width);
  if (def.min_height > 0) w->setMinimumHeight(def.min_height);
  if (def.style & WS_DISABLED) w->setEnabled(false);
  if (def.style & WS_HIDDEN) w->setVisible(false);
  ctx.previous = b.handle.get();
  return std::move(b.handle);
}

// ---- Static

namespace {
void set_style_part(QWidget* w, const char* key, const QString& value) {
  w->setProperty(key, value);
  QString sheet;
  for (const char* k : {"velmo_fg", "velmo_bg", "velmo_bold", "velmo_border"}) {
    QString v = w->property(k).toString();
    if (!v.isEmpty()) sheet += v + ";";
  }
  w->setStyleSheet(sheet.isEmpty() ? QString() : "QLabel{" + sheet + "}");
}
QString css(Colour c) { return QString("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b); }
}  // namespace

void Static::SetTextColour(Colour c) {
  if (auto* l = widget_as<QLabel>(*this)) set_style_part(l, "velmo_fg", "color:" + css(c));
}
void Static::SetBackColour(Colour c) {
  if (auto* l = widget_as<QLabel>(*this)) set_style_part(l, "velmo_bg", "background-color:" + css(c));
}
void Static::SetBold(bool on) {
  if (auto* l = widget_as<QLabel>(*this)) set_style_part(l, "velmo_bold", on ? "font-weight:bold" : "");
}
void Static::SetBorder(bool on) {
  if (auto* l = widget_as<QLabel>(*this)) set_style_part(l, "velmo_border", on ? "border:1px solid black" : "");
}

// ---- Edit

void Edit::SetLimitText(int max_chars) {
  if (auto* e = widget_as<QLineEdit>(*this)) e->setMaxLength(max_chars > 0 ? max_chars : 32767);
}
int Edit::GetLimitText() const {
  auto* e = widget_as<QLineEdit>(*this);
  return e ? e->maxLength() : 0;
}
void Edit::SetReadOnly(bool on) {
  if (auto* e = widget_as<QLineEdit>(*this)) e->setReadOnly(on);
  if (auto* e = widget_as<QPlainTextEdit>(*this)) e->setReadOnly(on);
}
bool Edit::IsReadOnly() const {
  if (auto* e = widget_as<QLineEdit>(*this)) return e->isReadOnly();
  if (auto* e = widget_as<QPlainTextEdit>(*this)) return e->isReadOnly();
  return false;
}
void Edit::SetSel(int start, int end) {
  if (auto* e = widget_as<QLineEdit>(*this)) {
    int n = static_cast<int>(e->text().size());
    if (start < 0) start = n;
    if (end < 0 || end > n) end = n;
    e->setSelection(start, end - start);
  } else if (auto* p = widget_as<QPlainTextEdit>(*this)) {
    QTextCursor c = p->textCursor();
    int n = p->document()->characterCount() - 1;
    if (start < 0) start = n;
    if (end < 0 || end > n) end = n;
    c.setPosition(std::min(start, n));
    c.setPosition(end, QTextCursor::KeepAnchor);
    p->setTextCursor(c);
  }
}
void Edit::ReplaceSel(const std::string& cp1252) { ReplaceSel(cp1252_to_utf16(cp1252)); }
void Edit::ReplaceSel(const std::u16string& text) {
  if (auto* e = widget_as<QLineEdit>(*this)) e->insert(to_q(text));
  else if (auto* p = widget_as<QPlainTextEdit>(*this)) p->insertPlainText(to_q(text));
}
int Edit::GetLineCount() const {
  if (auto* p = widget_as<QPlainTextEdit>(*this)) return p->document()->blockCount();
  return IsWindow() ? 1 : 0;
}

void Edit::SetColours(Colour text, Colour back) {
  QWidget* w = widget_as<QLineEdit>(*this);
  if (!w) w = widget_as<QPlainTextEdit>(*this);
  if (!w) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QColor(back.r, back.g, back.b));
  p.setColor(QPalette::Text, QColor(text.r, text.g, text.b));
  w->setPalette(p);
}
void Edit::SetContextMenuNotify(bool on) {
  QWidget* w = widget_as<QLineEdit>(*this);
  if (!w) w = widget_as<QPlainTextEdit>(*this);
  if (!w) return;
  w->setContextMenuPolicy(on ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
  if (!on || w->property("velmo_menu_notify").toBool()) return;
  w->setProperty("velmo_menu_notify", true);
  // A multi-line edit reports points of its viewport.
  auto* area = qobject_cast<QAbstractScrollArea*>(w);
  QObject::connect(w, &QWidget::customContextMenuRequested, w, [w, area](const QPoint& at) {
    Wnd* self = primary_wnd(w);
    if (!self) return;
    const QPoint global = area ? area->viewport()->mapToGlobal(at) : w->mapToGlobal(at);
    Notify n;
    n.point = {global.x(), global.y()};
    notify_parent(*self, NM_RCLICK, n);
  });
}

// ---- Button

int Button::GetCheck() const {
  auto* b = widget_as<QAbstractButton>(*this);
  return b && b->isChecked() ? 1 : 0;
}
void Button::SetCheck(int state) {
  if (auto* b = widget_as<QAbstractButton>(*this)) b->setChecked(state != 0);
}

bool Button::SetButtonIcon(int32_t icon_id) {
  auto* b = widget_as<QAbstractButton>(*this);
  const auto bytes = resources::icon(icon_id);
  QPixmap pix;
  if (!b || !bytes || !pix.loadFromData(bytes->data(), static_cast<uint>(bytes->size())))
    return false;
  b->setIcon(QIcon(pix));
  return true;
}

// ---- ComboBox

int ComboBox::AddString(const std::string& cp1252) { return AddString(cp1252_to_utf16(cp1252)); }
int ComboBox::AddString(const std::u16string& s) {
  auto* c = widget_as<QComboBox>(*this);
  if (!c) return -1;
  QSignalBlocker block(c);
  int at = items_of(*this).add(to_q(s));
  // A drop list keeps "no selection" after its first item.
  if (c->count() == 1 && !c->isEditable()) c->setCurrentIndex(-1);
  return at;
}
int ComboBox::InsertString(int index, const std::u16string& s) {
  auto* c = widget_as<QComboBox>(*this);
  if (!c) return -1;
  QSignalBlocker block(c);
  int cur = c->currentIndex();
  int at = items_of(*this).insert(index, to_q(s));
  if (at >= 0 && cur < 0) c->setCurrentIndex(-1);
  return at;
}
int ComboBox::DeleteString(int index) { return items_of(*this).remove(index); }
void ComboBox::ResetContent() { items_of(*this).clear(); }
int ComboBox::GetCount() const { return items_of(*this).count(); }
int ComboBox::GetCurSel() const {
  auto* c = widget_as<QComboBox>(*this);
  return c ? c->currentIndex() : -1;
}
int ComboBox::SetCurSel(int index) {
  auto* c = widget_as<QComboBox>(*this);
  if (!c) return -1;
  QSignalBlocker block(c);
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    return -1;
  }
  c->setCurrentIndex(index);
  return index;
}
bool ComboBox::SetItemData(int index, int64_t data) {
  return items_of(*this).set_data(index, data);
}
int64_t ComboBox::GetItemData(int index) const { return items_of(*this).data(index); }
std::u16string ComboBox::GetLBTextW(int index) const { return items_of(*this).text(index); }
std::string ComboBox::GetLBText(int index) const { return utf16_to_cp1252(GetLBTextW(index)); }
int ComboBox::FindStringExact(int after, const std::u16string& s) const {
  return items_of(*this).find_exact(after, s);
}

// ---- ListBox

int ListBox::AddString(const std::string& cp1252) { return AddString(cp1252_to_utf16(cp1252)); }
int ListBox::AddString(const std::u16string& s) { return items_of(*this).add(to_q(s)); }
int ListBox::InsertString(int index, const std::u16string& s) {
  return items_of(*this).insert(index, to_q(s));
}
int ListBox::DeleteString(int index) { return items_of(*this).remove(index); }
void ListBox::ResetContent() { items_of(*this).clear(); }
int ListBox::GetCount() const { return items_of(*this).count(); }
int ListBox::GetCurSel() const {
  auto* l = widget_as<QListWidget>(*this);
  if (!l) return -1;
  // A multiple-selection list answers its caret row; a single one its
  // selected row (the caret may not have moved yet while it notifies).
  if (l->selectionMode() == QAbstractItemView::MultiSelection) return l->currentRow();
  const QModelIndexList sel = l->selectionModel()->selectedIndexes();
  return sel.isEmpty() ? -1 : sel.first().row();
}
int ListBox::SetCurSel(int index) {
  auto* l = widget_as<QListWidget>(*this);
  if (!l) return -1;
  QSignalBlocker block(l);
  if (index < 0 || index >= l->count()) {
    l->clearSelection();
    l->setCurrentRow(-1);
    return -1;
  }
  l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  return index;
}
bool ListBox::SetItemData(int index, int64_t data) { return items_of(*this).set_data(index, data); }
int64_t ListBox::GetItemData(int index) const { return items_of(*this).data(index); }
std::u16string ListBox::GetTextW(int index) const { return items_of(*this).text(index); }
std::string ListBox::GetText(int index) const { return utf16_to_cp1252(GetTextW(index)); }
int ListBox::FindStringExact(int after, const std::u16string& s) const {
  return items_of(*this).find_exact(after, s);
}

// ---- ProgressCtrl

void ProgressCtrl::SetRange(int lower, int upper) {
  if (auto* p = widget_as<QProgressBar>(*this)) p->setRange(lower, upper);
}
void ProgressCtrl::SetPos(int pos) {
  if (auto* p = widget_as<QProgressBar>(*this)) p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
}
int ProgressCtrl::GetPos() const {
  auto* p = widget_as<QProgressBar>(*this);
  return p ? p->value() : 0;
}
void ProgressCtrl::SetStep(int step) {
  if (auto* p = widget_as<QProgressBar>(*this)) p->setProperty("velmo_step", step);
}
void ProgressCtrl::StepIt() {
  auto* p = widget_as<QProgressBar>(*this);
  if (!p) return;
  QVariant v = p->property("velmo_step");
  int step = v.isValid() ? v.toInt() : 10;
  int next = p->value() + step;
  // The bar wraps to its start when a step passes the end.
  if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
  p->setValue(std::clamp(next, p->minimum(), p->maximum()));
}

// ---- SliderCtrl

void SliderCtrl::SetRange(int min, int max) {
  if (auto* s = widget_as<QSlider>(*this)) {
    QSignalBlocker block(s);
    s->setRange(min, max);
  }
}
int SliderCtrl::GetRangeMin() const {
  auto* s = widget_as<QSlider>(*this);
  return s ? s->minimum() : 0;
}
int SliderCtrl::GetRangeMax() const {
  auto* s = widget_as<QSlider>(*this);
  return s ? s->maximum() : 0;
}
void SliderCtrl::SetPos(int pos) {
  if (auto* s = widget_as<QSlider>(*this)) {
    QSignalBlocker block(s);
    s->setValue(pos);
  }
}
int SliderCtrl::GetPos() const {
  auto* s = widget_as<QSlider>(*this);
  return s ? s->value() : 0;
}
void SliderCtrl::SetTicFreq(int freq) {
  if (auto* s = widget_as<QSlider>(*this)) {
    s->setTickInterval(freq);
    if (s->tickPosition() == QSlider::NoTicks) s->setTickPosition(QSlider::TicksBelow);
  }
}
void SliderCtrl::SetPageSize(int size) {
  if (auto* s = widget_as<QSlider>(*this)) s->setPageStep(size);
}

// ---- SpinButtonCtrl

void SpinButtonCtrl::SetBuddy(Wnd* buddy) {
  if (auto* s = widget_as<SpinWidget>(*this)) s->buddy = buddy;
}
Wnd* SpinButtonCtrl::GetBuddy() const {
  auto* s = widget_as<SpinWidget>(*this);
  return s ? s->buddy : nullptr;
}
void SpinButtonCtrl::SetRange(int lower, int upper) {
  if (auto* s = widget_as<SpinWidget>(*this)) {
    s->lower = lower;
    s->upper = upper;
  }
}
void SpinButtonCtrl::SetPos(int pos) {
  auto* s = widget_as<SpinWidget>(*this);
  if (!s) return;
  int lo = std::min(s->lower, s->upper), hi = std::max(s->lower, s->upper);
  s->pos = std::clamp(pos, lo, hi);
  if (s->set_buddy_int && s->buddy) s->buddy->SetWindowText(std::to_string(s->pos));
}
int SpinButtonCtrl::GetPos() const {
  auto* s = widget_as<SpinWidget>(*this);
  if (!s) return 0;
  if (s->set_buddy_int && s->buddy) {
    std::string t = s->buddy->GetWindowText();
    size_t used = 0;
    int64_t v = parse_int(t, &used);
    if (used > 0) return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  }
  return s->pos;
}
void SpinButtonCtrl::Press(int delta) {
  auto* s = widget_as<SpinWidget>(*this);
  if (!s) return;
  Notify n;
  n.item = GetPos();
  n.value = delta;
  notify_parent(*this, UDN_DELTAPOS, n);
  if (n.result != 0) return;  // the parent refused the change
  // A range given upside down (upper < lower) makes "up" go down.
  int step = s->upper < s->lower ? -delta : delta;
  SetPos(n.item + step);
}

// ---- DateTimeCtrl

void DateTimeCtrl::SetTime(const Date& d) {
  auto* w = widget_as<DateWidget>(*this);
  if (!w) return;
  QSignalBlocker b1(w->edit);
  if (d.empty()) {
    if (w->none) {
      QSignalBlocker b2(w->none);
      w->none->setChecked(false);
      w->edit->setEnabled(false);
    }
    return;
  }
  if (w->none) {
    QSignalBlocker b2(w->none);
    w->none->setChecked(true);
    w->edit->setEnabled(true);
  }
  w->edit->setDate(QDate(d.year, d.month, d.day));
}
Date DateTimeCtrl::GetTime() const {
  auto* w = widget_as<DateWidget>(*this);
  if (!w || (w->none && !w->none->isChecked())) return {};
  QDate q = w->edit->date();
  return {q.year(), q.month(), q.day()};
}

// ---- MonthCalCtrl

void MonthCalCtrl::SetCurSel(const Date& d) {
  if (auto* c = widget_as<QCalendarWidget>(*this)) {
    QSignalBlocker block(c);
    c->setSelectedDate(QDate(d.year, d.month, d.day));
  }
}
Date MonthCalCtrl::GetCurSel() const {
  auto* c = widget_as<QCalendarWidget>(*this);
  if (!c) return {};
  QDate q = c->selectedDate();
  return {q.year(), q.month(), q.day()};
}

// ---- TabCtrl

bool TabCtrl::Create(Wnd* parent, int32_t id, const Rect& r, uint32_t style) {
  QWidget* pw = parent ? parent->impl().widget.data() : nullptr;
  if (IsWindow() || !pw) return false;
  auto* t = new QTabBar(pw);
  t->setExpanding(false);
  t->setUsesScrollButtons(true);
  t->setDrawBase(false);
  if (style & TCS_BOTTOM) t->setShape(QTabBar::RoundedSouth);
  impl().attach(t, true);
  impl().id = id;
  impl().parent = parent;
  set_window_styles(t, style);
  notify_on(t, &QTabBar::currentChanged, this, TCN_SELCHANGE);
  t->setGeometry(r.left, r.top, r.Width(), r.Height());
  t->show();
  return true;
}

int TabCtrl::InsertItem(int index, const std::string& cp1252) { return InsertItem(index, cp1252_to_utf16(cp1252)); }
int TabCtrl::InsertItem(int index, const std::u16string& text) {
  auto* t = widget_as<QTabBar>(*this);
  if (!t) return -1;
  int at;
  {
    QSignalBlocker block(t);
    at = t->insertTab(index, to_q(text));
  }
  // The strip's height comes from its tabs: the layout that holds it grows
  // with the first one, and it takes the focus like the system's strip.
  t->setFocusPolicy(Qt::StrongFocus);
  t->updateGeometry();
  return at;
}
bool TabCtrl::DeleteItem(int index) {
  auto* t = widget_as<QTabBar>(*this);
  if (!t || index < 0 || index >= t->count()) return false;
  QSignalBlocker block(t);
  t->removeTab(index);
  return true;
}
void TabCtrl::DeleteAllItems() {
  auto* t = widget_as<QTabBar>(*this);
  if (!t) return;
  QSignalBlocker block(t);
  while (t->count() > 0) t->removeTab(0);
}
int TabCtrl::GetItemCount() const {
  auto* t = widget_as<QTabBar>(*this);
  return t ? t->count() : 0;
}
int TabCtrl::GetCurSel() const {
  auto* t = widget_as<QTabBar>(*this);
  return t ? t->currentIndex() : -1;
}
int TabCtrl::SetCurSel(int index) {
  auto* t = widget_as<QTabBar>(*this);
  if (!t || index < 0 || index >= t->count()) return -1;
  int prev = t->currentIndex();
  QSignalBlocker block(t);
  t->setCurrentIndex(index);
  return prev;
}

}  // namespace platform::ui
