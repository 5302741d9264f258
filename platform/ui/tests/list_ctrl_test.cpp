#include <gtest/gtest.h>

#include <QBuffer>
#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/ui/image_list.h"
#include "platform/ui/image_list_qt.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/wnd_qt.h"
#include "test_dialog.h"
#include "platform/ui/testing/user_driver.h"

namespace uitest {
namespace {

class ReportDlg : public Dialog {
 public:
  ReportDlg()
      : Dialog(DialogTemplate{u"Elenco", {ctl(ControlKind::ListView, 10, u"", 0).at(0, 0).size(300, 120)}}) {}
  ListCtrl list;
  std::vector<std::pair<int32_t, int32_t>> changes;  // item, state bits

 protected:
  void DoDataExchange(DataExchange& dx) override { DDX_Control(dx, 10, list); }
  VELMO_DECLARE_MESSAGE_MAP()
  void OnChanged(Notify& n) { changes.emplace_back(n.item, n.value); }
};
VELMO_BEGIN_MESSAGE_MAP(ReportDlg, Dialog)
  on_notify(LVN_ITEMCHANGED, 10, &ReportDlg::OnChanged),
VELMO_END_MESSAGE_MAP()

QTreeWidget* tree(const ListCtrl& l) { return dynamic_cast<QTreeWidget*>(l.impl().widget.data()); }

class ListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(nullptr, false));
    ListCtrl& l = dlg.list;
    l.InsertColumn(0, std::u16string(u"Foglio"), LVCFMT_LEFT, 60);
    l.InsertColumn(1, std::u16string(u"Superficie"), LVCFMT_RIGHT, 80);
    for (int i = 0; i < 3; ++i) {
      l.InsertItem(i, std::string(1, char('A' + i)));
      l.SetItemText(i, 1, std::to_string(10 * (i + 1)));
      l.SetItemData(i, 500 + i);
    }
  }
  ReportDlg dlg;
};

TEST_F(ListCtrlTest, ColumnsInsertedOrDeletedLaterShiftTheCells) {
  ListCtrl& l = dlg.list;
  l.InsertColumn(1, std::string("Chiave"), LVCFMT_CENTER, 0);  // hidden key column
  EXPECT_EQ(l.GetColumnCount(), 3);
  EXPECT_EQ(l.GetItemText(1, 0), "B");
  EXPECT_EQ(l.GetItemText(1, 1), "");
  EXPECT_EQ(l.GetItemText(1, 2), "20");
  EXPECT_EQ(l.GetColumnWidth(1), 0);
  EXPECT_TRUE(tree(l)->isColumnHidden(1));
  EXPECT_EQ(tree(l)->headerItem()->text(2), "Superficie");
  EXPECT_EQ(tree(l)->topLevelItem(0)->textAlignment(2) & Qt::AlignRight, Qt::AlignRight);
  EXPECT_TRUE(l.DeleteColumn(0));
  EXPECT_EQ(l.GetItemText(2, 1), "30");
  EXPECT_EQ(l.GetItemData(2), 502);
  EXPECT_EQ(l.GetItemText(9, 0), "");  // bad indexes read as empty
  EXPECT_FALSE(l.SetItemText(0, 5, std::string("x")));
}

TEST_F(ListCtrlTest, SelectionFocusAndChecksWithNotificationsOnlyForTheUser) {
  ListCtrl& l = dlg.list;
  dlg.ShowWindow(true);
  l.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  l.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  l.SetCheck(0, true);
  EXPECT_TRUE(dlg.changes.empty());
  EXPECT_EQ(l.GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(l.GetSelectedCount(), 1);
  EXPECT_TRUE(l.GetCheck(0));
  platform::ui::user::click_item(l, 0, 0, (/*ctrl=*/true) ? platform::ui::MK_CONTROL : 0);  // adds row 0 to the selection
  EXPECT_EQ(l.GetSelectedCount(), 2);
  EXPECT_EQ(l.GetNextSelectedItem(-1), 0);
  EXPECT_EQ(l.GetNextSelectedItem(0), 2);
  platform::ui::user::click_check(l, 1);
  ASSERT_EQ(dlg.changes.size(), 2u);
  EXPECT_EQ(dlg.changes[0].first, 0);
  EXPECT_EQ(dlg.changes[0].second & (LVIS_SELECTED | LVIS_CHECKED), int32_t(LVIS_SELECTED | LVIS_CHECKED));
  EXPECT_EQ(dlg.changes[1], (std::pair<int32_t, int32_t>{1, int32_t(LVIS_CHECKED)}));
  l.SetItemState(-1, 0, LVIS_SELECTED);  // -1: every row
  EXPECT_EQ(l.GetSelectedCount(), 0);
}

TEST_F(ListCtrlTest, CellColoursWinOverRowColoursAndImagesComeFromTheList) {
  ListCtrl& l = dlg.list;
  const Colour red{255, 0, 0}, white{255, 255, 255}, blue{0, 0, 255}, yellow{255, 255, 0};
  l.SetCellColours(1, 1, blue, yellow);
  l.SetRowColours(1, red, white);
  QTreeWidgetItem* it = tree(l)->topLevelItem(1);
  EXPECT_EQ(it->foreground(0).color(), QColor(255, 0, 0));
  EXPECT_EQ(it->background(0).color(), QColor(255, 255, 255));
  EXPECT_EQ(it->foreground(1).color(), QColor(0, 0, 255));
  EXPECT_EQ(it->background(1).color(), QColor(255, 255, 0));
  l.ClearColours(1);
  EXPECT_EQ(it->data(1, Qt::BackgroundRole), QVariant());

  // A 2-image strip with magenta as the transparent colour.
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(QColor(255, 0, 255));
  strip.setPixelColor(3, 3, Qt::black);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  strip.save(&buf, "PNG");
  ImageList images;
  ASSERT_TRUE(images.CreateFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), 16, {255, 0, 255}));
  EXPECT_EQ(images.GetImageCount(), 2);
  l.SetImageList(images);
  l.SetItemImage(0, 1, 1);
  EXPECT_FALSE(tree(l)->topLevelItem(0)->icon(1).isNull());
  l.SetItemImage(0, 1, -1);
  EXPECT_TRUE(tree(l)->topLevelItem(0)->icon(1).isNull());
  QImage first = images.impl().images[0].toImage();
  EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);  // the mask colour is transparent
  EXPECT_EQ(qAlpha(first.pixel(3, 3)), 255);
}

TEST_F(ListCtrlTest, SortArrowAndUnclickableHeader) {
  ListCtrl& l = dlg.list;
  l.SetSortArrow(1, false);
  QHeaderView* h = tree(l)->header();
  EXPECT_TRUE(h->isSortIndicatorShown());
  EXPECT_EQ(h->sortIndicatorSection(), 1);
  EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(l.GetItemText(0, 0), "A");  // the list does not sort itself
  l.SetSortArrow(-1, true);
  EXPECT_FALSE(h->isSortIndicatorShown());
  l.SetHeaderClickable(false);
  EXPECT_FALSE(h->sectionsClickable());
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(ListCtrlTest, GridLinesAreDrawnOnlyWithTheirStyle) {
  ListCtrl& l = dlg.list;
  dlg.ShowWindow(true);
  QTreeWidget* t = tree(l);
  // The right edge of the first cell and the bottom edge of the second row.
  const QRect cell = t->visualItemRect(t->topLevelItem(1));
  const QPoint in_view = t->viewport()->mapTo(t, QPoint(t->columnWidth(0) - 1, cell.center().y()));
  const QPoint bottom = t->viewport()->mapTo(t, QPoint(20, cell.bottom()));
  auto colour_at = [&](QPoint p) {
    pump_until_idle();
    auto shot = grab_window(l);
    return shot->get_pixel(p.x(), p.y()).argb() & 0xFFFFFF;
  };
  const uint32_t grid = 0xD0D0D0;
  EXPECT_NE(colour_at(in_view), grid);
  EXPECT_NE(colour_at(bottom), grid);
  l.SetExtendedStyle(l.GetExtendedStyle() | LVS_EX_GRIDLINES);
  EXPECT_EQ(colour_at(in_view), grid);
  EXPECT_EQ(colour_at(bottom), grid);
}

}  // namespace
}  // namespace uitest
