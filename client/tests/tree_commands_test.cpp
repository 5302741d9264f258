// The Piante tab's commands on hand-made layers: trees found on a synthetic
// orthophoto inside the selected parcels, the search window's text, the
// soil drawn from a tree group with the real footprint library, single-tree
// entry and the polygon of tree deletion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/editing/tree_commands.h"
#include "client/tests/soil_edit_fixture.h"
#include "mapctl/control_mode.h"
#include "platform/base/numtext.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"

namespace velmo {
namespace {

using testing::box_polygon;
using testing::kE0;
using testing::kN0;
namespace gfx = platform::gfx;

polygon triangle(double x, double y, double side) {
  polygon p;
  p.add_contour(vertex_list{{{x, y}, {x + side, y}, {x, y + side}}}, 0);
  return p;
}

class TreeCommands : public testing::soil_document {
 protected:
  void SetUp() override {
    entitaPiante prototype;
    prototype.SetKeys(u"Piante", {}, 0, 0);
    doc.NewEntita(&prototype);
    doc.plant_entity = doc.entities.at(doc.last_entity_number).get();
    doc.entities_loaded_for_edit.insert(doc.last_entity_number);
  }
  void pick(const char* selection, int32_t id) {
    doc.map.find_layer(selection)->pick_set()->add(id);
  }
  // A tree group of tolmpiante with its variety.
  int32_t group(const std::vector<geo_point>& trees, const char* variety = nullptr) {
    map_layer* l = doc.map.find_layer("tolmpiante");
    const int32_t id = l->recordset()->add_geometry(vertex_list{trees}, 0);
    l->seek(id);
    if (variety) l->set_text("cod_varieta", variety);
    return id;
  }
  std::vector<geo_point> points_of(int32_t id) {
    map_layer* l = doc.map.find_layer("tolmpiante");
    if (!l->seek(id)) return {};
    const auto* v = std::get_if<vertex_list>(l->current_geometry());
    return v ? v->points : std::vector<geo_point>{};
  }
};

// The orthophoto: 110 x 60 pixels of one metre from (kE0 - 10, kN0 - 10),
// a light ground with a dark crown of 5 pixels about every tree.
constexpr double kOrthoWest = kE0 - 10, kOrthoSouth = kN0 - 10;
constexpr int32_t kOrthoWidth = 110, kOrthoHeight = 60;

class TreeDetection : public TreeCommands {
 protected:
  void SetUp() override {
    TreeCommands::SetUp();
    // Parcel 1001 a triangle (its box holds three trees outside it), 1005
    // a square to the east, 2001 north of the image, 3001 far away.
    parcel_a = put("tolmpart", triangle(kE0, kN0, 40), {{"id_particella", 1001}});
    parcel_b =
        put("tolmpart", box_polygon(kE0 + 50, kN0, kE0 + 90, kN0 + 40), {{"id_particella", 1005}});
    parcel_bare =
        put("tolmpart", box_polygon(kE0, kN0 + 60, kE0 + 40, kN0 + 100), {{"id_particella", 2001}});
    parcel_far = put("tolmpart", box_polygon(kE0 + 6000, kN0 + 5000, kE0 + 6040, kN0 + 5040),
                     {{"id_particella", 3001}});
    gfx::Bitmap image(kOrthoWidth, kOrthoHeight, gfx::PixelFormat::kRgb32);
    for (int32_t y = 0; y < kOrthoHeight; ++y)
      for (int32_t x = 0; x < kOrthoWidth; ++x) image.row(y)[x] = 0xFFB4BE96u;
    for (double east : {0.0, 50.0})
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          const int32_t ox = int32_t(east) + 7 + 11 * i, oy = 7 + 11 * j;
          const int32_t cx = ox + 10, cy = kOrthoHeight - 11 - oy;
          for (int32_t dy = -2; dy <= 2; ++dy)
            for (int32_t dx = -2; dx <= 2; ++dx)
              if (dx * dx + dy * dy <= 6) image.row(cy + dy)[cx + dx] = 0xFF283C1Eu;
          const geo_point centre{kE0 + ox + 0.5, kN0 + oy + 0.5};
          (east == 0 ? (ox + oy < 40 ? trees_a : outside_a) : trees_b).push_back(centre);
        }
    ASSERT_EQ(gfx::save_image(image, dir.file("ortho.png"), "image/png"), gfx::Status::kOk);
    map_layer* ortho = doc.map.find_layer("0ortofoto");
    ASSERT_NE(ortho, nullptr);
    ASSERT_NE(
        ortho->recordset()->add_raster_file(dir.file("ortho.png"), kOrthoWest, kOrthoSouth,
                                            kOrthoWest + kOrthoWidth, kOrthoSouth + kOrthoHeight),
        0);
  }

  // Each found point within a metre of one expected tree, every tree once.
  void expect_trees(const std::vector<geo_point>& found, const std::vector<geo_point>& expected) {
    std::vector<int> hits(expected.size(), 0);
    for (const geo_point& p : found)
      for (size_t k = 0; k < expected.size(); ++k)
        if (std::abs(p.x - expected[k].x) <= 1 && std::abs(p.y - expected[k].y) <= 1) ++hits[k];
    EXPECT_EQ(found.size(), expected.size());
    EXPECT_EQ(hits, std::vector<int>(expected.size(), 1));
  }

 public:
  platform::temp_dir dir;
  int32_t parcel_a = 0, parcel_b = 0, parcel_bare = 0, parcel_far = 0;
  std::vector<geo_point> trees_a, outside_a, trees_b;
};

TEST_F(TreeDetection, TheTreesInsideTheSelectedParcelsBecomeOneSelectedGroup) {
  ASSERT_EQ(trees_a.size(), 6u);
  ASSERT_EQ(outside_a.size(), 3u);
  std::vector<geo_point> both = trees_a;
  both.insert(both.end(), trees_b.begin(), trees_b.end());
  struct Case {
    const char* what;
    std::vector<int32_t TreeDetection::*> parcels;
    std::vector<geo_point> expected;
  } cases[] = {
      {"one parcel: the trees of its box outside it are dropped",
       {&TreeDetection::parcel_a},
       trees_a},
      {"two parcels give one group", {&TreeDetection::parcel_a, &TreeDetection::parcel_b}, both},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_layer* plants = doc.map.find_layer("tolmpiante");
    map_layer* plants_picked = doc.map.find_layer("tolmpiante_picked");
    plants->clear();
    const int32_t old = group({{kE0 + 1, kN0 + 1}}, "301");
    pick("tolmpiante_picked", old);
    doc.map.find_layer("tolmpart_picked")->clear();
    for (auto member : c.parcels) pick("tolmpart_picked", this->*member);

    RicavaPianteDaOrtofoto(doc, nullptr);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(plants->count(), 2);
    const int32_t fresh = int32_t(plants->recordset()->last_id());
    EXPECT_EQ(fresh, old + 1);
    EXPECT_EQ(ids("tolmpiante_picked"), std::vector<int32_t>{fresh});
    expect_trees(points_of(fresh), c.expected);
    ASSERT_TRUE(plants->seek(fresh));
    EXPECT_TRUE(plants->is_null("cod_varieta"));
    EXPECT_TRUE(plants->is_null("id_particella"));
    EXPECT_EQ(doc.map.find_layer("ll_tmp_p"), nullptr);
    EXPECT_EQ(doc.map.find_raster("segm"), nullptr);
    EXPECT_EQ(plants_picked->count(), 1);
  }
}

TEST_F(TreeDetection, NothingFoundOrNothingToSearchChangesNothing) {
  struct Case {
    const char* what;
    std::vector<int32_t TreeDetection::*> parcels;
    std::string message;  // "" none
  } cases[] = {
      {"no tree on the parcel", {&TreeDetection::parcel_bare}, ""},
      {"no parcel selected", {}, "Selezionare almeno una particella"},
      {"parcels so far apart that their box is over the cap",
       {&TreeDetection::parcel_a, &TreeDetection::parcel_far},
       "Le particelle selezionate coprono un'area troppo estesa per la ricerca delle piante"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    map_layer* plants = doc.map.find_layer("tolmpiante");
    plants->clear();
    const int32_t old = group({{kE0 + 1, kN0 + 1}});
    pick("tolmpiante_picked", old);
    doc.map.find_layer("tolmpart_picked")->clear();
    for (auto member : c.parcels) pick("tolmpart_picked", this->*member);

    RicavaPianteDaOrtofoto(doc, nullptr);
    EXPECT_EQ(plants->count(), 1);
    EXPECT_EQ(ids("tolmpiante_picked"), std::vector<int32_t>{old}) << "the selection stays";
    EXPECT_EQ(doc.map.find_layer("ll_tmp_p"), nullptr);
    EXPECT_EQ(doc.map.find_raster("segm"), nullptr);
    if (c.message.empty()) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, c.message);
      EXPECT_EQ(shown[0].caption, "Piante");
    }
  }
}

TEST(TreeSearchWindow, SevenDigitEdgesGoToMultiplesOfTenOutsideTheParcels) {
  // The text as a default stream writes each number.
  EXPECT_EQ(pixel_copy_text(2478998, 4639646, 2479046, 4639594.5),
            "ext_x1:2.479e+06;ext_y1:4.63965e+06;ext_x2:2.47905e+06;ext_y2:4.63959e+06;"
            "pixel_value:1");
  EXPECT_EQ(pixel_copy_text(12.5, 20, 1.25e6, -3),
            "ext_x1:12.5;ext_y1:20;ext_x2:1.25e+06;ext_y2:-3;"
            "pixel_value:1");
  // Whatever the last digit of a parcel's extent, the window as written
  // lies on multiples of 10 and holds the extent.
  for (int d = 0; d < 10; ++d) {
    const double x1 = 2479000 + d, y1 = 4639600 + d, x2 = x1 + 37, y2 = y1 + 53;
    const std::string text = pixel_copy_text(x1 - 5, y2 + 5, x2 + 5, y1 - 5);
    SCOPED_TRACE(text);
    std::vector<double> edges;
    for (const char* key : {"ext_x1:", "ext_y1:", "ext_x2:", "ext_y2:"}) {
      const size_t at = text.find(key) + std::string(key).size();
      edges.push_back(platform::parse_double(std::string_view(text).substr(at)));
    }
    for (double e : edges) EXPECT_EQ(std::fmod(e, 10.0), 0.0) << e;
    EXPECT_LE(edges[0], x1);
    EXPECT_GE(edges[1], y2);
    EXPECT_GE(edges[2], x2);
    EXPECT_LE(edges[3], y1);
  }
  // The cap counts the cells of the window as written.
  EXPECT_EQ(search_window_cells(2478998, 4639646, 2479046, 4639594.5), 50 * 60);
  EXPECT_EQ(search_window_cells(1650000, 4810000, 1655000, 4815000), 25000000);
  EXPECT_GT(search_window_cells(1650000, 4810000, 1655010, 4815000), kMaxSearchCells);
}

TEST_F(TreeCommands, TreePointsStartSingleTreeEntryWithTheSelectionEmptied) {
  const int32_t old = group({{kE0 + 1, kN0 + 1}, {kE0 + 2, kN0 + 2}});
  pick("tolmpiante_picked", old);
  DrawPuntinaturaPiante(doc);
  EXPECT_EQ(doc.pending_action, CTolmviewV2Doc::kPendingTrees);
  EXPECT_EQ(doc.link.mode(), 1);
  EXPECT_EQ(doc.update_hint, "tolmpiante");
  EXPECT_EQ(count("tolmpiante_picked"), 0);
  // So the first click adds a tree rather than emptying a selection.
  doc.AddPiantaAtPoint(kE0 + 10, kN0 + 10);
  EXPECT_EQ(count("tolmpiante"), 2);

  // Without the plant layer loaded (no server to load it from) the check
  // tells and nothing starts.
  doc.pending_action = 0;
  doc.entities_loaded_for_edit.clear();
  shown.clear();
  const int32_t mode = doc.link.mode();
  DrawPuntinaturaPiante(doc);
  EXPECT_EQ(doc.pending_action, 0);
  EXPECT_EQ(doc.link.mode(), mode);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(TreeCommands, TreeDeletionDrawsOnItsLayerAndKeepsADrawingUnderWay) {
  DeletePianteInPolygon(doc);
  ASSERT_NE(doc.map.current_layer, nullptr);
  EXPECT_EQ(doc.map.current_layer->name, "cancella_piante");
  EXPECT_EQ(doc.link.mode(), 7);
  const size_t stacked = doc.map.mode_stack.size();

  // Pressed while drawing: only the current layer changes.
  doc.map.select_layer("tolmsuolo");
  DeletePianteInPolygon(doc);
  EXPECT_EQ(doc.map.current_layer->name, "cancella_piante");
  EXPECT_EQ(doc.link.mode(), 7);
  EXPECT_EQ(doc.map.mode_stack.size(), stacked);
}

class SoilFromTrees : public TreeCommands {
 protected:
  void SetUp() override {
    TreeCommands::SetUp();
    put("tolmpart", box_polygon(kE0, kN0, kE0 + 40, kN0 + 40), {{"id_particella", 1001}});
    put("tolmpart", box_polygon(kE0 + 40, kN0, kE0 + 80, kN0 + 40), {{"id_particella", 1005}});
    // A row of variety 302 whose link distance joins the two clusters.
    map_layer* codes = doc.map.find_layer("tolmcods_piante");
    ASSERT_NE(codes, nullptr);
    const int32_t row = codes->recordset()->add_geometry(geometry_value{}, 0);
    codes->seek(row);
    codes->set_long("cod_vari", 302);
    codes->set_double("raggio_ext", 10);
    codes->set_double("raggio_int", 10);
    codes->set_long("trascura_buco", 100);
    codes->set_long("sup_isolata", 100);
    codes->set_long("analisi_vicinanza", 30);
    codes->recordset()->update_indexes(false, row);
    ASSERT_TRUE(codes->seek_key("302"));
    ASSERT_EQ(codes->get_double("analisi_vicinanza"), 30);
    // Two clusters of four trees 5 m apart, 23 m between them, on either
    // side of the parcels' common side.
    for (double west : {kE0 + 20.0, kE0 + 48.0})
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) trees.push_back({west + 5.0 * i, kN0 + 15 + 5.0 * j});
  }
  // The footprint area the library gives for the trees with the values.
  double footprint_area(double raggio_int, double buco, double isolata, double vicinanza) {
    std::vector<ntt_point> points;
    for (const geo_point& t : trees) points.push_back({t.x, t.y});
    const oli_trees given{int32_t(points.size()), points.data()};
    double radius = 10, area = 0;
    int32_t isolated = 0;
    ntt_geometry* result = nullptr;
    doc.oli_get_ntt_ingombro(nullptr, &radius, raggio_int, buco, isolata, vicinanza, &given, 0,
                             &result, &isolated, &area, 5.0, 9999999);
    if (!result) return -1;
    doc.map.add_layer("probe", geometry_kind::polygon);
    map_layer* probe = doc.map.find_layer("probe");
    probe->recordset()->add_ntt_geometry(*result);
    doc.oli_free_mem_ntt(result);
    const double a = probe->area(0);
    doc.map.remove_layer("probe");
    return a;
  }
  std::vector<geo_point> trees;
};

TEST_F(SoilFromTrees, TheFootprintBecomesSelectedSoilDividedByTheParcels) {
  ASSERT_NE(doc.oli_get_ntt_ingombro, nullptr) << "tarnooliar.so beside the tests";
  const double defaults = footprint_area(10, 100, 100, 20);
  const double linked = footprint_area(10, 100, 100, 30);
  ASSERT_GT(defaults, 0);
  ASSERT_GT(linked, defaults + 100) << "a link distance of 30 joins the clusters";
  struct Case {
    const char* what;
    const char* variety;
    double area;
  } cases[] = {
      {"a variety without a row: 10, 100, 100, 20", "999", defaults},
      {"no variety: the same defaults", nullptr, defaults},
      {"the variety's row", "302", linked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.map.find_layer("tolmsuolo")->clear();
    doc.map.find_layer("tolmpiante")->clear();
    pick("tolmpiante_picked", group(trees, c.variety));

    SuoloDaPiante(doc, nullptr, {});
    EXPECT_TRUE(shown.empty());
    const auto areas = area_by_parcel("tolmsuolo");
    ASSERT_EQ(areas.size(), 2u) << "divided by the two parcels";
    EXPECT_NEAR(areas.at(1001) + areas.at(1005), c.area, 0.01);
    std::vector<int32_t> all = ids("tolmsuolo");
    EXPECT_EQ(ids("tolmsuolo_picked"), all);
    EXPECT_EQ(count("tolmpiante_picked"), 0);
    EXPECT_EQ(count("tolmpiante"), 1);
    EXPECT_EQ(doc.map.find_layer("oliare_risultato"), nullptr);
  }
}

TEST_F(SoilFromTrees, WithoutOneGroupOrTheLibraryAMessageAndNothingElse) {
  struct Case {
    const char* what;
    int groups;
    bool library;
    const char* message;
  } cases[] = {
      {"no group", 0, true, "Selezionare uno e un solo gruppo di piante"},
      {"two groups", 2, true, "Selezionare uno e un solo gruppo di piante"},
      {"the library missing", 1, false,
       "La libreria delle impronte degli oliveti non \xE8 disponibile"},
  };
  const auto entry = doc.oli_get_ntt_ingombro;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    doc.map.find_layer("tolmpiante")->clear();
    for (int k = 0; k < c.groups; ++k) pick("tolmpiante_picked", group(trees));
    doc.oli_get_ntt_ingombro = c.library ? entry : nullptr;
    SuoloDaPiante(doc, nullptr, {});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].caption, "Piante");
    EXPECT_EQ(count("tolmsuolo"), 0);
    EXPECT_EQ(count("tolmpiante_picked"), c.groups);
  }
  doc.oli_get_ntt_ingombro = entry;
}

}  // namespace
}  // namespace velmo
