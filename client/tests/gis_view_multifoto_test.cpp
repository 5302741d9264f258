// The comparison of the orthophoto years (command 32927) in the main window
// logged in to the demo GIS server: which snapshots it writes and deletes,
// what each shows, the slot shown afterwards and the dialog it opens.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "client/tests/demo_window_fixture.h"
#include "client/tests/red_green.h"
#include "client/views/map_host.h"
#include "client/views/multi_foto.h"
#include "client/views/view_commands.h"
#include "core/files.h"
#include "platform/base/codepage.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

using testing::compare_red_green;
using testing::red_green_swap;

class MultiFinestraOrtofoto : public testing::demo_window_test {
 protected:
  void SetUp() override {
    demo_window_test::SetUp();
    if (HasFatalFailure()) return;
    // Half a metre a pixel over the first demo sheet.
    const ui::Rect r = host->GetClientRect();
    doc->map.set_extent(2479200.0, 4640100.0, 2479200.0 + 0.5 * (r.Width() - 1),
                        4640100.0 - 0.5 * (r.Height() - 1));
    // Snapshots of an earlier run, each 40 x 40 pixels.
    gfx::Bitmap old(40, 40);
    for (int32_t slot = 0; slot < 4; ++slot)
      ASSERT_EQ(gfx::save_image(old, snapshot(slot), "image/jpeg"), gfx::Status::kOk);
    on_dialog = [this](ui::Dialog& d) {
      if (auto* multi = dynamic_cast<CMultiFoto*>(&d)) {
        folder = multi->folder;
        for (size_t i = 0; i < 4; ++i) panes[i] = platform::utf16_to_cp1252(multi->panes[i].path());
      }
      return ui::IDCANCEL;
    };
  }

  void slot(int n, int32_t id, std::string coverage, std::string description) {
    ortofoto_slot& s = doc->ortofoto_slots[size_t(n)];
    s.raster_id = id;
    s.folder = std::move(coverage);
    s.description = std::move(description);
  }
  std::string snapshot(int32_t slot) const { return multi_foto_snapshot(app.work_folder, slot); }
  // The file of the orthophoto layer's one raster record; "" without one.
  std::string ortofoto_file() {
    map_layer* layer = doc->map.find_layer("0ortofoto");
    recordset* rs = layer ? layer->recordset() : nullptr;
    if (rs == nullptr || rs->count() != 1) return "";
    rs->first();
    return rs->current_record()->get_text_at(rs->raster_path_column);
  }

  std::string folder;
  std::array<std::string, 4> panes;
};

TEST_F(MultiFinestraOrtofoto, SnapshotsOfTheSlotsWithAnOrthophotoThenTheShownSlotAndTheDialog) {
  // Slot 2 is the latest raster (id 0, nothing named) and slot 4 nothing:
  // neither has a snapshot. Slot 3 shows the same flight as slot 1 with red
  // and green swapped.
  slot(0, 1, "", "Volo 2021");
  slot(1, 0, "", "Ultimo volo");
  slot(2, 0, "cov_infrarosso_2022", "Infrarosso 2022");
  slot(3, 0, "", "");
  doc->LoadOrtofoto(0, false);
  const std::string shown_file = ortofoto_file();
  ASSERT_EQ(shown_file, app.work_folder + "local_orto/1/mosaico.jpg");
  g.requests();

  ASSERT_TRUE(frame->SendCommand(ID_MULTI_FINESTRA_ORTOFOTO));

  const ui::Rect r = host->GetClientRect();
  std::array<std::unique_ptr<gfx::Bitmap>, 4> shots;
  for (int32_t n = 0; n < 4; ++n) {
    const bool wanted = n == 0 || n == 2;
    EXPECT_EQ(file_exists(snapshot(n)), wanted) << "slot " << n + 1;
    if (!wanted) continue;
    shots[size_t(n)] = gfx::Bitmap::from_file(snapshot(n));
    ASSERT_NE(shots[size_t(n)], nullptr) << "slot " << n + 1;
    EXPECT_EQ(shots[size_t(n)]->width(), r.Width()) << "slot " << n + 1;
    EXPECT_EQ(shots[size_t(n)]->height(), r.Height()) << "slot " << n + 1;
  }
  const red_green_swap swap = compare_red_green(*shots[0], *shots[2]);
  EXPECT_GT(swap.coloured, 0.1) << "slot 1's snapshot shows the demo's fields";
  EXPECT_GT(swap.turned, 0.95) << "slot 3's snapshot shows slot 3's coverage";

  // The coverage was asked for; slot 1's tiles came from the cache; no
  // latest raster was fetched for slot 2.
  const auto sent = g.requests();
  EXPECT_FALSE(sent.empty());
  for (const auto& request : sent) EXPECT_EQ(request.service, "cov_infrarosso_2022");

  // Slot 1, shown before, is shown again in the ordinary mode.
  EXPECT_EQ(doc->current_ortofoto_slot, 0);
  EXPECT_EQ(ortofoto_file(), shown_file);
  EXPECT_EQ(doc->link.message(1), u"Volo 2021");
  EXPECT_TRUE(doc->map.scale_bar_shown);

  ASSERT_EQ(dialogs, std::vector<int32_t>{IDD_MULTI_FOTO});
  EXPECT_EQ(folder, app.work_folder);
  const std::array<std::string, 4> want = {snapshot(0), snapshot(2), "", ""};
  EXPECT_EQ(panes, want);
  EXPECT_TRUE(boxes.empty());
}

// Mean difference of the colours of two pictures of one size over a
// rectangle of pixels.
double mean_difference(const gfx::Bitmap& a, const gfx::Bitmap& b, int x1, int y1, int x2, int y2) {
  int64_t sum = 0, n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x, ++n) {
      const gfx::Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
      sum += std::abs(p.r() - q.r()) + std::abs(p.g() - q.g()) + std::abs(p.b() - q.b());
    }
  return n ? double(sum) / double(3 * n) : 0;
}

// Each snapshot is the map as the screen shows it: beside the layers, the
// year's caption in the bottom band, so that a pane says its year.
TEST_F(MultiFinestraOrtofoto, EachSnapshotCarriesItsYearsCaption) {
  slot(0, 1, "", "Volo 2021");
  slot(1, 0, "", "");
  slot(2, 0, "cov_infrarosso_2022", "Infrarosso 2022");
  slot(3, 0, "", "");
  doc->LoadOrtofoto(0, false);
  ASSERT_TRUE(frame->SendCommand(ID_MULTI_FINESTRA_ORTOFOTO));
  // Slot 1 is shown again: its layers alone, without the overlay.
  const std::string layers_file = app.work_folder + "layers.jpg";
  MapHostSaveMapImage(*host, layers_file);
  const auto layers = gfx::Bitmap::from_file(layers_file);
  const auto shot = gfx::Bitmap::from_file(snapshot(0));
  ASSERT_NE(layers, nullptr);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), layers->width());
  ASSERT_EQ(shot->height(), layers->height());
  const int w = shot->width(), h = shot->height();
  // The caption's band on the left third, left of where a scale bar starts.
  const int band = int(doc->map.message_bar_height) + 24;
  EXPECT_GT(mean_difference(*shot, *layers, 0, h - band, w / 3, h), 20.0)
      << "the caption box and its text";
  EXPECT_LT(mean_difference(*shot, *layers, 0, 0, w, h - band - 10), 8.0)
      << "above it the same layers";
  EXPECT_TRUE(file_exists(snapshot(2)));
  EXPECT_FALSE(file_exists(snapshot(1)));
}

TEST_F(MultiFinestraOrtofoto, WithoutOrthophotosEveryOldSnapshotGoesAndThePanesStayEmpty) {
  slot(0, 0, "", "Ultimo volo");
  slot(2, 1, "", "Volo 2021");
  doc->LoadOrtofoto(2, false);
  slot(2, 0, "", "Volo 2021");  // cleared since it was shown
  g.requests();

  ASSERT_TRUE(frame->SendCommand(ID_MULTI_FINESTRA_ORTOFOTO));

  for (int32_t n = 0; n < 4; ++n) EXPECT_FALSE(file_exists(snapshot(n))) << "slot " << n + 1;
  EXPECT_EQ(doc->current_ortofoto_slot, 2) << "the slot shown before is loaded again";
  EXPECT_EQ(doc->link.message(1), u"Volo 2021");
  ASSERT_EQ(dialogs, std::vector<int32_t>{IDD_MULTI_FOTO});
  EXPECT_EQ(panes, (std::array<std::string, 4>{}));
}

}  // namespace
}  // namespace velmo
