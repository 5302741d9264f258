// CReportCtrl: the list that shows tabular results in every program: a
// list view always in report view, its columns from one layout text
// (report_layout.h), a row record behind every row (the caller's value and
// a text and background colour per cell), rows striped white and light grey,
// and sorting by a click on a column header, each pair of cells compared as
// report_compare.h says. Ctrl+click adds a column to a multi-column sort.
// After every sort the parent gets WM_REPORT_SORTED (the column, or -1 for
// a multi-column sort; 1 ascending, 0 descending).
//
// The older form of the field viewer and the data console, chosen at
// construction: no stripes (cells keep the window colour unless coloured),
// the selection painted in the layer's own colours, a single sort column
// (a click on it reverses, on another sorts ascending; Ctrl is not looked
// at) and no sort marks in the header.
//
// A dialog binds it to a list view of its template (DDX_Control) or makes
// one with Create. Rows change only through this class's calls, which keep
// the records in step with the rows; the records are owned here, and the
// list view's own item data mirrors each row's value. Check
// boxes: a click that changes one selects that row alone and sends
// WM_REPORT_CHECKCHANGED (row, WM_LBUTTONDOWN); Space never toggles one.
// In single-check mode a row checked by the user unchecks every other row
// before the parent hears of it.
// UI thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/controls/tc_image_list.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/types.h"

namespace velmo {

inline constexpr uint32_t WM_REPORT_CHECKCHANGED = platform::ui::WM_APP + 10000;
inline constexpr uint32_t WM_REPORT_SORTED = platform::ui::WM_APP + 10001;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x201;

// Inserting at this index appends.
inline constexpr int kReportAppend = 0x7FFFFFFF;

// Check-box modes: several rows may be checked, or only one.
inline constexpr int kReportCheckSeveral = 1;
inline constexpr int kReportCheckOne = 2;

enum class report_form {
  kStandard,  // stripes, own selection colours, multi-column sort, marks
  kOlder,     // the field viewer's and the data console's form
};

class CReportCtrl : public platform::ui::ListCtrl {
 public:
  // The sort state: the columns of the last sort, primary key first.
  class CReportHeaderCtrl {
   public:
    virtual ~CReportHeaderCtrl() = default;
    void Clear();
    bool ascending = true;
    std::vector<int> sort_columns;
    std::set<int> sort_column_set;
  };

  // The row record: the caller's value and one entry per column.
  struct row_record {
    uint64_t user_data = 0;
    std::vector<platform::ui::Colour> text_colours;
    std::vector<platform::ui::Colour> back_colours;
    std::vector<int32_t> cell_fonts;  // -1: the list's own font
  };

  explicit CReportCtrl(report_form form = report_form::kStandard);
  ~CReportCtrl() override;

  // A list of its own in `parent` (its whole client area without a
  // rectangle), the style corrected to a report list.
  virtual bool Create(platform::ui::Wnd* parent, int32_t id,
                      std::optional<platform::ui::Rect> r = std::nullopt, uint32_t style = 0);

  // Deletes every row and column, then adds the layout's columns; true when
  // at least one was added. The sort direction is kept.
  bool SetColumnHeader(const std::u16string& layout);

  // A column inserted or deleted adds or removes its entry in every record.
  int InsertColumn(int index, const std::u16string& heading, int format = platform::ui::LVCFMT_LEFT,
                   int width = 80);
  bool DeleteColumn(int index);

  // A row with its first text and the texts of the next columns. The C-text
  // forms read up to a null pointer or the last column; the string forms
  // one text per further column. The row index, or -1.
  int InsertItem(int index, const char16_t* first,
                 std::initializer_list<const char16_t*> further = {});
  int InsertItem(int index, const char* first_cp1252,
                 std::initializer_list<const char*> further = {});
  int InsertItem(int index, const std::u16string& first,
                 const std::vector<std::u16string>& further);
  int InsertItem(int index, const std::string& first_cp1252,
                 const std::vector<std::string>& further);
  // A row with only its first cell: clears the sort state, attaches the
  // record and paints the next stripe.
  int InsertRow(int index, const std::u16string& first);

  // Clears the sort state, then sets the cell.
  bool SetItemText(int row, int column, const std::u16string& text);
  bool SetItemText(int row, int column, const std::string& text_cp1252);
  // The column's caption; empty for a column the list lacks.
  std::u16string GetHeaderText(int column) const;
  // The text colour of every cell of the row, or of every row when the row
  // is out of range; repaints.
  void SetItemTextColor(int row, platform::ui::Colour colour);
  bool DeleteItem(int row);
  // The number of rows there were; the stripes start again from white.
  int DeleteAllItems();

  // The caller's value of a row; false (0) for a row without a record.
  bool SetItemData(int row, uint64_t value);
  uint64_t GetItemData(int row) const;
  uint64_t GetSelectedItemData() const;  // of the first selected row; 0 for none
  // Appends the selected rows in ascending order; their number.
  int GetSelectedItems(std::vector<int>& rows) const;
  void RefreshSelection();
  const std::vector<int>& selection_cache() const { return selection_; }
  void SelectItem(int row);
  // Selects every row whose value is `value`; the last one's index, or -1.
  int SelectItemByData(uint64_t value);
  void UnselectAll();

  // Background colours; nullopt is the window colour. A valid row and an
  // invalid column: the whole row; an invalid row: that column of every
  // row; neither valid: every cell.
  void SetItemBkColor(int row, int column, std::optional<platform::ui::Colour> colour,
                      bool redraw = true);
  std::string GetItemTextA(int row, int column) const;
  std::u16string GetItemTextW(int row, int column) const;

  // kReportCheckSeveral or kReportCheckOne (0: neither); the caller adds
  // the check-box style.
  void set_check_box_mode(int mode) { check_box_mode_ = mode; }
  int check_box_mode() const { return check_box_mode_; }
  // In single-check mode, unchecks every checked row but `row`.
  void UncheckOthers(int row);

  // Header clicks stop sorting; false when the list has no header.
  bool DisableHeaderSort();
  // The rows' small images from a strip bitmap; the list they replace.
  std::unique_ptr<CTCImageList> SetImageListFromBitmap(int32_t bitmap_id);

  // Sorts by `column` (-1: by the columns of the last sort) and tells the
  // parent; nothing when the header does not sort.
  void SortByColumn(int column, bool ascending);

  const CReportHeaderCtrl& sort_state() const { return header_; }
  const row_record* record(int row) const;
  report_form form() const { return form_; }

  bool OnChildNotify(platform::ui::Notify& n) override;
  void PreSubclassWindow() override;
  bool OnDrawCell(int item, int sub_item, bool selected, platform::ui::Colour& text,
                  platform::ui::Colour& back) override;

 private:
  template <class Char>
  int InsertTexts(int index, const Char* first, std::initializer_list<const Char*> further);
  void OnColumnClick(int column, bool ctrl);
  void OnCheckChanged(int row);
  void PaintStripe(int row);
  void UpdateSortMarks();
  void RewriteRows(const std::vector<int>& order);
  void Repaint();

  report_form form_;
  std::vector<int> selection_;
  CReportHeaderCtrl header_;
  int stripe_toggle_ = 0;
  platform::ui::Colour stripes_[2] = {{255, 255, 255}, {240, 240, 240}};
  platform::ui::Colour highlight_;
  platform::ui::Colour highlight_text_;
  platform::ui::Colour window_text_;
  platform::ui::Colour window_;
  std::unique_ptr<CTCImageList> images_;
  std::vector<std::unique_ptr<row_record>> rows_;
  int check_box_mode_ = 0;
};

}  // namespace velmo
