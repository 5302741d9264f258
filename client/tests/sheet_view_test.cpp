// The map view over a demo sheet as the user moves it: the sheet opened
// whole, the zoom window pressed on the view's toolbar, and what the
// message bar says of the orthophoto when the view leaves its mosaic.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "client/tests/demo_blocks.h"
#include "client/tests/demo_window_fixture.h"
#include "client/views/view_commands.h"
#include "core/files.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/raster/raster.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
namespace user = platform::ui::user;

class SheetView : public testing::demo_window_test {
 protected:
  extent view_extent() const {
    extent e = doc->map.view_extent;
    return extent{std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2),
                  std::max(e.y1, e.y2)};
  }
};

// "Zoom finestra" takes one window, then the map is back in the mode it
// was in: a later drag does not zoom again.
TEST_F(SheetView, ZoomFinestraZoomsOnceAndReturnsToTheModeBefore) {
  set_view_at_host_size();
  const int32_t before_mode = doc->link.mode();
  ASSERT_NE(view->toolbar(), nullptr);
  user::click_toolbar(*view->toolbar(), ID_ZOOM_FINESTRA);
  EXPECT_EQ(doc->link.mode(), 2);
  const ui::Rect r = host->GetClientRect();
  const extent start = view_extent();
  user::drag(*host, {r.Width() / 4, r.Height() / 4}, {r.Width() / 2, r.Height() / 2});
  const extent zoomed = view_extent();
  EXPECT_LT(zoomed.x2 - zoomed.x1, (start.x2 - start.x1) / 2) << "zoomed to the window";
  EXPECT_EQ(doc->link.mode(), before_mode) << "one window only";
  user::drag(*host, {r.Width() / 4, r.Height() / 4}, {r.Width() / 2, r.Height() / 2});
  const extent after = view_extent();
  EXPECT_DOUBLE_EQ(after.x1, zoomed.x1);
  EXPECT_DOUBLE_EQ(after.x2, zoomed.x2) << "the second drag is no zoom window";
}

// The orthophoto loaded for a view: zoomed out past it, the caption says
// to press Q; Q loads it for the new view and the note goes.
TEST_F(SheetView, LeavingTheLoadedOrthophotoTheCaptionSaysToPressQ) {
  const ui::Rect r = host->GetClientRect();
  doc->map.set_extent(2479200.0, 4640100.0, 2479200.0 + 0.5 * (r.Width() - 1),
                      4640100.0 - 0.5 * (r.Height() - 1));
  ortofoto_slot& s = doc->ortofoto_slots[0];
  s.raster_id = 1;
  s.description = "Volo 2021 - 0,5 m";
  doc->LoadOrtofoto(0, false);
  const std::u16string caption = u"Volo 2021 - 0,5 m";
  const std::u16string note = caption + u"  -  premere Q per ricaricare l'ortofoto";
  host->UpdateWindow();
  EXPECT_EQ(doc->map.bottom_message, caption) << "the view is the loaded one";
  user::click_toolbar(*view->toolbar(), ID_ZOOM_IN);
  host->UpdateWindow();
  EXPECT_EQ(doc->map.bottom_message, caption) << "inside the loaded mosaic";
  user::click_toolbar(*view->toolbar(), ID_ZOOM_OUT);
  user::click_toolbar(*view->toolbar(), ID_ZOOM_OUT);
  host->UpdateWindow();
  EXPECT_EQ(doc->map.bottom_message, note) << "past the loaded mosaic";
  user::key(*host, 'Q');
  host->UpdateWindow();
  EXPECT_EQ(doc->map.bottom_message, caption) << "loaded again for the view";
}

// An ECW folder chosen for a year where GDAL has no ECW driver: a box says
// so; a folder of GeoTIFFs, or GDAL with the driver, says nothing.
TEST_F(SheetView, AnEcwFolderWithoutGdalsEcwDriverIsToldInABox) {
  doc->ortofoto_loader.reset();  // what the slot shows is not looked at here
  doc->outside.choose_code = [](std::string_view, ui::Wnd*) -> std::optional<std::string> {
    return std::string("ECW");
  };
  on_dialog = [](ui::Dialog&) { return ui::IDCANCEL; };  // the note
  const bool driver = platform::raster_reads_format("ECW");
  struct Case {
    const char* folder;
    const char* file;
    bool told;
  } cases[] = {{"voli_ecw", "f1.ecw", !driver}, {"voli_tif", "f1.tif", false}};
  for (const Case& c : cases) {
    const std::string folder = app.work_folder + c.folder;
    ASSERT_TRUE(make_path(folder));
    ASSERT_TRUE(platform::write_file_atomic(folder + "/" + c.file, "not an image"));
    chooser_answer = [&](const ui::ChooserCall&) -> std::optional<std::u16string> {
      return platform::cp1252_to_utf16(folder);
    };
    boxes.clear();
    user::click_toolbar(*view->toolbar(), ID_IMPOSTA_ANNUALITA_1);
    size_t told = 0;
    for (const ui::MessageBoxCall& b : boxes)
      if (b.text.find(u"driver ECW") != std::u16string::npos) {
        ++told;
        EXPECT_EQ(b.caption, u"Attenzione");
        EXPECT_NE(b.text.find(u"plug-in ECW di GDAL"), std::u16string::npos);
      }
    EXPECT_EQ(told, c.told ? 1u : 0u) << c.folder;
    EXPECT_EQ(doc->ortofoto_slots[0].folder, folder) << c.folder << ": the folder is taken";
  }
}

}  // namespace
}  // namespace velmo
