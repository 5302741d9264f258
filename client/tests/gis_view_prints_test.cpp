// The map prints: their names, scales and folder, and a run of two sheet
// prints and the overview against the demo GIS server.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/tests/demo_window_fixture.h"
#include "client/views/gis_view_print_names.h"
#include "client/views/view_commands.h"
#include "core/date_text.h"
#include "core/files.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/base/folders.h"
#include "platform/base/fs.h"
#include "platform/gfx/bitmap.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

TEST(PrintNames, ScaleRisesToTheNextMultipleOf500) {
  const struct { double in, out; } cases[] = {{2730, 3000}, {3000, 3000}, {3000.5, 3500}, {1, 500}};
  for (const auto& c : cases) EXPECT_EQ(print_scale(c.in), c.out) << c.in;
}

TEST(PrintNames, FileNamesAndOverviewTitles) {
  std::set<std::string> written;
  const struct {
    const char* title;
    int32_t id;
    const char* name;
  } cases[] = {
      {"VALDOLIVA  -  Foglio 1", 11, "VALDOLIVA  -  Foglio 1"},
      {"", 12, "foglio_12"},
      {"VALDOLIVA  -  Foglio 1", 13, "VALDOLIVA  -  Foglio 1_13"},
      {"A/B\\C:..", 14, "A_B_C_.."},
      {"../../etc", 15, ".._.._etc"},
      {"Citt\xE0 * 2", 16, "Citt\xE0 _ 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(print_file_name(c.title, c.id, written), c.name) << c.title;
  EXPECT_EQ(overview_title("VALDOLIVA  -  Foglio 1"), "VALDOLIVA");
  EXPECT_EQ(overview_title("VALDOLIVA - Foglio 1"), "VALDOLIVA - Foglio 1");
  EXPECT_EQ(overview_title(""), "");
}

class MapPrints : public testing::demo_window_test {
 protected:
  void SetUp() override {
    demo_window_test::SetUp();
    if (HasFatalFailure()) return;
    folder = print_root() + apply_date_mask(current_date_text(), "DD-MM-YYYY") + "/";
    put("gis_tavo_foglio", 2479000, 4639600, 2480000, 4640400);
    put("ilo_azienda", 2479200, 4639800, 2479500, 4640100, {{"controllo", "A"}, {"label", "7"}});
    put("ilo_azienda", 2479600, 4639800, 2479900, 4640100, {{"controllo", "C"}, {"label", "8"}});
    put("tolmpart", 2479250, 4639850, 2479450, 4640050, {{"particella", "101"}});
    put("gis_comu", 2478800, 4639400, 2481200, 4640600);
    doc->map.set_extent(2400000, 4700000, 2400100, 4699900);
  }
  void put(const char* layer, double x1, double y1, double x2, double y2,
           std::vector<std::pair<const char*, const char*>> values = {}) {
    map_layer* l = doc->map.find_layer(layer);
    ASSERT_NE(l, nullptr) << layer;
    const int32_t id = l->recordset()->add_rectangle(x1, y1, x2, y2);
    ASSERT_NE(id, 0) << layer;
    ASSERT_TRUE(l->seek(id));
    for (const auto& [column, value] : values) l->set_text(column, value);
  }
  int count(const char* layer) { return doc->map.find_layer(layer)->count(); }

  std::string folder;
};

TEST_F(MapPrints, SheetsThenOverviewIntoTodaysFolder) {
  doc->current_entity_id = 1;
  const std::string description = doc->DescribeFoglio(1);
  ASSERT_NE(description.find("  -  Foglio "), std::string::npos) << description;
  const std::string municipality = overview_title(description);
  doc->ortofoto_slots[0].description = "Volo 2021";

  view->StampaFoglio(400, 300);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Info");
  EXPECT_EQ(boxes[0].text, platform::cp1252_to_utf16("Verr\xE0 creata la cartella: " +
                                                     folder.substr(0, folder.size() - 1)));
  const std::string sheet = folder + description + ".jpg";
  auto image = gfx::Bitmap::from_file(sheet);
  ASSERT_NE(image, nullptr) << sheet;
  EXPECT_EQ(image->width(), 400);
  EXPECT_EQ(image->height(), 300);
  EXPECT_EQ(count("gis_qu"), 1);
  EXPECT_EQ(count("ilo_azienda"), 2) << "the document's layers stay";
  for (const char* temp : {"ftmp.dat", "itmp.dat", "ptmp.dat"})
    EXPECT_FALSE(file_exists(folder + temp)) << temp;

  // The same sheet again: the folder is there, the name gets the id.
  view->StampaFoglio(400, 300);
  EXPECT_EQ(boxes.size(), 1u) << "the folder is made once";
  EXPECT_TRUE(file_exists(folder + description + "_1.jpg"));
  EXPECT_EQ(count("gis_qu"), 2);

  view->StampaQuadroUnione(400, 300);
  EXPECT_TRUE(file_exists(folder + municipality + ".jpg"));
  EXPECT_EQ(count("gis_qu"), 0);
  for (const char* temp : {"ftmp.dat", "ctmp.dat"}) EXPECT_FALSE(file_exists(folder + temp));
  EXPECT_EQ(boxes.size(), 1u);
  // The document's map keeps its view.
  EXPECT_NEAR(doc->map.view_extent.x1, 2400000, 1e-6);

  ASSERT_TRUE(frame->SendCommand(ID_APRI_CARTELLA_STAMPE));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], platform::cp1252_to_utf16(print_root()));
}

// The share of the picture that is not near white, over the empty top of
// the sheet (a fifth to four fifths across, an eighth to three tenths down).
double coloured_share(const gfx::Bitmap& b) {
  int64_t n = 0, all = 0;
  for (int y = b.height() / 8; y < b.height() * 3 / 10; ++y)
    for (int x = b.width() / 5; x < b.width() * 4 / 5; ++x, ++all) {
      const gfx::Color p = b.get_pixel(x, y);
      if (p.r() < 200 || p.g() < 200 || p.b() < 200) ++n;
    }
  return double(n) / double(all);
}

// The header names slot 1's orthophoto: the print shows it, whether the
// slot holds a flight by id or a coverage; a slot with neither prints none.
TEST_F(MapPrints, SlotOnesFlightOrCoverageGivesThePrintItsOrthophoto) {
  doc->current_entity_id = 1;
  const std::string name = folder + doc->DescribeFoglio(1);
  struct Case {
    int32_t raster_id;
    const char* coverage;
    bool photo;
    const char* suffix;  // the later prints of a sheet in a run
  } cases[] = {{1, "", true, ""}, {0, "cov_ortofoto_2023", true, "_1"}, {0, "", false, "_1"}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.raster_id) + " " + c.coverage;
    const std::string file = name + c.suffix + ".jpg";
    ortofoto_slot& s = doc->ortofoto_slots[0];
    s.raster_id = c.raster_id;
    s.folder = c.coverage;
    s.description = "Volo";
    g.requests();
    view->StampaFoglio(400, 300);
    auto image = gfx::Bitmap::from_file(file);
    ASSERT_NE(image, nullptr) << what;
    const double share = coloured_share(*image);
    int tiles = 0;
    for (const auto& r : g.requests()) {
      if (r.service == "describe_foglio") continue;
      if (*c.coverage) {
        EXPECT_EQ(r.service, c.coverage);
      }
      ++tiles;
    }
    if (c.photo) {
      EXPECT_GT(share, 0.5) << what;
      EXPECT_GT(tiles, 0) << what << ": the tiles come from the document's session";
    } else {
      EXPECT_LT(share, 0.02) << what << ": no orthophoto named";
      EXPECT_EQ(tiles, 0) << what;
    }
  }
  // The document's own orthophoto layer was never touched.
  EXPECT_EQ(count("0ortofoto"), 0);
}

TEST_F(MapPrints, SheetPrintAtA4MatchesItsReference) {
  doc->current_entity_id = 1;
  doc->ortofoto_slots[0].description = "Volo 2021";
  view->StampaFoglio(3342, 2315);
  auto image = gfx::Bitmap::from_file(folder + doc->DescribeFoglio(1) + ".jpg");
  ASSERT_NE(image, nullptr);
  testing::expect_golden(*image, "print_sheet_a4.png");
}

}  // namespace
}  // namespace velmo
