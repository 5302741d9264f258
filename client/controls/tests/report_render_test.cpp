#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/controls/report_ctrl.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/ui/modal_hooks.h"

namespace velmo {
namespace {

namespace pui = platform::ui;
namespace gfx = platform::gfx;

const std::string kGolden = std::string(VELMO_TEST_DATA_DIR) + "/report_ctrl.png";

// Pixels whose channels differ by more than `level`.
int differing(const gfx::Bitmap& a, const gfx::Bitmap& b, int level) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      gfx::Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
      if (std::abs(p.r() - q.r()) > level || std::abs(p.g() - q.g()) > level ||
          std::abs(p.b() - q.b()) > level)
        ++n;
    }
  return n;
}

// Stripes, a coloured cell and column, a selected row and accented texts,
// as the list draws them at 96 dpi. VELMO_UPDATE_GOLDEN=1 writes the
// picture as the new golden one (look at it before keeping it).
TEST(ReportRenderTest, MatchesTheGoldenPicture) {
  CReportCtrl report;
  ASSERT_TRUE(report.Create(nullptr, 1300, pui::Rect{0, 0, 360, 150}));
  ASSERT_TRUE(report.SetColumnHeader(u"Cod, 50;Localit\u00E0, 150;Superficie, 90, 2;Id, 0"));
  report.InsertItem(kReportAppend, u"001", {u"Citt\u00E0 di Castello", u"1.250,00", u"11"});
  report.InsertItem(kReportAppend, u"002", {u"Perch\u00E9 n\u00E8 l\u00EC", u"980,50", u"12"});
  report.InsertItem(kReportAppend, u"003", {u"Unit\u00E0 arborea", u"77,10", u"13"});
  report.InsertItem(kReportAppend, u"004", {u"S\u00EC, gi\u00E0 fatto", u"3,00", u"14"});
  report.InsertItem(kReportAppend, u"005", {u"Ultima riga", u"0,25", u"15"});
  report.SetItemBkColor(0, 2, pui::Colour{255, 220, 120});
  report.SetItemBkColor(-1, 0, pui::Colour{200, 230, 255});
  report.SelectItem(2);
  report.ShowWindow(true);  // shown, so its size is the one given
  pui::pump_until_idle();
  auto shot = pui::grab_window(report);
  ASSERT_NE(shot, nullptr);
  if (std::getenv("VELMO_UPDATE_GOLDEN")) {
    ASSERT_EQ(gfx::save_image(*shot, kGolden, "image/png"), gfx::Status::kOk);
    GTEST_SKIP() << "golden picture written to " << kGolden;
  }
  auto golden = gfx::Bitmap::from_file(kGolden);
  ASSERT_NE(golden, nullptr) << kGolden;
  ASSERT_EQ(shot->width(), golden->width());
  ASSERT_EQ(shot->height(), golden->height());
  // Font rendering may move a few edge pixels; the layout and colours may not.
  const int bad = differing(*shot, *golden, 40);
  if (bad > shot->width() * shot->height() / 200) {
    const std::string actual = ::testing::TempDir() + "report_ctrl_actual.png";
    gfx::save_image(*shot, actual, "image/png");
    ADD_FAILURE() << bad << " pixels differ; the picture drawn is in " << actual;
  }
  report.DestroyWindow();
}

}  // namespace
}  // namespace velmo
