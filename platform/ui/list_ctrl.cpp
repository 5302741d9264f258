#include "platform/ui/list_ctrl.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <vector>

#include "platform/base/codepage.h"
#include "platform/ui/controls_qt.h"
#include "platform/ui/image_list.h"
#include "platform/ui/image_list_qt.h"

namespace platform::ui {

namespace {

constexpr int kDataRole = Qt::UserRole;
constexpr int kCellColourRole = Qt::UserRole + 1;  // per column: own colours set
constexpr int kImageRole = Qt::UserRole + 2;       // per column: the image index
constexpr int kSortMarkRole = Qt::UserRole + 3;    // header items: kSortMark...

class ReportView : public QTreeWidget {
 public:
  explicit ReportView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    header()->setSectionsClickable(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
  }

  Wnd* handle = nullptr;
  std::vector<int> formats;
  std::vector<QIcon> icons;
  uint32_t ex_style = 0;
  int quiet = 0;  // > 0 while the program changes rows: no notifications
  int selection_mark = -1;

  Qt::Alignment align(int col) const {
    int f = col >= 0 && col < static_cast<int>(formats.size()) ? formats[col] : LVCFMT_LEFT;
    if (f == LVCFMT_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
    if (f == LVCFMT_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
  }

  uint32_t state_of(int row) const {
    QTreeWidgetItem* it = topLevelItem(row);
    if (!it) return 0;
    uint32_t s = 0;
    if (it->isSelected()) s |= LVIS_SELECTED;
    if (currentItem() == it) s |= LVIS_FOCUSED;
    if ((ex_style & LVS_EX_CHECKBOXES) && it->checkState(0) == Qt::Checked) s |= LVIS_CHECKED;
    return s;
  }

  void send(int32_t code, int row, int col, uint32_t changed = LVIS_SELECTED | LVIS_FOCUSED) {
    if (quiet > 0 || !handle) return;
    Notify n;
    n.item = row;
    n.sub_item = col;
    n.value = static_cast<int32_t>(state_of(row));
    if (code == LVN_ITEMCHANGED) n.changed = changed;
    notify_parent(*handle, code, n);
  }

  void column_click(int col, bool ctrl) {
    if (quiet > 0 || !handle) return;
    Notify n;
    n.sub_item = col;
    n.value = ctrl ? static_cast<int32_t>(MK_CONTROL) : 0;
    notify_parent(*handle, LVN_COLUMNCLICK, n);
  }

  bool ignore_space = false;

  // The sort marks of the header items, to carry them when columns move.
  std::vector<int> sort_marks() const {
    std::vector<int> marks;
    for (int c = 0; c < columnCount(); ++c)
      marks.push_back(headerItem()->data(c, kSortMarkRole).toInt());
    return marks;
  }
  void set_sort_marks(const std::vector<int>& marks) {
    for (int c = 0; c < columnCount(); ++c) {
      const int mark = c < static_cast<int>(marks.size()) ? marks[c] : kSortMarkNone;
      headerItem()->setData(c, kSortMarkRole, mark);
      QStyle::StandardPixmap arrow =
          mark == kSortMarkUp ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown;
      headerItem()->setIcon(c, mark == kSortMarkNone ? QIcon() : style()->standardIcon(arrow));
    }
  }

 protected:
  // The keys move the caret row and its selection: the parent hears of
  // the row that became current, as after a click.
  void keyPressEvent(QKeyEvent* e) override {
    if (ignore_space && e->key() == Qt::Key_Space) {
      e->accept();
      return;
    }
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(e);
    QTreeWidgetItem* after = currentItem();
    if (after && after != before) {
      const int row = indexOfTopLevelItem(after);
      selection_mark = row;
      send(LVN_ITEMCHANGED, row, 0);
    }
  }
  // NM_CLICK comes with the left button's release, on the row under it
  // (-1 below the rows); the release that ends a double click sends none.
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) {
      // A right press selects the row under it (unless it is already among
      // the selected ones) and the context menu request sends NM_RCLICK.
      QTreeWidgetItem* it = itemAt(e->position().toPoint());
      if (it && !it->isSelected()) {
        const int row = indexOfTopLevelItem(it);
        ++quiet;
        setCurrentItem(it, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        --quiet;
        selection_mark = row;
        send(LVN_ITEMCHANGED, row, 0);
      }
      e->accept();
      return;
    }
    QTreeWidget::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    ending_double_click_ = true;
    QTreeWidget::mouseDoubleClickEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QTreeWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    if (ending_double_click_) {
      ending_double_click_ = false;
      return;
    }
    const QModelIndex idx = indexAt(e->position().toPoint());
    send(NM_CLICK, idx.isValid() ? idx.row() : -1, idx.isValid() ? idx.column() : -1);
  }

 private:
  bool ending_double_click_ = false;
};

// Paints a cell in the colours the list's own class gives it, when it does.
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(ReportView* v) : QStyledItemDelegate(v), view_(v) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    paint_cell(painter, option, index);
    if (view_->ex_style & LVS_EX_GRIDLINES) {
      // Grid lines along each cell's right and bottom edges.
      const QRect r = option.rect;
      painter->save();
      painter->setPen(QColor(208, 208, 208));
      painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
      painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
      painter->restore();
    }
  }

 private:
  void paint_cell(QPainter* painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const {
    auto* list = dynamic_cast<ListCtrl*>(primary_wnd(view_));
    Colour text, back;
    const bool selected = option.state & QStyle::State_Selected;
    if (!list || !list->OnDrawCell(index.row(), index.column(), selected, text, back)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.backgroundBrush = QBrush(QColor(back.r, back.g, back.b));
    opt.palette.setColor(QPalette::Text, QColor(text.r, text.g, text.b));
    painter->fillRect(opt.rect, opt.backgroundBrush);
    view_->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view_);
  }

  ReportView* view_;
};

ReportView* view_of(const Wnd& h) { return widget_as<ReportView>(h); }

QTreeWidgetItem* row_of(const Wnd& h, int item) {
  ReportView* v = view_of(h);
  return v && item >= 0 && item < v->topLevelItemCount() ? v->topLevelItem(item) : nullptr;
}

QColor qc(Colour c) { return QColor(c.r, c.g, c.b); }

}  // namespace

namespace {

// Wires a new view to the handle that addresses it.
void set_up_view(ReportView* v, ListCtrl& h, int32_t id, uint32_t style) {
  h.impl().id = id;
  set_window_styles(v, style);
  v->handle = &h;
  v->setItemDelegate(new CellDelegate(v));
  v->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                              : QAbstractItemView::ExtendedSelection);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  if (style & LVS_NOCOLUMNHEADER) v->setHeaderHidden(true);
  if (style & LVS_NOSORTHEADER) v->header()->setSectionsClickable(false);

  QObject::connect(v, &QTreeWidget::itemPressed, [v](QTreeWidgetItem* it, int col) {
    // The left press already changed the selection: report it.
    int row = v->indexOfTopLevelItem(it);
    v->selection_mark = row;
    v->send(LVN_ITEMCHANGED, row, col);
  });
  QObject::connect(v, &QTreeWidget::itemDoubleClicked, [v](QTreeWidgetItem* it, int col) {
    v->send(NM_DBLCLK, v->indexOfTopLevelItem(it), col);
  });
  QObject::connect(v, &QWidget::customContextMenuRequested, [v](const QPoint& p) {
    QModelIndex idx = v->indexAt(p);
    v->send(NM_RCLICK, idx.isValid() ? idx.row() : -1, idx.isValid() ? idx.column() : -1);
  });
  QObject::connect(v->header(), &QHeaderView::sectionClicked, [v](int col) {
    v->column_click(col, QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
  });
  QObject::connect(v, &QTreeWidget::itemChanged, [v](QTreeWidgetItem* it, int col) {
    if (col == 0 && (v->ex_style & LVS_EX_CHECKBOXES))
      v->send(LVN_ITEMCHANGED, v->indexOfTopLevelItem(it), 0, LVIS_CHECKED);
  });
}

}  // namespace

std::unique_ptr<Wnd> make_list_view(const ControlDef& def, QWidget* parent) {
  auto* v = new ReportView(parent);
  auto h = std::make_unique<ListCtrl>();
  h->impl().attach(v, false);
  set_up_view(v, *h, def.id, def.style);
  return h;
}

bool ListCtrl::Create(Wnd* parent, int32_t id, const Rect& r, uint32_t style) {
  if (IsWindow()) return false;
  QWidget* pw = parent ? parent->impl().widget.data() : nullptr;
  auto* v = new ReportView(pw);
  impl().attach(v, true);
  impl().parent = parent;
  set_up_view(v, *this, id, style);
  if (r.Width() > 0 && r.Height() > 0) v->setGeometry(r.left, r.top, r.Width(), r.Height());
  if (pw) v->show();
  return true;
}

int ListCtrl::InsertColumn(int index, const std::string& heading, int format, int width) {
  return InsertColumn(index, cp1252_to_utf16(heading), format, width);
}
int ListCtrl::InsertColumn(int index, const std::u16string& heading, int format, int width) {
  ReportView* v = view_of(*this);
  if (!v) return -1;
  int n = v->columnCount();
  if (index < 0 || index > n) index = n;
  QTreeWidgetItem* head = v->headerItem();
  QStringList texts;
  for (int c = 0; c < n; ++c) texts << head->text(c);
  texts.insert(index, to_q(heading));
  std::vector<int> marks = v->sort_marks();
  marks.insert(marks.begin() + index, kSortMarkNone);
  v->formats.insert(v->formats.begin() + index, format);
  ++v->quiet;
  v->setColumnCount(n + 1);
  // Existing rows shift their cells right of the new column.
  for (int r = 0; r < v->topLevelItemCount(); ++r) {
    QTreeWidgetItem* it = v->topLevelItem(r);
    for (int c = n; c > index; --c) {
      it->setText(c, it->text(c - 1));
      it->setTextAlignment(c, v->align(c));
    }
    it->setText(index, QString());
  }
  v->setHeaderLabels(texts);
  v->set_sort_marks(marks);
  for (int c = 0; c <= n; ++c) head->setTextAlignment(c, v->align(c));
  --v->quiet;
  SetColumnWidth(index, width);
  return index;
}
bool ListCtrl::DeleteColumn(int index) {
  ReportView* v = view_of(*this);
  if (!v || index < 0 || index >= v->columnCount()) return false;
  int n = v->columnCount();
  QTreeWidgetItem* head = v->headerItem();
  QStringList texts;
  for (int c = 0; c < n; ++c)
    if (c != index) texts << head->text(c);
  std::vector<int> marks = v->sort_marks();
  marks.erase(marks.begin() + index);
  ++v->quiet;
  for (int r = 0; r < v->topLevelItemCount(); ++r) {
    QTreeWidgetItem* it = v->topLevelItem(r);
    for (int c = index; c + 1 < n; ++c) it->setText(c, it->text(c + 1));
  }
  v->formats.erase(v->formats.begin() + index);
  v->setColumnCount(n - 1);
  v->setHeaderLabels(texts);
  v->set_sort_marks(marks);
  --v->quiet;
  return true;
}
int ListCtrl::GetColumnCount() const {
  ReportView* v = view_of(*this);
  return v ? v->columnCount() : 0;
}
void ListCtrl::SetColumnWidth(int column, int width) {
  ReportView* v = view_of(*this);
  if (!v || column < 0 || column >= v->columnCount()) return;
  v->setColumnHidden(column, width <= 0);
  if (width > 0) v->setColumnWidth(column, width);
}
int ListCtrl::GetColumnWidth(int column) const {
  ReportView* v = view_of(*this);
  if (!v || column < 0 || column >= v->columnCount() || v->isColumnHidden(column)) return 0;
  return v->columnWidth(column);
}

int ListCtrl::GetColumnFormat(int column) const {
  ReportView* v = view_of(*this);
  if (!v || column < 0 || column >= static_cast<int>(v->formats.size())) return -1;
  return v->formats[column];
}
std::u16string ListCtrl::GetColumnHeading(int column) const {
  ReportView* v = view_of(*this);
  if (!v || column < 0 || column >= v->columnCount()) return {};
  return to_u16(v->headerItem()->text(column));
}

void ListCtrl::SetExtendedStyle(uint32_t ex_style) {
  ReportView* v = view_of(*this);
  if (!v) return;
  bool had_checks = v->ex_style & LVS_EX_CHECKBOXES;
  if ((v->ex_style ^ ex_style) & LVS_EX_GRIDLINES) v->viewport()->update();
  v->ex_style = ex_style;
  bool checks = ex_style & LVS_EX_CHECKBOXES;
  if (checks != had_checks) {
    ++v->quiet;
    for (int r = 0; r < v->topLevelItemCount(); ++r) {
      QTreeWidgetItem* it = v->topLevelItem(r);
      if (checks) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
      } else {
        it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
        it->setData(0, Qt::CheckStateRole, QVariant());
      }
    }
    --v->quiet;
  }
}
uint32_t ListCtrl::GetExtendedStyle() const {
  ReportView* v = view_of(*this);
  return v ? v->ex_style : 0;
}

int ListCtrl::InsertItem(int index, const std::string& text, int image) {
  return InsertItem(index, cp1252_to_utf16(text), image);
}
int ListCtrl::InsertItem(int index, const std::u16string& text, int image) {
  ReportView* v = view_of(*this);
  if (!v || v->columnCount() == 0) return -1;
  int n = v->topLevelItemCount();
  if (index < 0 || index > n) index = n;
  ++v->quiet;
  auto* it = new QTreeWidgetItem();
  it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (v->ex_style & LVS_EX_CHECKBOXES) {
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, Qt::Unchecked);
  }
  it->setText(0, to_q(text));
  for (int c = 0; c < v->columnCount(); ++c) it->setTextAlignment(c, v->align(c));
  v->insertTopLevelItem(index, it);
  --v->quiet;
  if (image >= 0) SetItemImage(index, 0, image);
  return index;
}
bool ListCtrl::SetItemText(int item, int sub_item, const std::string& text) {
  return SetItemText(item, sub_item, cp1252_to_utf16(text));
}
bool ListCtrl::SetItemText(int item, int sub_item, const std::u16string& text) {
  QTreeWidgetItem* it = row_of(*this, item);
  ReportView* v = view_of(*this);
  if (!it || sub_item < 0 || sub_item >= v->columnCount()) return false;
  ++v->quiet;
  it->setText(sub_item, to_q(text));
  --v->quiet;
  return true;
}
std::u16string ListCtrl::GetItemTextW(int item, int sub_item) const {
  QTreeWidgetItem* it = row_of(*this, item);
  if (!it || sub_item < 0 || sub_item >= view_of(*this)->columnCount()) return {};
  return to_u16(it->text(sub_item));
}
std::string ListCtrl::GetItemText(int item, int sub_item) const {
  return utf16_to_cp1252(GetItemTextW(item, sub_item));
}
bool ListCtrl::DeleteItem(int item) {
  ReportView* v = view_of(*this);
  QTreeWidgetItem* it = row_of(*this, item);
  if (!it) return false;
  ++v->quiet;
  delete v->takeTopLevelItem(item);
  if (v->selection_mark >= v->topLevelItemCount()) v->selection_mark = -1;
  --v->quiet;
  return true;
}
void ListCtrl::DeleteAllItems() {
  ReportView* v = view_of(*this);
  if (!v) return;
  ++v->quiet;
  v->clear();
  v->selection_mark = -1;
  --v->quiet;
}
int ListCtrl::GetItemCount() const {
  ReportView* v = view_of(*this);
  return v ? v->topLevelItemCount() : 0;
}

bool ListCtrl::SetItemData(int item, int64_t data) {
  QTreeWidgetItem* it = row_of(*this, item);
  if (!it) return false;
  ReportView* v = view_of(*this);
  ++v->quiet;
  it->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
  --v->quiet;
  return true;
}
int64_t ListCtrl::GetItemData(int item) const {
  QTreeWidgetItem* it = row_of(*this, item);
  return it ? it->data(0, kDataRole).toLongLong() : 0;
}

bool ListCtrl::SetItemState(int item, uint32_t state, uint32_t mask) {
  ReportView* v = view_of(*this);
  if (!v) return false;
  // Item -1 applies the change to every row, as the list view does.
  int first = item, last = item;
  if (item == -1) {
    first = 0;
    last = v->topLevelItemCount() - 1;
  } else if (!row_of(*this, item)) {
    return false;
  }
  ++v->quiet;
  for (int r = first; r <= last; ++r) {
    QTreeWidgetItem* it = v->topLevelItem(r);
    if (mask & LVIS_SELECTED) it->setSelected(state & LVIS_SELECTED);
    if (mask & LVIS_FOCUSED) {
      if (state & LVIS_FOCUSED) v->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
      else if (v->currentItem() == it) v->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    }
  }
  --v->quiet;
  return true;
}
uint32_t ListCtrl::GetItemState(int item, uint32_t mask) const {
  ReportView* v = view_of(*this);
  return v ? v->state_of(item) & mask : 0;
}
int ListCtrl::GetSelectedCount() const {
  ReportView* v = view_of(*this);
  return v ? static_cast<int>(v->selectedItems().size()) : 0;
}
int ListCtrl::GetNextSelectedItem(int after) const {
  ReportView* v = view_of(*this);
  if (!v) return -1;
  for (int r = std::max(after + 1, 0); r < v->topLevelItemCount(); ++r)
    if (v->topLevelItem(r)->isSelected()) return r;
  return -1;
}
int ListCtrl::GetSelectionMark() const {
  ReportView* v = view_of(*this);
  return v ? v->selection_mark : -1;
}
void ListCtrl::SetSelectionMark(int item) {
  if (ReportView* v = view_of(*this)) v->selection_mark = item;
}
void ListCtrl::EnsureVisible(int item) {
  if (QTreeWidgetItem* it = row_of(*this, item)) view_of(*this)->scrollToItem(it);
}

void ListCtrl::SetCheck(int item, bool on) {
  QTreeWidgetItem* it = row_of(*this, item);
  ReportView* v = view_of(*this);
  if (!it || !(v->ex_style & LVS_EX_CHECKBOXES)) return;
  ++v->quiet;
  it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  --v->quiet;
}
bool ListCtrl::GetCheck(int item) const {
  QTreeWidgetItem* it = row_of(*this, item);
  return it && (view_of(*this)->ex_style & LVS_EX_CHECKBOXES) && it->checkState(0) == Qt::Checked;
}

void ListCtrl::SetRowColours(int item, Colour text, Colour back) {
  QTreeWidgetItem* it = row_of(*this, item);
  if (!it) return;
  ReportView* v = view_of(*this);
  ++v->quiet;
  for (int c = 0; c < v->columnCount(); ++c) {
    if (it->data(c, kCellColourRole).toBool()) continue;
    it->setForeground(c, qc(text));
    it->setBackground(c, qc(back));
  }
  --v->quiet;
}
void ListCtrl::SetCellColours(int item, int sub_item, Colour text, Colour back) {
  QTreeWidgetItem* it = row_of(*this, item);
  ReportView* v = view_of(*this);
  if (!it || sub_item < 0 || sub_item >= v->columnCount()) return;
  ++v->quiet;
  it->setData(sub_item, kCellColourRole, true);
  it->setForeground(sub_item, qc(text));
  it->setBackground(sub_item, qc(back));
  --v->quiet;
}
void ListCtrl::ClearColours(int item) {
  QTreeWidgetItem* it = row_of(*this, item);
  if (!it) return;
  ReportView* v = view_of(*this);
  ++v->quiet;
  for (int c = 0; c < v->columnCount(); ++c) {
    it->setData(c, kCellColourRole, QVariant());
    it->setData(c, Qt::ForegroundRole, QVariant());
    it->setData(c, Qt::BackgroundRole, QVariant());
  }
  --v->quiet;
}

void ListCtrl::SetImageList(const ImageList& images) {
  ReportView* v = view_of(*this);
  if (!v) return;
  v->icons.clear();
  for (const QPixmap& p : images.impl().images) v->icons.emplace_back(p);
  Size s = images.GetImageSize();
  if (s.cx > 0) v->setIconSize(QSize(s.cx, s.cy));
}
void ListCtrl::SetItemImage(int item, int sub_item, int image) {
  QTreeWidgetItem* it = row_of(*this, item);
  ReportView* v = view_of(*this);
  if (!it || sub_item < 0 || sub_item >= v->columnCount()) return;
  ++v->quiet;
  if (image >= 0 && image < static_cast<int>(v->icons.size())) it->setIcon(sub_item, v->icons[image]);
  else it->setIcon(sub_item, QIcon());
  it->setData(sub_item, kImageRole, image >= 0 ? QVariant(image) : QVariant());
  --v->quiet;
}
int ListCtrl::GetItemImage(int item, int sub_item) const {
  QTreeWidgetItem* it = row_of(*this, item);
  if (!it || sub_item < 0 || sub_item >= view_of(*this)->columnCount()) return -1;
  QVariant v = it->data(sub_item, kImageRole);
  return v.isValid() ? v.toInt() : -1;
}

void ListCtrl::SetSortArrow(int column, bool ascending) {
  ReportView* v = view_of(*this);
  if (!v) return;
  QHeaderView* h = v->header();
  QSignalBlocker block(h);
  if (column < 0) {
    h->setSortIndicatorShown(false);
    return;
  }
  h->setSortIndicatorShown(true);
  h->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}
void ListCtrl::SetHeaderClickable(bool on) {
  if (ReportView* v = view_of(*this)) v->header()->setSectionsClickable(on);
}
bool ListCtrl::IsHeaderClickable() const {
  ReportView* v = view_of(*this);
  return v && v->header()->sectionsClickable();
}
bool ListCtrl::HasHeader() const {
  ReportView* v = view_of(*this);
  return v && !v->isHeaderHidden();
}
void ListCtrl::SetHeaderSortMark(int column, int mark) {
  ReportView* v = view_of(*this);
  if (!v || column < 0 || column >= v->columnCount()) return;
  std::vector<int> marks = v->sort_marks();
  marks[column] = mark;
  v->set_sort_marks(marks);
}
int ListCtrl::GetHeaderSortMark(int column) const {
  ReportView* v = view_of(*this);
  if (!v || column < 0 || column >= v->columnCount()) return kSortMarkNone;
  return v->headerItem()->data(column, kSortMarkRole).toInt();
}
void ListCtrl::SetSpaceKeyIgnored(bool on) {
  if (ReportView* v = view_of(*this)) v->ignore_space = on;
}
bool ListCtrl::OnDrawCell(int, int, bool, Colour&, Colour&) { return false; }

int ListCtrl::HitTest(Point p, int* sub_item) const {
  ReportView* v = view_of(*this);
  if (sub_item) *sub_item = -1;
  if (!v) return -1;
  QPoint vp = v->viewport()->mapFrom(v, QPoint(p.x, p.y));
  QModelIndex idx = v->indexAt(vp);
  if (!idx.isValid()) return -1;
  if (sub_item) *sub_item = idx.column();
  return idx.row();
}


}  // namespace platform::ui
