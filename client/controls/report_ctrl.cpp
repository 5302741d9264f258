#include "client/controls/report_ctrl.h"

#include <algorithm>
#include <utility>

#include "client/controls/report_compare.h"
#include "client/controls/report_layout.h"
#include "platform/base/codepage.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace pui = platform::ui;
using pui::Colour;

namespace {

// List view styles the control takes away or always has.
constexpr uint32_t kLvsTypeMask = 0x3;
constexpr uint32_t kLvsReport = 0x1;
constexpr uint32_t kLvsEditLabels = 0x200;
constexpr uint32_t kLvsNoScroll = 0x2000;

uint32_t corrected_style(uint32_t style) {
  return (style & ~(kLvsEditLabels | kLvsNoScroll | kLvsTypeMask)) | kLvsReport |
         pui::LVS_SHOWSELALWAYS;
}

std::u16string wide(const char16_t* t) { return t ? std::u16string(t) : std::u16string(); }
std::u16string wide(const char* t) { return platform::cp1252_to_utf16(t ? t : ""); }

int layout_format(int32_t alignment) {
  if (alignment == kLayoutCentre) return pui::LVCFMT_CENTER;
  if (alignment == kLayoutRight) return pui::LVCFMT_RIGHT;
  return pui::LVCFMT_LEFT;
}

// What travels with a row when the rows are put in a new order.
struct row_snapshot {
  std::vector<std::u16string> texts;
  std::vector<int> images;
  uint32_t state = 0;
  bool checked = false;
  std::unique_ptr<CReportCtrl::row_record> record;
};

// In place, the pivot in the middle, the left part recursively and the
// right part by iteration; descending turns the tests round, not the
// comparison. Not stable.
template <class Compare>
void quick_sort(std::vector<int>& rows, int lo, int hi, bool ascending, const Compare& cmp) {
  while (lo < hi) {
    const int pivot = rows[(lo + hi) / 2];
    int i = lo, j = hi;
    while (i <= j) {
      if (ascending) {
        while (i < hi && cmp(rows[i], pivot) < 0) ++i;
        while (j > lo && cmp(rows[j], pivot) > 0) --j;
      } else {
        while (i < hi && cmp(rows[i], pivot) > 0) ++i;
        while (j > lo && cmp(rows[j], pivot) < 0) --j;
      }
      if (i <= j) {
        std::swap(rows[i], rows[j]);
        ++i;
        --j;
      }
    }
    if (lo < j) quick_sort(rows, lo, j, ascending, cmp);
    lo = i;
  }
}

}  // namespace

void CReportCtrl::CReportHeaderCtrl::Clear() {
  sort_columns.clear();
  sort_column_set.clear();
  ascending = true;
}

CReportCtrl::CReportCtrl(report_form form)
    : form_(form),
      highlight_(pui::GetSysColor(pui::COLOR_HIGHLIGHT)),
      highlight_text_(pui::GetSysColor(pui::COLOR_HIGHLIGHTTEXT)),
      window_text_(pui::GetSysColor(pui::COLOR_WINDOWTEXT)),
      window_(pui::GetSysColor(pui::COLOR_WINDOW)) {}

CReportCtrl::~CReportCtrl() = default;

bool CReportCtrl::Create(pui::Wnd* parent, int32_t id, std::optional<pui::Rect> r, uint32_t style) {
  const pui::Rect where = r ? *r : parent ? parent->GetClientRect() : pui::Rect{};
  if (!ListCtrl::Create(parent, id, where, corrected_style(style))) return false;
  SetExtendedStyle(GetExtendedStyle() | pui::LVS_EX_FULLROWSELECT | pui::LVS_EX_SUBITEMIMAGES);
  SetSpaceKeyIgnored(true);
  return true;
}

void CReportCtrl::PreSubclassWindow() {
  const uint32_t style = GetStyle();
  ModifyStyle(style, corrected_style(style));
  SetExtendedStyle(pui::LVS_EX_FULLROWSELECT | pui::LVS_EX_SUBITEMIMAGES);
  SetSpaceKeyIgnored(true);
  // Rows the list had already get their records.
  rows_.clear();
  for (int r = 0; r < GetItemCount(); ++r) {
    auto rec = std::make_unique<row_record>();
    rec->user_data = static_cast<uint64_t>(ListCtrl::GetItemData(r));
    rec->text_colours.assign(GetColumnCount(), window_text_);
    rec->back_colours.assign(GetColumnCount(), window_);
    rec->cell_fonts.assign(GetColumnCount(), -1);
    rows_.push_back(std::move(rec));
  }
}

const CReportCtrl::row_record* CReportCtrl::record(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row].get() : nullptr;
}

int CReportCtrl::InsertColumn(int index, const std::u16string& heading, int format, int width) {
  const int at = ListCtrl::InsertColumn(index, heading, format, width);
  if (at < 0) return -1;
  for (auto& rec : rows_) {
    rec->text_colours.insert(rec->text_colours.begin() + at, window_text_);
    rec->back_colours.insert(rec->back_colours.begin() + at, window_);
    rec->cell_fonts.insert(rec->cell_fonts.begin() + at, -1);
  }
  return at;
}

bool CReportCtrl::DeleteColumn(int index) {
  if (!ListCtrl::DeleteColumn(index)) return false;
  for (auto& rec : rows_) {
    rec->text_colours.erase(rec->text_colours.begin() + index);
    rec->back_colours.erase(rec->back_colours.begin() + index);
    rec->cell_fonts.erase(rec->cell_fonts.begin() + index);
  }
  return true;
}

bool CReportCtrl::SetColumnHeader(const std::u16string& layout) {
  // A text without a single column would only wipe the rows the user sees.
  const std::vector<report_column> columns = parse_report_layout(layout);
  if (columns.empty()) return false;
  DeleteAllItems();
  while (GetColumnCount() > 0) DeleteColumn(0);
  header_.sort_columns.clear();
  header_.sort_column_set.clear();
  bool added = false;
  for (const report_column& c : columns)
    if (InsertColumn(GetColumnCount(), c.caption, layout_format(c.alignment), c.width) >= 0)
      added = true;
  return added;
}

int CReportCtrl::InsertRow(int index, const std::u16string& first) {
  header_.Clear();
  const int row = ListCtrl::InsertItem(index, first);
  if (row < 0) return -1;
  auto rec = std::make_unique<row_record>();
  rec->user_data = static_cast<uint64_t>(ListCtrl::GetItemData(row));
  rec->text_colours.assign(GetColumnCount(), window_text_);
  rec->back_colours.assign(GetColumnCount(), window_);
  rec->cell_fonts.assign(GetColumnCount(), -1);
  rows_.insert(rows_.begin() + row, std::move(rec));
  if (form_ == report_form::kStandard) PaintStripe(row);
  return row;
}

// The C-text forms: the further texts up to a null one or the last column.
template <class Char>
int CReportCtrl::InsertTexts(int index, const Char* first,
                             std::initializer_list<const Char*> further) {
  const int row = InsertRow(index, wide(first));
  if (row < 0) return -1;
  int column = 1;
  for (const Char* text : further) {
    if (!text || column >= GetColumnCount()) break;
    ListCtrl::SetItemText(row, column++, wide(text));
  }
  return row;
}

int CReportCtrl::InsertItem(int index, const char16_t* first,
                            std::initializer_list<const char16_t*> further) {
  return InsertTexts(index, first, further);
}

int CReportCtrl::InsertItem(int index, const char* first,
                            std::initializer_list<const char*> further) {
  return InsertTexts(index, first, further);
}

int CReportCtrl::InsertItem(int index, const std::u16string& first,
                            const std::vector<std::u16string>& further) {
  const int row = InsertRow(index, first);
  if (row < 0) return -1;
  for (int column = 1; column < GetColumnCount() && column - 1 < static_cast<int>(further.size());
       ++column)
    ListCtrl::SetItemText(row, column, further[column - 1]);
  return row;
}

int CReportCtrl::InsertItem(int index, const std::string& first,
                            const std::vector<std::string>& further) {
  std::vector<std::u16string> wide;
  for (const std::string& t : further) wide.push_back(platform::cp1252_to_utf16(t));
  return InsertItem(index, platform::cp1252_to_utf16(first), wide);
}

bool CReportCtrl::SetItemText(int row, int column, const std::u16string& text) {
  header_.Clear();
  return ListCtrl::SetItemText(row, column, text);
}

bool CReportCtrl::SetItemText(int row, int column, const std::string& text) {
  return SetItemText(row, column, platform::cp1252_to_utf16(text));
}

std::u16string CReportCtrl::GetHeaderText(int column) const { return GetColumnHeading(column); }

void CReportCtrl::SetItemTextColor(int row, Colour colour) {
  const bool one = record(row) != nullptr;
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
    if (!one || r == row)
      std::fill(rows_[r]->text_colours.begin(), rows_[r]->text_colours.end(), colour);
  Repaint();
}

void CReportCtrl::UncheckOthers(int row) {
  if (check_box_mode_ != kReportCheckOne) return;
  for (int r = 0; r < GetItemCount(); ++r)
    if (r != row && GetCheck(r)) SetCheck(r, false);
}

bool CReportCtrl::DeleteItem(int row) {
  if (!record(row)) return false;
  rows_.erase(rows_.begin() + row);
  return ListCtrl::DeleteItem(row);
}

int CReportCtrl::DeleteAllItems() {
  const int count = GetItemCount();
  rows_.clear();
  ListCtrl::DeleteAllItems();
  stripe_toggle_ = 0;
  return count;
}

bool CReportCtrl::SetItemData(int row, uint64_t value) {
  if (!record(row)) return false;
  rows_[row]->user_data = value;
  return ListCtrl::SetItemData(row, static_cast<int64_t>(value));
}

uint64_t CReportCtrl::GetItemData(int row) const {
  const row_record* rec = record(row);
  return rec ? rec->user_data : 0;
}

uint64_t CReportCtrl::GetSelectedItemData() const { return GetItemData(GetNextSelectedItem(-1)); }

int CReportCtrl::GetSelectedItems(std::vector<int>& rows) const {
  int n = 0;
  for (int r = GetNextSelectedItem(-1); r >= 0; r = GetNextSelectedItem(r), ++n) rows.push_back(r);
  return n;
}

void CReportCtrl::RefreshSelection() {
  selection_.clear();
  GetSelectedItems(selection_);
}

void CReportCtrl::SelectItem(int row) {
  if (!record(row)) return;
  SetSelectionMark(row);
  SetItemState(row, pui::LVIS_SELECTED | pui::LVIS_FOCUSED, pui::LVIS_SELECTED | pui::LVIS_FOCUSED);
  EnsureVisible(row);
}

int CReportCtrl::SelectItemByData(uint64_t value) {
  int last = -1;
  for (int r = 0; r < GetItemCount(); ++r)
    if (GetItemData(r) == value) {
      SelectItem(r);
      last = r;
    }
  return last;
}

void CReportCtrl::UnselectAll() {
  for (int r = GetNextSelectedItem(-1); r >= 0; r = GetNextSelectedItem(r))
    SetItemState(r, 0, pui::LVIS_SELECTED | pui::LVIS_FOCUSED);
  SetSelectionMark(-1);
}

void CReportCtrl::SetItemBkColor(int row, int column, std::optional<Colour> colour, bool redraw) {
  const Colour c = colour ? *colour : window_;
  const bool row_ok = record(row) != nullptr;
  const bool column_ok = column >= 0 && column < GetColumnCount();
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    if (row_ok && r != row) continue;
    for (int col = 0; col < GetColumnCount(); ++col)
      if (!column_ok || col == column) rows_[r]->back_colours[col] = c;
  }
  if (redraw) Repaint();
}

std::string CReportCtrl::GetItemTextA(int row, int column) const {
  return platform::utf16_to_cp1252(GetItemTextW(row, column));
}

std::u16string CReportCtrl::GetItemTextW(int row, int column) const {
  return ListCtrl::GetItemTextW(row, column);
}

bool CReportCtrl::DisableHeaderSort() {
  if (!HasHeader()) return false;
  SetHeaderClickable(false);
  header_.Clear();
  Repaint();
  return true;
}

std::unique_ptr<CTCImageList> CReportCtrl::SetImageListFromBitmap(int32_t bitmap_id) {
  auto fresh = std::make_unique<CTCImageList>();
  fresh->CreateFromBitmap(bitmap_id);
  SetImageList(*fresh);
  std::swap(fresh, images_);
  return fresh;
}

void CReportCtrl::PaintStripe(int row) {
  row_record& rec = *rows_[row];
  std::fill(rec.back_colours.begin(), rec.back_colours.end(), stripes_[stripe_toggle_]);
  stripe_toggle_ ^= 1;
}

void CReportCtrl::Repaint() {
  Invalidate();
  UpdateWindow();
}

bool CReportCtrl::OnDrawCell(int item, int sub_item, bool selected, Colour& text, Colour& back) {
  const row_record* rec = record(item);
  if (!rec || sub_item < 0 || sub_item >= static_cast<int>(rec->back_colours.size())) return false;
  if (selected) {
    if (form_ == report_form::kOlder) return false;  // the layer's selection colours
    text = highlight_text_;
    back = highlight_;
    return true;
  }
  text = rec->text_colours[sub_item];
  back = rec->back_colours[sub_item];
  return true;
}

bool CReportCtrl::OnChildNotify(pui::Notify& n) {
  if (n.code == pui::LVN_COLUMNCLICK) {
    OnColumnClick(n.sub_item, n.value & pui::MK_CONTROL);
    return true;  // the parent does not see header clicks
  }
  if (n.code == pui::LVN_ITEMCHANGED && (n.changed & pui::LVIS_CHECKED)) OnCheckChanged(n.item);
  return false;
}

void CReportCtrl::OnColumnClick(int column, bool ctrl) {
  std::vector<int>& cols = header_.sort_columns;
  if (form_ == report_form::kOlder) {
    const bool same = cols.size() == 1 && cols[0] == column;
    SortByColumn(column, same ? !header_.ascending : true);
    return;
  }
  if (ctrl) {
    if (!header_.sort_column_set.count(column)) cols.push_back(column);
    SortByColumn(-1, true);
  } else if (cols.empty()) {
    SortByColumn(column, header_.ascending);
  } else if (cols.size() == 1 && cols[0] == column) {
    SortByColumn(column, !header_.ascending);
  } else {
    SortByColumn(column, true);
  }
}

void CReportCtrl::OnCheckChanged(int row) {
  if (!record(row)) return;
  if (GetCheck(row)) UncheckOthers(row);
  for (int r = GetNextSelectedItem(-1); r >= 0; r = GetNextSelectedItem(r))
    SetItemState(r, 0, pui::LVIS_SELECTED);
  SetItemState(row, pui::LVIS_SELECTED | pui::LVIS_FOCUSED, pui::LVIS_SELECTED | pui::LVIS_FOCUSED);
  if (pui::Wnd* parent = GetParent())
    parent->SendMessage(WM_REPORT_CHECKCHANGED, static_cast<uint64_t>(row), WM_LBUTTONDOWN);
}

void CReportCtrl::UpdateSortMarks() {
  const int mark = header_.ascending ? pui::kSortMarkUp : pui::kSortMarkDown;
  for (int c = 0; c < GetColumnCount(); ++c)
    SetHeaderSortMark(c, header_.sort_column_set.count(c) ? mark : pui::kSortMarkNone);
}

void CReportCtrl::SortByColumn(int column, bool ascending) {
  if (!HasHeader() || !IsHeaderClickable()) return;
  if (column >= 0) header_.sort_columns = {column};
  header_.sort_column_set = std::set<int>(header_.sort_columns.begin(), header_.sort_columns.end());
  header_.ascending = ascending;
  if (form_ == report_form::kStandard) UpdateSortMarks();

  std::vector<int> order(GetItemCount());
  for (int i = 0; i < static_cast<int>(order.size()); ++i) order[i] = i;
  const std::vector<int> columns = header_.sort_columns;
  auto cmp = [this, &columns](int a, int b) {
    for (int c : columns)
      if (int r = compare_report_cells(GetItemTextW(a, c), GetItemTextW(b, c))) return r;
    return 0;
  };
  if (!order.empty()) quick_sort(order, 0, static_cast<int>(order.size()) - 1, ascending, cmp);
  RewriteRows(order);
  if (pui::Wnd* parent = GetParent())
    parent->SendMessage(WM_REPORT_SORTED, static_cast<uint64_t>(static_cast<int64_t>(column)),
                        ascending ? 1 : 0);
}

void CReportCtrl::RewriteRows(const std::vector<int>& order) {
  const int columns = GetColumnCount();
  std::vector<row_snapshot> rows(order.size());
  for (int r = 0; r < static_cast<int>(order.size()); ++r) {
    row_snapshot& s = rows[r];
    s.state = GetItemState(r, pui::LVIS_SELECTED | pui::LVIS_FOCUSED);
    s.checked = GetCheck(r);
    s.record = std::move(rows_[r]);
    for (int c = 0; c < columns; ++c) {
      s.texts.push_back(ListCtrl::GetItemTextW(r, c));
      s.images.push_back(GetItemImage(r, c));
    }
  }
  SetRedraw(false);
  for (int t = 0; t < static_cast<int>(order.size()); ++t) {
    row_snapshot& s = rows[order[t]];
    for (int c = 0; c < columns; ++c) {
      ListCtrl::SetItemText(t, c, s.texts[c]);
      SetItemImage(t, c, s.images[c]);
    }
    SetItemState(t, s.state, pui::LVIS_SELECTED | pui::LVIS_FOCUSED);
    SetCheck(t, s.checked);
    ListCtrl::SetItemData(t, static_cast<int64_t>(s.record->user_data));
    rows_[t] = std::move(s.record);
  }
  stripe_toggle_ = 0;
  if (form_ == report_form::kStandard)
    for (int t = 0; t < static_cast<int>(rows_.size()); ++t) PaintStripe(t);
  SetRedraw(true);
  Repaint();
}

}  // namespace velmo
