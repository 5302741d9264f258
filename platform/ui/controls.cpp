#include "platform/ui/controls.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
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

#include "platform/base/codepage.h"
#include "platform/base/numtext.h"
#include "platform/ui/controls_qt.h"

namespace platform::ui {

namespace {

// A static whose clicks reach the parent (SS_NOTIFY).
class ClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> on_click;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && on_click) on_click();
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

// Where a sorted list takes `s`: after every item that is not greater.
template <class Count, class TextAt>
int sorted_position(const QString& s, Count count, TextAt text_at) {
  int n = count();
  int i = 0;
  while (i < n && compare_items(text_at(i), s) <= 0) ++i;
  return i;
}

template <class H>
std::unique_ptr<Wnd> handle_for(QWidget* w, const ControlDef& def, Wnd* target) {
  auto h = std::make_unique<H>();
  h->impl().attach(w, false);
  h->impl().id = def.id;
  h->impl().parent = target;
  return h;
}

}  // namespace

std::unique_ptr<Wnd> make_control(const ControlDef& def, QWidget* parent, BuildContext& ctx) {
  const QString caption = to_q(def.caption);
  const uint32_t st = def.style;
  std::unique_ptr<Wnd> h;
  QWidget* w = nullptr;
  if (def.kind != ControlKind::Radio) ctx.radios = nullptr;

  switch (def.kind) {
    case ControlKind::Static: {
      auto* l = new ClickLabel(caption, parent);
      if (st & SS_CENTER) l->setAlignment(Qt::AlignCenter);
      else if (st & SS_RIGHT) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (st & WS_BORDER) l->setFrameStyle(QFrame::Box | QFrame::Plain);
      w = l;
      h = handle_for<Static>(w, def, ctx.target);
      if (st & SS_NOTIFY) {
        Wnd* self = h.get();
        l->on_click = [self] { notify_parent(*self, STN_CLICKED); };
      }
      break;
    }
    case ControlKind::GroupBox:
      w = new QGroupBox(caption, parent);
      h = handle_for<Wnd>(w, def, ctx.target);
      break;
    case ControlKind::Edit: {
      if (st & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(caption, parent);
        e->setReadOnly(st & ES_READONLY);
        w = e;
        h = handle_for<Edit>(w, def, ctx.target);
        Wnd* self = h.get();
        QObject::connect(e, &QPlainTextEdit::textChanged, [self] { notify_parent(*self, EN_CHANGE); });
        break;
      }
      auto* e = new QLineEdit(caption, parent);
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
      w = e;
      h = handle_for<Edit>(w, def, ctx.target);
      Wnd* self = h.get();
      QObject::connect(e, &QLineEdit::textChanged, [self] { notify_parent(*self, EN_CHANGE); });
      break;
    }
    case ControlKind::Button: {
      auto* b = new QPushButton(caption, parent);
      b->setAutoDefault(false);
      if (st & BS_DEFPUSHBUTTON) b->setDefault(true);
      w = b;
      h = handle_for<Button>(w, def, ctx.target);
      Wnd* self = h.get();
      QObject::connect(b, &QPushButton::clicked, [self] { notify_parent(*self, BN_CLICKED); });
      break;
    }
    case ControlKind::CheckBox: {
      auto* b = new QCheckBox(caption, parent);
      w = b;
      h = handle_for<Button>(w, def, ctx.target);
      Wnd* self = h.get();
      QObject::connect(b, &QCheckBox::clicked, [self] { notify_parent(*self, BN_CLICKED); });
      break;
    }
    case ControlKind::Radio: {
      auto* b = new QRadioButton(caption, parent);
      b->setAutoExclusive(false);
      if (!ctx.radios || (st & WS_GROUP)) {
        ctx.radios = new QButtonGroup(parent);
        ctx.radios->setExclusive(true);
      }
      ctx.radios->addButton(b);
      w = b;
      h = handle_for<Button>(w, def, ctx.target);
      Wnd* self = h.get();
      QObject::connect(b, &QRadioButton::clicked, [self] { notify_parent(*self, BN_CLICKED); });
      break;
    }
    case ControlKind::ComboBox: {
      auto* c = new QComboBox(parent);
      c->setEditable((st & 0x3) == CBS_DROPDOWN);
      c->setProperty("velmo_sorted", bool(st & CBS_SORT));
      w = c;
      h = handle_for<ComboBox>(w, def, ctx.target);
      Wnd* self = h.get();
      QObject::connect(c, &QComboBox::activated, [self] { notify_parent(*self, CBN_SELCHANGE); });
      if (c->isEditable())
        QObject::connect(c, &QComboBox::editTextChanged, [self] { notify_parent(*self, CBN_EDITCHANGE); });
      break;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(parent);
      l->setProperty("velmo_sorted", bool(st & LBS_SORT));
      if (st & LBS_MULTIPLESEL) l->setSelectionMode(QAbstractItemView::MultiSelection);
      w = l;
      h = handle_for<ListBox>(w, def, ctx.target);
      Wnd* self = h.get();
      QObject::connect(l, &QListWidget::currentRowChanged, [self] { notify_parent(*self, LBN_SELCHANGE); });
      QObject::connect(l, &QListWidget::itemDoubleClicked, [self, l](QListWidgetItem* it) {
        Notify n;
        n.item = l->row(it);
        notify_parent(*self, LBN_DBLCLK, n);
      });
      break;
    }
    case ControlKind::ListView: {
      h = make_list_view(def, parent);
      h->impl().parent = ctx.target;
      w = h->impl().widget;
      break;
    }
    case ControlKind::Progress: {
      auto* p = new QProgressBar(parent);
      p->setRange(0, 100);
      p->setValue(0);
      p->setTextVisible(false);
      w = p;
      h = handle_for<ProgressCtrl>(w, def, ctx.target);
      break;
    }
    case ControlKind::Slider: {
      auto* s = new QSlider((st & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
      s->setRange(0, 100);
      if (st & TBS_AUTOTICKS) s->setTickPosition(QSlider::TicksBelow);
      w = s;
      h = handle_for<SliderCtrl>(w, def, ctx.target);
      Wnd* self = h.get();
      QObject::connect(s, &QSlider::valueChanged, [self](int v) {
        Notify n;
        n.value = v;
        notify_parent(*self, TB_POSCHANGED, n);
      });
      break;
    }
    case ControlKind::Spin: {
      auto* s = new SpinWidget(parent);
      s->set_buddy_int = st & UDS_SETBUDDYINT;
      w = s;
      h = handle_for<SpinButtonCtrl>(w, def, ctx.target);
      auto* self = static_cast<SpinButtonCtrl*>(h.get());
      if ((st & UDS_AUTOBUDDY) && ctx.previous) self->SetBuddy(ctx.previous);
      QObject::connect(s->up, &QToolButton::clicked, [self] { self->Press(1); });
      QObject::connect(s->down, &QToolButton::clicked, [self] { self->Press(-1); });
      break;
    }
    case ControlKind::DatePicker: {
      auto* d = new DateWidget(parent, st & DTS_SHOWNONE);
      if (st & DTS_RIGHTALIGN) d->edit->setAlignment(Qt::AlignRight);
      w = d;
      h = handle_for<DateTimeCtrl>(w, def, ctx.target);
      Wnd* self = h.get();
      QObject::connect(d->edit, &QDateEdit::userDateChanged, [self] { notify_parent(*self, DTN_DATETIMECHANGE); });
      if (d->none)
        QObject::connect(d->none, &QCheckBox::clicked, [self] { notify_parent(*self, DTN_DATETIMECHANGE); });
      break;
    }
    case ControlKind::MonthCalendar: {
      auto* c = new QCalendarWidget(parent);
      c->setVerticalHeaderFormat((st & MCS_WEEKNUMBERS) ? QCalendarWidget::ISOWeekNumbers
                                                         : QCalendarWidget::NoVerticalHeader);
      c->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
      c->setFirstDayOfWeek(Qt::Monday);
      w = c;
      h = handle_for<MonthCalCtrl>(w, def, ctx.target);
      Wnd* self = h.get();
      QObject::connect(c, &QCalendarWidget::selectionChanged, [self] { notify_parent(*self, MCN_SELCHANGE); });
      break;
    }
    case ControlKind::Tab: {
      auto* t = new QTabBar(parent);
      t->setExpanding(false);
      w = t;
      h = handle_for<TabCtrl>(w, def, ctx.target);
      Wnd* self = h.get();
      QObject::connect(t, &QTabBar::currentChanged, [self] { notify_parent(*self, TCN_SELCHANGE); });
      break;
    }
    case ControlKind::Custom: {
      w = new QWidget(parent);
      auto* lay = new QVBoxLayout(w);
      lay->setContentsMargins(0, 0, 0, 0);
      h = handle_for<Wnd>(w, def, ctx.target);
      break;
    }
  }
  if (def.min_width > 0) w->setMinimumWidth(def.min_width);
  if (def.min_height > 0) w->setMinimumHeight(def.min_height);
  if (st & WS_DISABLED) w->setEnabled(false);
  if (st & WS_HIDDEN) w->setVisible(false);
  ctx.previous = h.get();
  return h;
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

// ---- Button

void Button::Click() {
  if (auto* b = widget_as<QAbstractButton>(*this)) {
    if (b->isEnabled()) b->click();
  }
}
int Button::GetCheck() const {
  auto* b = widget_as<QAbstractButton>(*this);
  return b && b->isChecked() ? 1 : 0;
}
void Button::SetCheck(int state) {
  if (auto* b = widget_as<QAbstractButton>(*this)) b->setChecked(state != 0);
}

// ---- ComboBox

int ComboBox::AddString(const std::string& cp1252) { return AddString(cp1252_to_utf16(cp1252)); }
int ComboBox::AddString(const std::u16string& s) {
  auto* c = widget_as<QComboBox>(*this);
  if (!c) return -1;
  QString q = to_q(s);
  int at = c->count();
  if (c->property("velmo_sorted").toBool())
    at = sorted_position(q, [c] { return c->count(); }, [c](int i) { return c->itemText(i); });
  QSignalBlocker block(c);
  c->insertItem(at, q);
  if (c->count() == 1 && !c->isEditable()) c->setCurrentIndex(-1);
  return at;
}
int ComboBox::InsertString(int index, const std::u16string& s) {
  auto* c = widget_as<QComboBox>(*this);
  if (!c || index > c->count()) return -1;
  if (index < 0) index = c->count();
  QSignalBlocker block(c);
  int cur = c->currentIndex();
  c->insertItem(index, to_q(s));
  if (cur < 0) c->setCurrentIndex(-1);
  return index;
}
int ComboBox::DeleteString(int index) {
  auto* c = widget_as<QComboBox>(*this);
  if (!c || index < 0 || index >= c->count()) return -1;
  QSignalBlocker block(c);
  c->removeItem(index);
  return c->count();
}
void ComboBox::ResetContent() {
  if (auto* c = widget_as<QComboBox>(*this)) {
    QSignalBlocker block(c);
    c->clear();
  }
}
int ComboBox::GetCount() const {
  auto* c = widget_as<QComboBox>(*this);
  return c ? c->count() : 0;
}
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
  auto* c = widget_as<QComboBox>(*this);
  if (!c || index < 0 || index >= c->count()) return false;
  c->setItemData(index, QVariant::fromValue<qlonglong>(data));
  return true;
}
int64_t ComboBox::GetItemData(int index) const {
  auto* c = widget_as<QComboBox>(*this);
  if (!c || index < 0 || index >= c->count()) return -1;
  return c->itemData(index).toLongLong();
}
std::u16string ComboBox::GetLBTextW(int index) const {
  auto* c = widget_as<QComboBox>(*this);
  if (!c || index < 0 || index >= c->count()) return {};
  return to_u16(c->itemText(index));
}
std::string ComboBox::GetLBText(int index) const { return utf16_to_cp1252(GetLBTextW(index)); }
int ComboBox::FindStringExact(int after, const std::u16string& s) const {
  auto* c = widget_as<QComboBox>(*this);
  if (!c) return -1;
  QString q = to_q(s);
  for (int i = std::max(after + 1, 0); i < c->count(); ++i)
    if (compare_items(c->itemText(i), q) == 0) return i;
  return -1;
}
void ComboBox::SelectByUser(int index) {
  auto* c = widget_as<QComboBox>(*this);
  if (!c || index < 0 || index >= c->count()) return;
  SetCurSel(index);
  notify_parent(*this, CBN_SELCHANGE);
}

// ---- ListBox

int ListBox::AddString(const std::string& cp1252) { return AddString(cp1252_to_utf16(cp1252)); }
int ListBox::AddString(const std::u16string& s) {
  auto* l = widget_as<QListWidget>(*this);
  if (!l) return -1;
  QString q = to_q(s);
  int at = l->count();
  if (l->property("velmo_sorted").toBool())
    at = sorted_position(q, [l] { return l->count(); }, [l](int i) { return l->item(i)->text(); });
  QSignalBlocker block(l);
  l->insertItem(at, q);
  return at;
}
int ListBox::InsertString(int index, const std::u16string& s) {
  auto* l = widget_as<QListWidget>(*this);
  if (!l || index > l->count()) return -1;
  if (index < 0) index = l->count();
  QSignalBlocker block(l);
  l->insertItem(index, to_q(s));
  return index;
}
int ListBox::DeleteString(int index) {
  auto* l = widget_as<QListWidget>(*this);
  if (!l || index < 0 || index >= l->count()) return -1;
  QSignalBlocker block(l);
  delete l->takeItem(index);
  return l->count();
}
void ListBox::ResetContent() {
  if (auto* l = widget_as<QListWidget>(*this)) {
    QSignalBlocker block(l);
    l->clear();
  }
}
int ListBox::GetCount() const {
  auto* l = widget_as<QListWidget>(*this);
  return l ? l->count() : 0;
}
int ListBox::GetCurSel() const {
  auto* l = widget_as<QListWidget>(*this);
  if (!l) return -1;
  QListWidgetItem* it = l->currentItem();
  return it && it->isSelected() ? l->row(it) : -1;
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
  l->setCurrentRow(index);
  return index;
}
bool ListBox::SetItemData(int index, int64_t data) {
  auto* l = widget_as<QListWidget>(*this);
  if (!l || index < 0 || index >= l->count()) return false;
  l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  return true;
}
int64_t ListBox::GetItemData(int index) const {
  auto* l = widget_as<QListWidget>(*this);
  if (!l || index < 0 || index >= l->count()) return -1;
  return l->item(index)->data(Qt::UserRole).toLongLong();
}
std::u16string ListBox::GetTextW(int index) const {
  auto* l = widget_as<QListWidget>(*this);
  if (!l || index < 0 || index >= l->count()) return {};
  return to_u16(l->item(index)->text());
}
std::string ListBox::GetText(int index) const { return utf16_to_cp1252(GetTextW(index)); }
int ListBox::FindStringExact(int after, const std::u16string& s) const {
  auto* l = widget_as<QListWidget>(*this);
  if (!l) return -1;
  QString q = to_q(s);
  for (int i = std::max(after + 1, 0); i < l->count(); ++i)
    if (compare_items(l->item(i)->text(), q) == 0) return i;
  return -1;
}

void ListBox::SelectByUser(int index) {
  auto* l = widget_as<QListWidget>(*this);
  if (!l || index < 0 || index >= l->count()) return;
  l->setCurrentRow(index);  // currentRowChanged notifies
}
void ListBox::DoubleClickByUser(int index) {
  auto* l = widget_as<QListWidget>(*this);
  if (!l || index < 0 || index >= l->count()) return;
  if (l->currentRow() != index) SelectByUser(index);
  emit l->itemDoubleClicked(l->item(index));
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

int TabCtrl::InsertItem(int index, const std::string& cp1252) { return InsertItem(index, cp1252_to_utf16(cp1252)); }
int TabCtrl::InsertItem(int index, const std::u16string& text) {
  auto* t = widget_as<QTabBar>(*this);
  if (!t) return -1;
  QSignalBlocker block(t);
  return t->insertTab(index, to_q(text));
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
void TabCtrl::SelectByUser(int index) {
  auto* t = widget_as<QTabBar>(*this);
  if (!t || index < 0 || index >= t->count() || index == t->currentIndex()) return;
  t->setCurrentIndex(index);  // currentChanged notifies
}

}  // namespace platform::ui
