// The map view's interaction callbacks in the offscreen main window: what
// each notification completes by layer, pending action and editing phase,
// fired through the map control's slots the view installed (and once
// through the mouse on the host). The operations other parts of the
// program provide are recorders bound in the document.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/entities/entita_particelle.h"
#include "client/setup/layer_setup.h"
#include "client/tests/main_window_fixture.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "core/geometry_measures.h"
#include "platform/base/codepage.h"
#include "platform/ui/input_sim.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

polygon square(double x, double y, double side) {
  polygon p;
  p.add_contour({{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}}, 0);
  return p;
}
polygon rectangle(double x1, double y1, double x2, double y2) {
  polygon p;
  p.add_contour({{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
  return p;
}

class counting_tools : public edit_tools_window {
 public:
  void OnResolveSuoloOverlaps() override {}
  void RunCommand(int32_t) override {}
  void ShowPickLayer(const std::u16string&) override {}
  void UpdateSelectionInfo() override { ++summaries; }
  int summaries = 0;
};

class recording_shift : public ortofoto_shift_points {
 public:
  void SetDeltaSliders(int32_t dx, int32_t dy) override { shifts.push_back({dx, dy}); }
  std::vector<std::pair<int32_t, int32_t>> shifts;
};

// What the view asked of the operations bound in the document.
struct asked {
  std::vector<std::string> calls;
  std::optional<int32_t> angle;
  geo_point at;
};

class GisViewCallbacks : public testing::main_window_test {
 protected:
  void SetUp() override {
    main_window_test::SetUp();
    if (HasFatalFailure()) return;
    SetupLayers(doc->map);
    doc->CreateCalibPointLayers();
    set_view_at_host_size();
    outside_operations& o = doc->outside;
    o.insert_scatto = [this](int32_t angle, double x, double y) {
      log.calls.push_back("insert_scatto");
      log.angle = angle;
      log.at = {x, y};
    };
    o.add_pianta_at_point = [this](double x, double y) {
      log.calls.push_back("add_pianta");
      log.at = {x, y};
    };
    o.merge_piante_groups = [this] { log.calls.push_back("merge"); };
    o.regular_planting = [this](ui::Wnd* parent) {
      log.calls.push_back(parent == view ? "planting" : "planting without the view");
      return planting_ok;
    };
    o.add_piante_grid = [this] { log.calls.push_back("add_grid"); };
    o.enter_editing = [this] { log.calls.push_back("enter_editing"); };
    o.survey_card = [this](int32_t card, int32_t polygon) {
      log.calls.push_back("card " + std::to_string(card) + " " + std::to_string(polygon));
    };
    o.collect_prog_poligono = [this](map_layer& l) {
      std::vector<int32_t> v;
      for (l.first(); !l.eof(); l.next()) v.push_back(l.get_long("prog_poligono"));
      log.calls.push_back("collect " + std::to_string(v.size()));
      return v;
    };
    o.assign_missing_prog_poligono = [this](map_layer& l, const std::vector<int32_t>& noted) {
      log.calls.push_back("assign after " + std::to_string(noted.size()));
      int32_t next = 0;
      for (int32_t n : noted) next = std::max(next, n);
      for (l.first(); !l.eof(); l.next())
        if (l.get_long("prog_poligono") == 0) l.set_long("prog_poligono", ++next);
    };
  }
  void TearDown() override {
    doc->delta_foto = nullptr;
    doc->edit_tools.reset();
    main_window_test::TearDown();
  }

  map_layer* layer(const char* name) { return doc->map.find_layer(name); }
  int32_t add(const char* name, const polygon& p) {
    return layer(name)->recordset()->add_geometry(p, 0);
  }
  std::set<int32_t> picked(const char* name) {
    std::set<int32_t> ids;
    map_layer* l = layer(name);
    for (l->first(); !l->eof(); l->next()) ids.insert(l->current_id());
    return ids;
  }
  counting_tools& open_tools() {
    doc->edit_tools = std::make_unique<counting_tools>();
    return static_cast<counting_tools&>(*doc->edit_tools);
  }
  // A map point under a window pixel.
  geo_point at_pixel(double px, double py) { return doc->map.window_to_map(px, py); }

  asked log;
  bool planting_ok = true;
};

TEST_F(GisViewCallbacks, TheFirstUpdateInstallsTheFiveWithTheView) {
  const host_callback_table& t = doc->map.host_callbacks;
  EXPECT_EQ(t.on_window_selected.fn, &CGISView::WindowSelectedCallback);
  EXPECT_EQ(t.on_segment_drawn.fn, &CGISView::SegmentDrawnCallback);
  EXPECT_EQ(t.on_right_click.fn, &CGISView::RightClickCallback);
  EXPECT_EQ(t.on_object_picked.fn, &CGISView::ObjectPickedCallback);
  EXPECT_EQ(t.on_point_entered.fn, &CGISView::PointEnteredCallback);
  for (const void* user : {t.on_window_selected.user, t.on_segment_drawn.user,
                           t.on_right_click.user, t.on_object_picked.user, t.on_point_entered.user})
    EXPECT_EQ(user, view);
}

TEST_F(GisViewCallbacks, ASegmentLooksTheWayItRunsOnTheScreen) {
  struct Case {
    const char* what;
    double dx, dy;  // window pixels from (200, 150)
    int32_t angle;
  } cases[] = {
      {"left to right", 60, 0, 0},   {"straight up", 0, -60, 90},
      {"straight down", 0, 60, -90}, {"right to left", -60, 0, -180},
      {"up and right", 40, -40, 45}, {"a little below east", 100, 1, 0},
  };
  for (const Case& c : cases) {
    log = {};
    doc->pending_action = 3;
    doc->update_hint.clear();
    const geo_point a = at_pixel(200, 150), b = at_pixel(200 + c.dx, 150 + c.dy);
    doc->map.fire_segment_drawn(a.x, a.y, b.x, b.y);
    ASSERT_TRUE(log.angle) << c.what;
    EXPECT_EQ(*log.angle, c.angle) << c.what;
    EXPECT_EQ(log.at, a) << c.what << ": at the segment's start";
    EXPECT_EQ(doc->update_hint, "tolmpart") << c.what;
    EXPECT_EQ(doc->pending_action, 3) << c.what << ": left for the next point";
  }
  // Nothing pending: nothing inserted.
  log = {};
  doc->pending_action = 0;
  doc->update_hint = "prima";
  doc->map.fire_segment_drawn(1500010, 5000100, 1500050, 5000100);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(doc->update_hint, "prima");
}

TEST_F(GisViewCallbacks, TwoClicksInSegmentModeReachTheShootingPoint) {
  doc->pending_action = 3;
  doc->link.set_mode(14, 0);
  ui::sim_click(*host, ui::MouseButton::Left, {100, 200});
  ui::sim_click(*host, ui::MouseButton::Left, {100, 120});
  ASSERT_TRUE(log.angle);
  EXPECT_EQ(*log.angle, 90);
  EXPECT_NEAR(log.at.x, at_pixel(100, 200).x, 1e-6);
  EXPECT_NEAR(log.at.y, at_pixel(100, 200).y, 1e-6);
}

TEST_F(GisViewCallbacks, APickOnTheParcelsWhileEditingKeepsEachParcelOnItsFirstPart) {
  map_layer* parts = layer("tolmpart");
  polygon three = square(1500100, 5000000, 20);
  three.add_contour(square(1500200, 5000000, 20).contour[0], 0);
  three.add_contour(square(1500300, 5000000, 20).contour[0], 0);
  const int32_t cut = add("tolmpart", three);
  ASSERT_TRUE(parts->seek(cut));
  parts->set_long("id_particella", 2001);
  parts->set_text("particella", "12");
  parts->set_long("se_row_id", 502001);
  const int32_t whole = add("tolmpart", square(1500100, 5000100, 20));
  ASSERT_TRUE(parts->seek(whole));
  parts->set_long("id_particella", 2002);
  parts->set_text("particella", "13");

  // Outside editing, or on another layer: nothing.
  doc->edit_lock_id = 0;
  doc->map.fire_object_picked("tolmpart");
  doc->edit_lock_id = 5;
  doc->map.fire_object_picked("tolmsuolo");
  EXPECT_EQ(parts->count(), 2);

  doc->map.fire_object_picked("TOLMPART");
  ASSERT_EQ(parts->count(), 4);
  std::vector<int32_t> ids;
  parts->all_ids(ids);
  std::vector<int32_t> kept;
  int32_t cleared = 0;
  for (int32_t id : ids) {
    parts->seek(id);
    if (parts->get_long("id_particella") == 2001) kept.push_back(id);
    if (parts->is_null("id_particella")) {
      ++cleared;
      EXPECT_TRUE(parts->is_null("particella")) << id;
      EXPECT_TRUE(parts->is_null("se_row_id")) << id;
    }
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(cleared, 2);
  int32_t lowest_part = 0;
  for (int32_t id : ids)
    if (parts->seek(id) && parts->get_long("id_particella") != 2002) {
      lowest_part = id;
      break;
    }
  EXPECT_EQ(kept[0], lowest_part) << "the part with the lowest id keeps the parcel";
  ASSERT_TRUE(parts->seek(kept[0]));
  EXPECT_EQ(parts->get_text("particella"), "12");
  EXPECT_EQ(parts->get_long("se_row_id"), 502001);
  ASSERT_TRUE(parts->seek(whole));
  EXPECT_EQ(parts->get_long("id_particella"), 2002) << "a whole parcel stays as it was";
}

TEST_F(GisViewCallbacks, ADrawingClosedOnALayerCompletesWhatThatLayerWants) {
  counting_tools& tools = open_tools();
  const auto nothing = [](int32_t) { return std::vector<std::string>{}; };
  struct Case {
    const char* what;
    const char* layer;               // as the control names it
    std::function<int32_t()> setup;  // the id the notification carries
    std::function<void(int32_t id)> check;
    std::function<std::vector<std::string>(int32_t id)> calls;
    int summaries;
  } cases[] = {
      {"a soil polygon: code 0, the next number, the only selection", "TOLMSUOLO",
       [&] {
         for (int32_t n : {1, 2}) {
           const int32_t id = add("tolmsuolo", square(1500000 + 30 * n, 5000000, 20));
           layer("tolmsuolo")->seek(id);
           layer("tolmsuolo")->set_long("prog_poligono", n);
           layer("tolmsuolo")->set_long("cod_varieta", 201);
           layer("tolmsuolo_picked")->pick_set()->add(id);
         }
         return add("tolmsuolo", square(1500200, 5000000, 20));
       },
       [&](int32_t id) {
         map_layer* soil = layer("tolmsuolo");
         ASSERT_TRUE(soil->seek(id));
         EXPECT_FALSE(soil->is_null("cod_varieta"));
         EXPECT_EQ(soil->get_long("cod_varieta"), 0);
         EXPECT_EQ(soil->get_long("prog_poligono"), 3);
         EXPECT_EQ(picked("tolmsuolo_picked"), std::set<int32_t>{id});
         EXPECT_EQ(doc->map.current_layer, layer("tolmsuolo_picked"));
       },
       [](int32_t) {
         return std::vector<std::string>{"collect 3", "assign after 3"};
       },
       1},
      {"a parcel loses what the excluded parcels cover", "tolmpart",
       [&] {
         add("tolmpart_ext", rectangle(1500050, 5000000, 1500150, 5000100));
         return add("tolmpart", rectangle(1500000, 5000000, 1500100, 5000100));
       },
       [&](int32_t) { EXPECT_NEAR(layer("tolmpart")->area(0), 5000, 1e-3); }, nothing, 0},
      {"an overlay polygon refreshes the summary", "overlay7", [] { return 4; }, [](int32_t) {},
       nothing, 1},
      {"a suspension without a code chooser goes again", "sospensioni",
       [&] {
         // The document binds the look-up dialog; this case has none.
         doc->outside.choose_code = nullptr;
         doc->link.set_mode(7, 0);
         return add("sospensioni", square(1500000, 5000000, 30));
       },
       [&](int32_t id) {
         EXPECT_FALSE(layer("sospensioni")->seek(id));
         EXPECT_EQ(doc->link.mode(), 1) << "the drawing is over";
       },
       nothing, 0},
      {"trees inside the drawn area go from the selected groups", "cancella_piante",
       [&] {
         vertex_list trees;
         trees.points = {{1500010, 5000010}, {1500090, 5000010}, {1500150, 5000010}};
         const int32_t group = layer("tolmpiante")->recordset()->add_geometry(trees, 0);
         layer("tolmpiante_picked")->pick_set()->add(group);
         return add("cancella_piante", rectangle(1500000, 5000000, 1500100, 5000100));
       },
       [&](int32_t) {
         map_layer* trees = layer("tolmpiante");
         trees->first();
         const auto* left = std::get_if<vertex_list>(trees->current_geometry());
         ASSERT_NE(left, nullptr);
         EXPECT_EQ(left->points, (std::vector<geo_point>{{1500150, 5000010}}));
         EXPECT_EQ(layer("cancella_piante")->count(), 0);
       },
       nothing, 0},
      {"a survey outline opens its card", "rili_sche_vino",
       [&] {
         doc->link.set_mode(7, 7);
         return add("rili_sche_vino", square(1500000, 5000000, 30));
       },
       [&](int32_t) { EXPECT_EQ(doc->link.mode(), 1); },
       [](int32_t id) { return std::vector<std::string>{"card 0 " + std::to_string(id)}; }, 0},
      {"id 0 does nothing", "tolmsuolo",
       [&] {
         add("tolmsuolo", square(1500000, 5000000, 20));
         return 0;
       },
       [&](int32_t) { EXPECT_EQ(layer("tolmsuolo_picked")->count(), 0); }, nothing, 0},
      {"a layer no case names is ignored", "strade",
       [&] { return add("ll_misura", square(1500000, 5000000, 30)); },
       [&](int32_t) { EXPECT_EQ(layer("ll_misura")->count(), 1); }, nothing, 0},
  };
  for (const Case& c : cases) {
    doc->map.clear_layers("*");
    while (doc->link.mode() != 1 || !doc->map.mode_stack.empty()) doc->link.set_mode(0, 0);
    log = {};
    tools.summaries = 0;
    boxes.clear();
    const int32_t id = c.setup();
    doc->map.fire_right_click(c.layer, id);
    c.check(id);
    EXPECT_EQ(log.calls, c.calls(id)) << c.what;
    EXPECT_EQ(tools.summaries, c.summaries) << c.what;
    EXPECT_TRUE(boxes.empty()) << c.what;
  }
}

TEST_F(GisViewCallbacks, AMeasurePolygonShowsItsWholeSquareMetresAndMetres) {
  // 50.782... x 24.317...: 1234.9 m² and 150.2 m.
  const double a = (75.1 + std::sqrt(75.1 * 75.1 - 4 * 1234.9)) / 2, b = 75.1 - a;
  const polygon p = rectangle(1500000, 5000000, 1500000 + a, 5000000 + b);
  ASSERT_NEAR(polygon_area(p), 1234.9, 1e-6);
  ASSERT_NEAR(polygon_perimeter(p), 150.2, 1e-6);
  doc->map.fire_right_click("ll_misura", add("ll_misura", p));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Superficie mq: 1234\nPerimetro m: 150");
  EXPECT_EQ(boxes[0].caption, u"Info");
  EXPECT_EQ(boxes[0].icon, ui::MB_ICONINFORMATION);
  EXPECT_EQ(boxes[0].owner, view);
  EXPECT_EQ(layer("ll_misura")->count(), 0);

  // A record that is not there: no box, the layer emptied all the same.
  boxes.clear();
  add("ll_misura", p);
  doc->map.fire_right_click("ll_misura", 999);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(layer("ll_misura")->count(), 0);

  // With the vineyard split pending the polygon is the split's: its
  // question comes instead (answered OK here: not Yes, nothing happens).
  doc->pending_action = 5;
  doc->map.fire_right_click("ll_misura", add("ll_misura", p));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Vuoi salvare il risultato della scomposizione?");
  EXPECT_EQ(boxes[0].buttons, ui::MB_YESNO);
  EXPECT_EQ(layer("ll_misura")->count(), 0);
}

TEST_F(GisViewCallbacks, OutsideEditingAClickNumbersPointsAndARightClickClearsMeasures) {
  map_layer* points = layer("puntid");
  ASSERT_NE(points, nullptr);
  struct Case {
    std::vector<int32_t> pids;
    int32_t next;
  } cases[] = {{{}, 1}, {{1, 2, 7}, 8}, {{3}, 4}};
  for (const Case& c : cases) {
    points->clear();
    for (int32_t pid : c.pids) {
      const int32_t id = points->recordset()->add_point(0, 1500000 + pid, 5000000);
      points->seek(id);
      points->set_long("pid", pid);
    }
    doc->pending_action = 4;
    doc->link.show_message("Indicare il punto", 0);
    doc->map.fire_point_entered(0, 1500123, 5000045);
    ASSERT_EQ(points->count(), int32_t(c.pids.size()) + 1);
    const int32_t id = int32_t(points->recordset()->last_id());
    ASSERT_TRUE(points->seek(id));
    EXPECT_EQ(points->get_long("pid"), c.next) << c.pids.size();
    const auto* at = std::get_if<geo_point>(points->current_geometry());
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(*at, (geo_point{1500123, 5000045}));
    EXPECT_EQ(doc->pending_action, 0);
    EXPECT_EQ(doc->link.message(0), u"");
  }
  // A click with nothing pending adds nothing.
  doc->map.fire_point_entered(0, 1500200, 5000045);
  EXPECT_EQ(points->count(), 2);

  // A right click that closes nothing: the measures and the soil to split go.
  doc->map.add_layer("svc:gis:suolo_da_scomporre", geometry_kind::polygon);
  add("svc:gis:suolo_da_scomporre", square(1500000, 5000000, 10));
  add("ll_misura", square(1500000, 5000000, 10));
  const int32_t before = doc->link.mode();
  doc->link.set_mode(7, 0);
  doc->map.fire_point_entered(2, 1500000, 5000000);
  EXPECT_EQ(layer("ll_misura")->count(), 0);
  EXPECT_EQ(layer("svc:gis:suolo_da_scomporre")->count(), 0);
  EXPECT_EQ(doc->link.mode(), before) << "the drawing ended";
  doc->map.fire_point_entered(2, 1500000, 5000000);  // nothing drawn at all
  EXPECT_EQ(layer("ll_misura")->count(), 0);
}

TEST_F(GisViewCallbacks, WhileEditingClicksCompleteTreesAndTheGrid) {
  struct Case {
    const char* what;
    int32_t pending;
    int32_t kind;
    bool planting_ok;
    std::vector<std::string> calls;
    int32_t pending_after;
  } cases[] = {
      {"a tree", 1, 0, true, {"add_pianta"}, 1},
      {"groups merged, back to the tools", 1, 2, true, {"merge", "enter_editing"}, 1},
      {"the grid's origin, OK", 2, 0, true, {"planting", "add_grid", "enter_editing"}, 0},
      {"the grid's origin, cancelled", 2, 0, false, {"planting", "enter_editing"}, 0},
      {"the grid cancelled", 2, 2, true, {"enter_editing"}, 0},
      {"a click with nothing pending", 0, 0, true, {}, 0},
      {"a right click with nothing pending", 0, 2, true, {"enter_editing"}, 0},
  };
  doc->edit_lock_id = 12;
  for (const Case& c : cases) {
    log = {};
    planting_ok = c.planting_ok;
    doc->pending_action = c.pending;
    doc->plant_grid.origin_x = doc->plant_grid.origin_y = 0;
    doc->map.fire_point_entered(c.kind, 1500321.5, 5000012.25);
    EXPECT_EQ(log.calls, c.calls) << c.what;
    EXPECT_EQ(doc->pending_action, c.pending_after) << c.what;
    if (c.pending == 2 && c.kind == 0) {
      EXPECT_EQ(doc->plant_grid.origin_x, 1500321.5) << c.what;
      EXPECT_EQ(doc->plant_grid.origin_y, 5000012.25) << c.what;
      EXPECT_FALSE(doc->plant_grid.points.empty()) << c.what << ": the grid computed";
    }
    if (c.pending == 1 && c.kind == 0) {
      EXPECT_EQ(log.at, (geo_point{1500321.5, 5000012.25}));
    }
  }
  // The right click ends a cut: the soil is decomposed once, the flag cleared.
  counting_tools& tools = open_tools();
  tools.m_bDecomposeAfterCut = true;
  polygon two = square(1500000, 5000000, 10);
  two.add_contour(square(1500050, 5000000, 10).contour[0], 0);
  add("tolmsuolo", two);
  entitaSuolo soil;
  soil.SetKeys(u"Suolo", u"Vista corr.", 5, 0);
  doc->soil_entity = &soil;
  doc->pending_action = 0;
  doc->map.fire_point_entered(2, 1500000, 5000000);
  EXPECT_FALSE(tools.m_bDecomposeAfterCut);
  EXPECT_EQ(tools.summaries, 1);
  EXPECT_EQ(layer("tolmsuolo")->count(), 2) << "the two parts are two polygons";
  doc->map.fire_point_entered(2, 1500000, 5000000);
  EXPECT_EQ(tools.summaries, 2);
  doc->soil_entity = nullptr;
}

TEST_F(GisViewCallbacks, TheShiftTakesItsTwoPointsAndNothingElseDoes) {
  recording_shift shift;
  doc->delta_foto = &shift;
  doc->edit_lock_id = 3;
  doc->pending_action = 1;  // tree entry would add a tree for each click
  const int32_t before = doc->link.mode();
  const size_t stacked = doc->map.mode_stack.size();
  doc->link.set_mode(1, 0);  // the dialog's point input
  shift.point_counter = 1;
  doc->map.fire_point_entered(0, 1000.2, 2000.9);
  EXPECT_EQ(shift.point_counter, 2);
  EXPECT_EQ(platform::utf16_to_cp1252(doc->link.message(0)),
            "Secondo punto sulla foto da shiftare");
  doc->map.fire_point_entered(2, 1003.9, 1998.1);
  EXPECT_EQ(shift.point_counter, 0);
  EXPECT_EQ(shift.shifts, (std::vector<std::pair<int32_t, int32_t>>{{3, -2}}));
  EXPECT_EQ(shift.points[0], (geo_point{1000.2, 2000.9}));
  EXPECT_EQ(shift.points[1], (geo_point{1003.9, 1998.1}));
  EXPECT_EQ(doc->link.message(0), u"");
  EXPECT_TRUE(log.calls.empty()) << "no tree, no return to the tools";
  EXPECT_EQ(doc->link.mode(), before) << "the map went back to its previous mode";
  EXPECT_EQ(doc->map.mode_stack.size(), stacked);
  // Not waiting: the click is the tree's again.
  doc->map.fire_point_entered(0, 1500000, 5000000);
  EXPECT_EQ(log.calls, std::vector<std::string>{"add_pianta"});
  EXPECT_EQ(shift.shifts.size(), 1u);
}

TEST_F(GisViewCallbacks, AWindowSelectsInTheChosenLayerOnly) {
  counting_tools& tools = open_tools();
  const int32_t inside = add("tolmsuolo", square(1500010, 5000010, 10));
  add("tolmsuolo", square(1500300, 5000010, 10));
  doc->window_select_layer.clear();
  doc->map.fire_window_selected(1500000, 5000000, 1500100, 5000100);
  EXPECT_EQ(layer("tolmsuolo_picked")->count(), 0);
  EXPECT_EQ(tools.summaries, 0);
  doc->window_select_layer = "tolmsuolo";
  doc->map.fire_window_selected(1500000, 5000000, 1500100, 5000100);
  EXPECT_EQ(picked("tolmsuolo_picked"), std::set<int32_t>{inside});
  EXPECT_EQ(tools.summaries, 1);
  doc->window_select_layer.clear();
}

}  // namespace
}  // namespace velmo
