#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/controls/report_ctrl.h"
#include "platform/base/codepage.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/resources.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace pui = platform::ui;
namespace gfx = platform::gfx;
using pui::Colour;

constexpr int32_t IDC_REPORT = 1300;
constexpr int32_t kIcons = 9301;
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kGrey{240, 240, 240};

// A dialog with one list view bound to a CReportCtrl member; it records
// what the list sends it.
class ReportDlg : public pui::Dialog {
 public:
  explicit ReportDlg(report_form form = report_form::kStandard, uint32_t style = 0)
      : pui::Dialog(
            pui::DialogTemplate{u"Elenco",
                                {pui::ctl(pui::ControlKind::ListView, IDC_REPORT, u"", style)
                                     .at(0, 0)
                                     .size(360, 160)}}),
        report(form) {}
  CReportCtrl report;
  std::vector<std::pair<int64_t, int64_t>> sorted;   // WM_REPORT_SORTED
  std::vector<std::pair<int64_t, int64_t>> checked;  // WM_REPORT_CHECKCHANGED
  int column_clicks = 0;                             // must stay 0: the list keeps them

 protected:
  void DoDataExchange(pui::DataExchange& dx) override { pui::DDX_Control(dx, IDC_REPORT, report); }

  VELMO_DECLARE_MESSAGE_MAP()
  int64_t OnSorted(uint64_t w, int64_t l) {
    sorted.emplace_back(static_cast<int64_t>(w), l);
    return 0;
  }
  int64_t OnChecked(uint64_t w, int64_t l) {
    checked.emplace_back(static_cast<int64_t>(w), l);
    return 0;
  }
  void OnColumnClick() { ++column_clicks; }
};

VELMO_BEGIN_MESSAGE_MAP(ReportDlg, Dialog)
on_message(WM_REPORT_SORTED, &ReportDlg::OnSorted),
    on_message(WM_REPORT_CHECKCHANGED, &ReportDlg::OnChecked),
    on_notify(LVN_COLUMNCLICK, IDC_REPORT, &ReportDlg::OnColumnClick),
    VELMO_END_MESSAGE_MAP()

        class ReportCtrlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gfx::Bitmap strip(48, 16, gfx::PixelFormat::kRgb32);
    std::vector<uint8_t> png;
    ASSERT_EQ(gfx::encode_image(strip, "image/png", &png), gfx::Status::kOk);
    pui::resources::add_bitmap(kIcons, png);
  }
  void Open(report_form form = report_form::kStandard, uint32_t style = 0) {
    if (dlg_) dlg_->DestroyWindow();
    dlg_ = std::make_unique<ReportDlg>(form, style);
    ASSERT_TRUE(dlg_->Create(nullptr, true));
    pui::pump_until_idle();
    ASSERT_TRUE(report().IsWindow());
  }
  void TearDown() override {
    if (dlg_) dlg_->DestroyWindow();
  }
  CReportCtrl& report() { return dlg_->report; }

  // The texts of one column, top to bottom.
  std::vector<std::u16string> Column(int c) {
    std::vector<std::u16string> out;
    for (int r = 0; r < report().GetItemCount(); ++r) out.push_back(report().GetItemTextW(r, c));
    return out;
  }
  std::vector<Colour> Backgrounds() {
    std::vector<Colour> out;
    for (int r = 0; r < report().GetItemCount(); ++r)
      out.push_back(report().record(r)->back_colours[0]);
    return out;
  }
  void FillParcels() {
    ASSERT_TRUE(report().SetColumnHeader(u"Cod, 60; Descrizione, 150; Data, 90"));
    report().InsertItem(kReportAppend, u"10", {u"Vigneto", u"02/01/2001"});
    report().InsertItem(kReportAppend, u"9", {u"Oliveto", u"15/06/1999"});
    report().InsertItem(kReportAppend, u"A", {u"Seminativo", u"03/01/2001"});
    report().InsertItem(kReportAppend, u"9", {u"Bosco", u"01/01/2000"});
  }

  std::unique_ptr<ReportDlg> dlg_;
};

TEST_F(ReportCtrlTest, SetColumnHeaderBuildsTheColumnsOfTheLayout) {
  Open();
  EXPECT_FALSE(report().SetColumnHeader(u"")) << "an empty text adds nothing";
  EXPECT_EQ(report().GetColumnCount(), 0);
  ASSERT_TRUE(
      report().SetColumnHeader(u"Cod, 80; Descrizione, 300;Id, 0;Foglio, 70 ,2;Stato, 40, 1"));
  struct Want {
    std::u16string heading;
    int width, format;
  };
  const Want want[] = {{u"Cod", 80, pui::LVCFMT_LEFT},
                       {u" Descrizione", 300, pui::LVCFMT_LEFT},
                       {u"Id", 0, pui::LVCFMT_LEFT},
                       {u"Foglio", 70, pui::LVCFMT_RIGHT},
                       {u"Stato", 40, pui::LVCFMT_CENTER}};
  ASSERT_EQ(report().GetColumnCount(), 5);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(report().GetColumnHeading(c), want[c].heading) << c;
    EXPECT_EQ(report().GetColumnWidth(c), want[c].width) << c;
    EXPECT_EQ(report().GetColumnFormat(c), want[c].format) << c;
  }
  // A hidden column still holds the texts callers read.
  report().InsertItem(kReportAppend, u"A1", {u"Vigneto", u"4711"});
  EXPECT_EQ(report().GetItemTextW(0, 2), u"4711");
  EXPECT_EQ(report().record(0)->back_colours.size(), 5u);

  // A text of no column leaves the control as it was.
  for (const char16_t* empty : {u"", u";;", u";,;"}) {
    EXPECT_FALSE(report().SetColumnHeader(empty)) << "layout \"" << platform::utf16_to_utf8(empty) << '"';
    EXPECT_EQ(report().GetColumnCount(), 5);
    EXPECT_EQ(report().GetItemCount(), 1);
  }
  // A new layout deletes every row and column first.
  ASSERT_TRUE(report().SetColumnHeader(u"Cod, 60"));
  EXPECT_EQ(report().GetColumnCount(), 1);
  EXPECT_EQ(report().GetItemCount(), 0);
}

TEST_F(ReportCtrlTest, InsertFormsStopAtANullTextOrTheLastColumn) {
  Open();
  ASSERT_TRUE(report().SetColumnHeader(u"A;B;C"));
  EXPECT_EQ(report().InsertItem(kReportAppend, u"w1", {u"w2", nullptr, u"dopo"}), 0);
  EXPECT_EQ(report().InsertItem(kReportAppend, "n1", {"Citt\xE0", "n3", "troppo"}), 1);
  EXPECT_EQ(report().InsertItem(kReportAppend, std::u16string(u"s1"),
                                std::vector<std::u16string>{u"s2", u"s3"}),
            2);
  EXPECT_EQ(report().InsertItem(0, std::string("primo"), std::vector<std::string>{"p\xE8", "p3"}),
            0);
  EXPECT_EQ(Column(0), (std::vector<std::u16string>{u"primo", u"w1", u"n1", u"s1"}));
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"p\u00E8", u"w2", u"Citt\u00E0", u"s2"}));
  EXPECT_EQ(Column(2), (std::vector<std::u16string>{u"p3", u"", u"n3", u"s3"}));
  EXPECT_EQ(report().GetItemTextA(2, 1), "Citt\xE0");
  EXPECT_EQ(report().GetItemData(1), 0u) << "a new row's value is 0";
  EXPECT_FALSE(report().SetItemData(9, 1));
  EXPECT_FALSE(report().DeleteItem(9));
  EXPECT_EQ(report().DeleteAllItems(), 4);
  EXPECT_EQ(report().GetItemCount(), 0);
}

TEST_F(ReportCtrlTest, HeaderClicksSortAndTellTheParent) {
  struct Step {
    int column;
    bool ctrl;
    std::vector<int> sort_columns;
    bool ascending;
    std::pair<int64_t, int64_t> message;
    std::vector<std::u16string> descriptions;  // column 1 after the sort
  };
  const Step steps[] = {
      {2, false, {2}, true, {2, 1}, {u"Oliveto", u"Bosco", u"Vigneto", u"Seminativo"}},
      {2, false, {2}, false, {2, 0}, {u"Seminativo", u"Vigneto", u"Bosco", u"Oliveto"}},
      {0, false, {0}, true, {0, 1}, {}},  // the two "9" rows tie: either order
      // Hexadecimal: 9 < A < 10; the tie of the two "9" rows broken by column 1.
      {1, true, {0, 1}, true, {-1, 1}, {u"Bosco", u"Oliveto", u"Seminativo", u"Vigneto"}},
      {1, true, {0, 1}, true, {-1, 1}, {u"Bosco", u"Oliveto", u"Seminativo", u"Vigneto"}},
      {1, false, {1}, true, {1, 1}, {u"Bosco", u"Oliveto", u"Seminativo", u"Vigneto"}},
      {1, false, {1}, false, {1, 0}, {u"Vigneto", u"Seminativo", u"Oliveto", u"Bosco"}},
  };
  Open();
  FillParcels();
  size_t n = 0;
  for (const Step& s : steps) {
    ++n;
    platform::ui::user::click_header(report(), s.column, (s.ctrl) ? platform::ui::MK_CONTROL : 0);
    EXPECT_EQ(report().sort_state().sort_columns, s.sort_columns) << "step " << n;
    EXPECT_EQ(report().sort_state().ascending, s.ascending) << "step " << n;
    ASSERT_EQ(dlg_->sorted.size(), n);
    EXPECT_EQ(dlg_->sorted.back(), s.message) << "step " << n;
    if (!s.descriptions.empty()) {
      EXPECT_EQ(Column(1), s.descriptions) << "step " << n;
    }
    for (int c = 0; c < 3; ++c) {
      const bool marked = std::count(s.sort_columns.begin(), s.sort_columns.end(), c) > 0;
      EXPECT_EQ(report().GetHeaderSortMark(c),
                marked ? (s.ascending ? pui::kSortMarkUp : pui::kSortMarkDown) : pui::kSortMarkNone)
          << "step " << n << " column " << c;
    }
  }
  EXPECT_EQ(dlg_->column_clicks, 0) << "the parent never sees a header click";
  // Deleting a column carries the marks and the records' entries of the
  // others with them.
  ASSERT_TRUE(report().DeleteColumn(0));
  EXPECT_EQ(report().record(0)->back_colours.size(), 2u);
  EXPECT_EQ(report().GetHeaderSortMark(0), pui::kSortMarkDown);
  EXPECT_EQ(report().GetHeaderSortMark(1), pui::kSortMarkNone);
  FillParcels();
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(report().GetHeaderSortMark(c), pui::kSortMarkNone) << "new columns";

  // An insertion clears the sort state: the next click sorts ascending.
  report().InsertItem(kReportAppend, u"B", {u"Pascolo", u"01/01/1998"});
  EXPECT_TRUE(report().sort_state().sort_columns.empty());
  platform::ui::user::click_header(report(), 1);
  EXPECT_EQ(dlg_->sorted.back(), (std::pair<int64_t, int64_t>{1, 1}));
  // A new layout keeps the direction of the last sort (an insertion would
  // clear it).
  platform::ui::user::click_header(report(), 1);
  ASSERT_FALSE(report().sort_state().ascending);
  ASSERT_TRUE(report().SetColumnHeader(u"Cod, 60; Descrizione, 150"));
  platform::ui::user::click_header(report(), 0);
  EXPECT_EQ(dlg_->sorted.back(), (std::pair<int64_t, int64_t>{0, 0}));
}

TEST_F(ReportCtrlTest, TheOlderFormTogglesOneColumnWithoutMarksOrStripes) {
  Open(report_form::kOlder);
  FillParcels();
  const std::pair<int, std::pair<int64_t, int64_t>> steps[] = {
      {1, {1, 1}}, {1, {1, 0}}, {2, {2, 1}}, {2, {2, 0}}, {0, {0, 1}}};
  for (const auto& [column, message] : steps) {
    platform::ui::user::click_header(report(), column, (/*ctrl=*/true) ? platform::ui::MK_CONTROL : 0);  // Ctrl is not looked at
    EXPECT_EQ(dlg_->sorted.back(), message) << column;
    EXPECT_EQ(report().sort_state().sort_columns, std::vector<int>{column});
    for (int c = 0; c < 3; ++c) EXPECT_EQ(report().GetHeaderSortMark(c), pui::kSortMarkNone);
  }
  const Colour window = report().record(0)->back_colours[0];
  for (int r = 0; r < report().GetItemCount(); ++r)
    for (Colour c : report().record(r)->back_colours) EXPECT_EQ(c, window) << "row " << r;
}

TEST_F(ReportCtrlTest, StripesFollowInsertionsAndAreRepaintedBySorting) {
  Open();
  ASSERT_TRUE(report().SetColumnHeader(u"N, 40;Nome, 100"));
  report().InsertItem(kReportAppend, u"3", {u"tre"});
  report().InsertItem(kReportAppend, u"1", {u"uno"});
  report().InsertItem(kReportAppend, u"2", {u"due"});
  EXPECT_EQ(Backgrounds(), (std::vector<Colour>{kWhite, kGrey, kWhite}));
  report().DeleteItem(1);
  EXPECT_EQ(Backgrounds(), (std::vector<Colour>{kWhite, kWhite})) << "deleting does not re-stripe";
  report().InsertItem(0, u"4", {u"quattro"});
  EXPECT_EQ(Backgrounds(), (std::vector<Colour>{kGrey, kWhite, kWhite}))
      << "the toggle counts insertions";
  report().SetItemBkColor(2, 1, Colour{255, 0, 0});
  platform::ui::user::click_header(report(), 0);
  EXPECT_EQ(Column(0), (std::vector<std::u16string>{u"2", u"3", u"4"}));
  EXPECT_EQ(Backgrounds(), (std::vector<Colour>{kWhite, kGrey, kWhite}));
  EXPECT_EQ(report().record(0)->back_colours[1], kWhite) << "sorting paints over cell colours";
  report().DeleteAllItems();
  report().InsertItem(kReportAppend, u"5", {u"cinque"});
  EXPECT_EQ(Backgrounds(), std::vector<Colour>{kWhite}) << "emptying starts from white";
}

TEST_F(ReportCtrlTest, SetItemBkColorPicksCellsRowsColumnsOrAll) {
  struct Case {
    int row, column;
    std::vector<std::pair<int, int>> coloured;  // of 2 rows x 2 columns
  };
  const Case cases[] = {
      {1, 0, {{1, 0}}},
      {1, -1, {{1, 0}, {1, 1}}},
      {0, 7, {{0, 0}, {0, 1}}},
      {-1, 1, {{0, 1}, {1, 1}}},
      {5, 9, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
  };
  const Colour red{255, 0, 0};
  Open();
  for (const Case& c : cases) {
    ASSERT_TRUE(report().SetColumnHeader(u"A;B"));
    report().InsertItem(kReportAppend, u"a", {u"b"});
    report().InsertItem(kReportAppend, u"c", {u"d"});
    report().SetItemBkColor(0, -1, std::nullopt, false);  // the window colour
    report().SetItemBkColor(1, -1, std::nullopt, false);
    report().SetItemBkColor(c.row, c.column, red);
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 2; ++col) {
        const bool want =
            std::count(c.coloured.begin(), c.coloured.end(), std::pair<int, int>{r, col}) > 0;
        EXPECT_EQ(report().record(r)->back_colours[col] == red, want)
            << c.row << "," << c.column << " cell " << r << "," << col;
      }
  }
}

TEST_F(ReportCtrlTest, SelectionByDataWithDuplicates) {
  Open();
  ASSERT_TRUE(report().SetColumnHeader(u"Id, 0;Nome, 100"));
  const uint64_t ids[] = {5, 7, 5, 9};
  for (uint64_t id : ids) {
    int r =
        report().InsertItem(kReportAppend, platform::cp1252_to_utf16(std::to_string(id)), {u"x"});
    ASSERT_TRUE(report().SetItemData(r, id));
  }
  EXPECT_EQ(report().GetSelectedItemData(), 0u) << "nothing selected";
  EXPECT_EQ(report().SelectItemByData(5), 2) << "the last row selected";
  EXPECT_EQ(report().GetSelectionMark(), 2);
  std::vector<int> rows;
  EXPECT_EQ(report().GetSelectedItems(rows), 2);
  EXPECT_EQ(rows, (std::vector<int>{0, 2}));
  EXPECT_EQ(report().GetSelectedItemData(), 5u);
  EXPECT_EQ(report().SelectItemByData(42), -1);
  report().SelectItem(3);
  report().RefreshSelection();
  EXPECT_EQ(report().selection_cache(), (std::vector<int>{0, 2, 3}))
      << "other rows keep their state";
  report().UnselectAll();
  EXPECT_EQ(report().GetSelectedCount(), 0);
  EXPECT_EQ(report().GetSelectionMark(), -1);
  EXPECT_EQ(report().GetSelectedItemData(), 0u);
}

TEST_F(ReportCtrlTest, SortingCarriesEachRowsValueColoursImagesSelectionAndCheck) {
  Open();
  ASSERT_TRUE(report().SetColumnHeader(u"Cod, 60;Nome, 100"));
  report().SetExtendedStyle(report().GetExtendedStyle() | pui::LVS_EX_CHECKBOXES);
  const std::u16string codes[] = {u"30", u"10", u"20"};
  for (int i = 0; i < 3; ++i) {
    int r = report().InsertItem(kReportAppend, codes[i], {u"riga"});
    report().SetItemData(r, 100 + i);
  }
  report().SetCheck(0, true);
  report().SelectItem(0);
  ASSERT_EQ(report().GetSelectedItemData(), 100u);
  EXPECT_EQ(report().SetImageListFromBitmap(kIcons), nullptr) << "no list before";
  report().SetItemImage(0, 0, 2);
  report().SetItemImage(1, 1, 0);
  platform::ui::user::click_header(report(), 0);
  EXPECT_EQ(Column(0), (std::vector<std::u16string>{u"10", u"20", u"30"}));
  EXPECT_EQ(report().GetItemData(0), 101u);
  EXPECT_EQ(report().GetItemData(2), 100u);
  EXPECT_TRUE(report().GetCheck(2));
  EXPECT_FALSE(report().GetCheck(0));
  EXPECT_EQ(report().GetItemState(2, pui::LVIS_SELECTED), pui::LVIS_SELECTED);
  EXPECT_EQ(report().GetSelectedItemData(), 100u);
  EXPECT_EQ(report().GetItemImage(2, 0), 2);
  EXPECT_EQ(report().GetItemImage(0, 1), 0);
  EXPECT_EQ(report().GetItemImage(0, 0), -1);
  auto previous = report().SetImageListFromBitmap(kIcons);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(previous->GetImageCount(), 3) << "a 16-pixel strip of three";
}

TEST_F(ReportCtrlTest, DisabledHeaderSortIgnoresClicks) {
  Open();
  FillParcels();
  platform::ui::user::click_header(report(), 0);
  ASSERT_EQ(dlg_->sorted.size(), 1u);
  EXPECT_TRUE(report().DisableHeaderSort());
  EXPECT_TRUE(report().sort_state().sort_columns.empty());
  const auto before = Column(1);
  platform::ui::user::click_header(report(), 1);
  report().SortByColumn(1, true);
  EXPECT_EQ(Column(1), before);
  EXPECT_EQ(dlg_->sorted.size(), 1u);

  Open(report_form::kStandard, pui::LVS_NOCOLUMNHEADER);
  EXPECT_FALSE(report().DisableHeaderSort()) << "no header";
}

TEST_F(ReportCtrlTest, ACheckBoxClickSelectsItsRowAloneAndSpaceDoesNothing) {
  Open();
  ASSERT_TRUE(report().SetColumnHeader(u"Nome, 100"));
  report().SetExtendedStyle(report().GetExtendedStyle() | pui::LVS_EX_CHECKBOXES);
  for (const char16_t* t : {u"uno", u"due", u"tre"}) report().InsertItem(kReportAppend, t);
  report().SelectItem(0);
  platform::ui::user::click_check(report(), 2);
  EXPECT_TRUE(report().GetCheck(2));
  ASSERT_EQ(dlg_->checked.size(), 1u);
  EXPECT_EQ(dlg_->checked[0], (std::pair<int64_t, int64_t>{2, WM_LBUTTONDOWN}));
  std::vector<int> rows;
  report().GetSelectedItems(rows);
  EXPECT_EQ(rows, std::vector<int>{2});

  report().SetFocus();
  pui::sim_key_down(report(), pui::VK_SPACE);
  EXPECT_TRUE(report().GetCheck(2)) << "Space never toggles";
  EXPECT_EQ(dlg_->checked.size(), 1u);
}

TEST_F(ReportCtrlTest, HeaderTextsNarrowCellsAndRowTextColours) {
  Open();
  FillParcels();
  EXPECT_EQ(report().GetHeaderText(0), u"Cod");
  EXPECT_EQ(report().GetHeaderText(2), u" Data") << "the layout's captions keep their blanks";
  EXPECT_EQ(report().GetHeaderText(3), u"");
  report().SortByColumn(0, true);
  ASSERT_FALSE(report().sort_state().sort_columns.empty());
  // The narrow form is Windows-1252 and clears the sort state as the wide one.
  ASSERT_TRUE(report().SetItemText(1, 1, std::string("Citt\xE0")));
  EXPECT_EQ(report().GetItemTextW(1, 1), u"Citt\u00E0");
  EXPECT_TRUE(report().sort_state().sort_columns.empty());

  const Colour red{200, 0, 0}, blue{0, 0, 200};
  const Colour text = report().record(0)->text_colours[0];
  struct Case {
    int row;  // out of range: every row
    Colour colour;
    std::vector<Colour> firsts;  // column 0 of each row after the call
  } cases[] = {
      {2, red, {text, text, red, text}},
      {-1, blue, {blue, blue, blue, blue}},
      {4, red, {red, red, red, red}},
      {0, blue, {blue, red, red, red}},
  };
  for (const Case& c : cases) {
    report().SetItemTextColor(c.row, c.colour);
    std::vector<Colour> firsts;
    for (int r = 0; r < report().GetItemCount(); ++r) {
      const CReportCtrl::row_record* rec = report().record(r);
      firsts.push_back(rec->text_colours[0]);
      for (const Colour& cell : rec->text_colours)
        EXPECT_EQ(cell, rec->text_colours[0]) << "row " << c.row << ": every cell of a row";
    }
    EXPECT_EQ(firsts, c.firsts) << "row " << c.row;
  }
  // The list paints a row that is not selected in its cells' colours.
  Colour painted, back;
  report().UnselectAll();
  ASSERT_TRUE(report().OnDrawCell(0, 1, false, painted, back));
  EXPECT_EQ(painted, blue);
}

TEST_F(ReportCtrlTest, SingleCheckModeUnchecksTheOthersAndSeveralKeepsThem) {
  struct Case {
    int mode;
    std::vector<bool> after;  // the checks once rows 0, 2 and 3 were checked by the user
  } cases[] = {
      {kReportCheckOne, {false, false, false, true}},
      {kReportCheckSeveral, {true, false, true, true}},
  };
  for (const Case& c : cases) {
    Open();
    FillParcels();
    report().set_check_box_mode(c.mode);
    report().SetExtendedStyle(report().GetExtendedStyle() | pui::LVS_EX_CHECKBOXES);
    for (int row : {0, 2, 3}) platform::ui::user::click_check(report(), row);
    std::vector<bool> checks;
    for (int r = 0; r < report().GetItemCount(); ++r) checks.push_back(report().GetCheck(r));
    EXPECT_EQ(checks, c.after) << "mode " << c.mode;
    EXPECT_EQ(dlg_->checked.size(), 3u) << "mode " << c.mode << ": the parent hears each";
    // Unchecking a row leaves the others; UncheckOthers by hand as the mode says.
    platform::ui::user::click_check(report(), 3);
    EXPECT_FALSE(report().GetCheck(3));
    report().SetCheck(1, true);
    report().SetCheck(2, true);
    report().UncheckOthers(1);
    EXPECT_TRUE(report().GetCheck(1)) << "mode " << c.mode;
    EXPECT_EQ(report().GetCheck(2), c.mode == kReportCheckSeveral) << "mode " << c.mode;
  }
}

}  // namespace
}  // namespace velmo
