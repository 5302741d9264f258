// ListCtrl: a list view in report mode (rows of cells under a header), as
// the report lists of the programs use it: columns with widths and
// alignment, rows with item data, selection and focus, check boxes, header
// clicks and a sort arrow, per-row and per-cell text and background colours,
// small images from an image list.
//
// Notifications to the parent: NM_CLICK, NM_DBLCLK, NM_RCLICK (item and
// sub_item under the mouse, -1 off the rows), LVN_COLUMNCLICK (sub_item =
// column, value = MK_CONTROL when Ctrl was held), LVN_ITEMCHANGED (item;
// value = new state bits, changed = LVIS_CHECKED for a check box, else
// LVIS_SELECTED | LVIS_FOCUSED) when the user changes a row's selection or
// check. A class derived from ListCtrl that subclasses the list sees them
// first (OnChildNotify) and may paint the cells itself (OnDrawCell). The
// list never sorts itself; programs sort and show the marks. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/types.h"
#include "platform/ui/wnd.h"

namespace platform::ui {

class ImageList;

inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;

inline constexpr uint32_t LVIS_FOCUSED = 0x1;
inline constexpr uint32_t LVIS_SELECTED = 0x2;
inline constexpr uint32_t LVIS_CHECKED = 0x2000;  // state bit reported by LVN_ITEMCHANGED

inline constexpr uint32_t LVS_EX_GRIDLINES = 0x1;
inline constexpr uint32_t LVS_EX_CHECKBOXES = 0x4;
inline constexpr uint32_t LVS_EX_FULLROWSELECT = 0x20;
inline constexpr uint32_t LVS_EX_SUBITEMIMAGES = 0x2;

// Header sort marks.
inline constexpr int kSortMarkNone = 0;
inline constexpr int kSortMarkUp = 1;    // ascending
inline constexpr int kSortMarkDown = 2;  // descending

class ListCtrl : public Wnd {
 public:
  // A list view of this object's own, a child of `parent` at `r`, with the
  // style bits of a template's list view; false when it has a window.
  bool Create(Wnd* parent, int32_t id, const Rect& r, uint32_t style = 0);

  int InsertColumn(int index, const std::u16string& heading, int format = LVCFMT_LEFT, int width = 80);
  int InsertColumn(int index, const std::string& heading, int format = LVCFMT_LEFT, int width = 80);
  bool DeleteColumn(int index);
  int GetColumnCount() const;
  // Width 0 hides a column (the programs keep key columns that way).
  void SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  int GetColumnFormat(int column) const;  // LVCFMT_; -1 for a bad column
  std::u16string GetColumnHeading(int column) const;

  void SetExtendedStyle(uint32_t ex_style);
  uint32_t GetExtendedStyle() const;

  int InsertItem(int index, const std::u16string& text, int image = -1);
  int InsertItem(int index, const std::string& text, int image = -1);
  bool SetItemText(int item, int sub_item, const std::u16string& text);
  bool SetItemText(int item, int sub_item, const std::string& text);
  std::u16string GetItemTextW(int item, int sub_item) const;
  std::string GetItemText(int item, int sub_item) const;
  bool DeleteItem(int item);
  void DeleteAllItems();
  int GetItemCount() const;

  bool SetItemData(int item, int64_t data);
  int64_t GetItemData(int item) const;  // 0 for a bad index

  // Selection and focus (LVIS_ bits); no notification.
  bool SetItemState(int item, uint32_t state, uint32_t mask);
  uint32_t GetItemState(int item, uint32_t mask) const;
  int GetSelectedCount() const;
  // The next selected row after `after` (-1 = from the top), or -1.
  int GetNextSelectedItem(int after) const;
  int GetSelectionMark() const;
  void SetSelectionMark(int item);
  void EnsureVisible(int item);

  void SetCheck(int item, bool on);
  bool GetCheck(int item) const;

  // Colours: a cell's own colours win over its row's.
  void SetRowColours(int item, Colour text, Colour back);
  void SetCellColours(int item, int sub_item, Colour text, Colour back);
  void ClearColours(int item);

  void SetImageList(const ImageList& images);
  void SetItemImage(int item, int sub_item, int image);  // -1 removes it
  int GetItemImage(int item, int sub_item) const;        // -1 for none

  // Header: the sort arrow on one column (-1 removes it), and whether
  // clicking the header notifies.
  void SetSortArrow(int column, bool ascending);
  void SetHeaderClickable(bool on);
  bool IsHeaderClickable() const;
  bool HasHeader() const;  // false under LVS_NOCOLUMNHEADER
  // A mark of its own on each header item (kSortMark...), any number of them.
  void SetHeaderSortMark(int column, int mark);
  int GetHeaderSortMark(int column) const;

  // The Space key does nothing in the list (it would toggle a check box).
  void SetSpaceKeyIgnored(bool on);

  // Custom cell painting: asked for each cell as it is painted; true paints
  // the cell in `text` and `back`, the selection included (the layer's
  // selection colours are not used then); false, the default, paints it as
  // the list would. Called by the layer while painting.
  virtual bool OnDrawCell(int item, int sub_item, bool selected, Colour& text, Colour& back);

  // The row and column at a client point (-1 when none).
  int HitTest(Point p, int* sub_item = nullptr) const;
};

}  // namespace platform::ui
