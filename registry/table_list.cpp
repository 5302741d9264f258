#include "registry/table_list.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr ui::Colour kWhite{255, 255, 255};
constexpr ui::Colour kBlack{0, 0, 0};

}  // namespace

void set_table_list_style(CReportCtrl& list) {
  list.DisableHeaderSort();
  list.set_check_box_mode(kReportCheckSeveral);
  list.SetExtendedStyle(list.GetExtendedStyle() | ui::LVS_EX_FULLROWSELECT | ui::LVS_EX_CHECKBOXES |
                        ui::LVS_EX_SUBITEMIMAGES);
}

void reset_table_colours(CReportCtrl& list) {
  list.SetItemBkColor(-1, -1, kWhite);
  list.SetItemTextColor(-1, kBlack);
}

void highlight_table_row(CReportCtrl& list, int row) {
  reset_table_colours(list);
  list.SetItemBkColor(row, -1, kBlack);
  list.SetItemTextColor(row, kWhite);
  list.UnselectAll();  // the list selects one row at a time
  list.SetSelectionMark(row);
  list.SetItemState(row, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                    ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  list.EnsureVisible(row);
}

void check_all_rows(CReportCtrl& list, bool on) {
  for (int row = 0; row < list.GetItemCount(); ++row) {
    list.SetCheck(row, on);
    if (on && list.GetCheck(row)) list.UncheckOthers(row);
  }
}

}  // namespace velmo
