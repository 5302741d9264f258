#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/record_schema.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"

namespace velmo {
namespace {

using testing::add_parcels;
using testing::grid_square;

std::vector<std::string> names(const map_control& ctl) {
  std::vector<std::string> out;
  for (const auto& [name, slot] : ctl.layers()) out.push_back(name);
  return out;
}

TEST(LayerRegistry, AddLayerTwiceGivesOneLayerWithItsSelection) {
  map_control ctl;
  map_layer* a = ctl.add_layer("1mappa", geometry_kind::polygon);
  ctl.add_layer("0ortofoto", geometry_kind::polygon);
  EXPECT_EQ(ctl.current_layer->name, "0ortofoto");
  map_layer* again = ctl.add_layer("1mappa", geometry_kind::point, "whatever");
  EXPECT_EQ(again, a);
  EXPECT_EQ(ctl.current_layer, a);
  EXPECT_EQ(a->recordset()->kind(), geometry_kind::polygon);
  EXPECT_EQ(a->schema(), nullptr);
  // Held (and drawn) in byte order of their names, each with its selection.
  EXPECT_EQ(names(ctl), (std::vector<std::string>{"0ortofoto", "0ortofoto_picked", "1mappa",
                                                  "1mappa_picked"}));
  map_layer* sel = ctl.find_layer("1mappa_picked");
  ASSERT_NE(sel, nullptr);
  EXPECT_TRUE(sel->is_selection());
  EXPECT_EQ(sel->recordset(), a->recordset());
  EXPECT_EQ(sel->pick_set()->source(), a->recordset());
}

TEST(LayerRegistry, ReplyLayersAndPlainTablesAreNotPickable) {
  struct row {
    const char* name;
    geometry_kind kind;
    bool pickable;
  };
  for (const row& r : {row{"svc:gis:suolo_da_scomporre", geometry_kind::polygon, false},
                       row{"tmp_ricerca", geometry_kind::none, false},
                       row{"tolmpart", geometry_kind::polygon, true},
                       row{"SVC:gis:x", geometry_kind::point, true}}) {
    map_control ctl;
    map_layer* layer = ctl.add_layer(r.name, r.kind);
    EXPECT_EQ(layer->is_pickable(), r.pickable) << r.name;
    EXPECT_EQ(ctl.get_env(r.name, "pickable"), r.pickable ? "on" : "off") << r.name;
    // The selection layer keeps its own flag.
    EXPECT_TRUE(ctl.find_layer(std::string(r.name) + "_picked")->is_pickable()) << r.name;
  }
}

TEST(LayerRegistry, FindLayerIgnoresCaseOnlyForTheCurrentLayer) {
  map_control ctl;
  map_layer* a = ctl.add_layer("Alfa", geometry_kind::point);
  map_layer* b = ctl.add_layer("Beta", geometry_kind::point);
  EXPECT_EQ(ctl.find_layer(""), b);
  EXPECT_EQ(ctl.find_layer("BETA"), b);
  EXPECT_EQ(ctl.find_layer("alfa"), nullptr);
  EXPECT_EQ(ctl.find_layer("Alfa"), a);
  EXPECT_FALSE(ctl.select_layer("nothing"));
  EXPECT_EQ(ctl.current_layer, nullptr);
}

void count_calls(void* user) { ++*static_cast<int*>(user); }

TEST(LayerRegistry, ClearLayersBySelector) {
  struct row {
    const char* selector;
    std::vector<int32_t> counts;  // a, a_picked, b, b_picked, c, c_picked after clearing
  };
  const row rows[] = {
      {"*S", {2, 0, 1, 0, 0, 0}},
      {"*s", {2, 0, 1, 0, 0, 0}},
      {"*L", {0, 0, 0, 0, 0, 0}},  // emptying records empties their selections too
      {"*", {0, 0, 0, 0, 0, 0}},
      {"a;b_picked", {0, 0, 1, 0, 0, 0}},
      {"b,missing", {2, 1, 0, 0, 0, 0}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.selector);
    map_control ctl;
    int invalidations = 0;
    ctl.set_invalidate_callback(count_calls, &invalidations);
    for (const char* n : {"a", "b", "c"}) ctl.add_layer(n, geometry_kind::point);
    ctl.find_layer("a")->recordset()->add_geometry(geo_point{1600000, 4800000}, 0);
    ctl.find_layer("a")->recordset()->add_geometry(geo_point{1600010, 4800010}, 0);
    ctl.find_layer("b")->recordset()->add_geometry(geo_point{1600020, 4800020}, 0);
    ctl.find_layer("a_picked")->pick_set()->add(1);
    ctl.find_layer("b_picked")->pick_set()->add(1);
    int layer_calls = 0;
    for (const char* n : {"a", "a_picked", "b", "b_picked", "c", "c_picked"})
      ctl.find_layer(n)->set_callback(count_calls, &layer_calls);
    ctl.map_dirty = false;
    ctl.clear_layers(r.selector);
    std::vector<int32_t> counts;
    for (const char* n : {"a", "a_picked", "b", "b_picked", "c", "c_picked"})
      counts.push_back(ctl.find_layer(n)->count());
    EXPECT_EQ(counts, r.counts);
    EXPECT_EQ(invalidations, 1);
    EXPECT_TRUE(ctl.map_dirty);
    EXPECT_FALSE(ctl.painting_suspended);
    EXPECT_GT(layer_calls, 0);
  }
}

TEST(LayerRegistry, ClearLayersByKindSkipsEmptyLayersByNameClearsThem) {
  map_control ctl;
  ctl.add_layer("empty", geometry_kind::point);
  int calls = 0;
  ctl.find_layer("empty")->set_callback(count_calls, &calls);
  ctl.clear_layers("*");
  EXPECT_EQ(calls, 0);
  ctl.clear_layers("empty");
  EXPECT_EQ(calls, 1);
}

TEST(LayerRegistry, RemoveLayerClearsEveryReference) {
  map_control ctl;
  map_layer* keep = add_parcels(ctl);
  map_layer* gone = ctl.add_layer("tolmpart", geometry_kind::polygon);
  map_layer* gone_sel = ctl.find_layer("tolmpart_picked");
  map_layer* work = ctl.add_selection_layer("tolmpart_work", "tolmpart");
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(ctl.add_selection_layer("x_picked", "absent"), nullptr);
  gone->recordset()->add_geometry(grid_square(1700000, 4900000, 50), 0);
  work->pick_set()->add(1);
  // References to the data layer and to both selections.
  ctl.current_layer = gone;
  ctl.pick_context = gone_sel;
  ctl.mode = mode_record{13, 0, work, u""};
  ctl.mode_stack.push_back(mode_record{7, 0, gone, u""});
  ctl.mode_stack.push_back(mode_record{1, 0, keep, u""});

  ctl.remove_layer("tolmpart_picked");  // a selection layer's name: nothing
  EXPECT_NE(ctl.find_layer("tolmpart_picked"), nullptr);
  ctl.remove_layer("Tolmpart");  // exact names only
  EXPECT_NE(ctl.find_layer("tolmpart"), nullptr);

  ctl.map_dirty = false;
  ctl.remove_layer("tolmpart");
  EXPECT_TRUE(ctl.map_dirty);
  EXPECT_EQ(names(ctl), (std::vector<std::string>{"parcels", "parcels_picked"}));
  EXPECT_EQ(ctl.current_layer, nullptr);
  EXPECT_EQ(ctl.pick_context, nullptr);
  EXPECT_EQ(ctl.mode.layer, nullptr);
  EXPECT_EQ(ctl.mode.mode, 13);
  ASSERT_EQ(ctl.mode_stack.size(), 2u);
  EXPECT_EQ(ctl.mode_stack[0].layer, nullptr);
  EXPECT_EQ(ctl.mode_stack[1].layer, keep);
  // The definition the parcels use stays; the other layer is untouched.
  EXPECT_NE(ctl.find_recordset("parcel_def"), nullptr);
  EXPECT_EQ(keep->count(), 3);
  // The name can be used again.
  EXPECT_EQ(ctl.add_layer("tolmpart", geometry_kind::point)->count(), 0);
}

TEST(LayerRegistry, RecordsetDefinitions) {
  map_control ctl;
  record_schema* first = ctl.create_recordset("tmp_ricerca", "ID_PROV int,ISTATP string,DENO_PROV string,QUANTI int");
  record_schema* second = ctl.create_recordset("tmp_ricerca", "OTHER double");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->column_count(), 4);
  EXPECT_EQ(first->name(), "tmp_ricerca");
  map_layer* layer = ctl.add_layer("tmp_ricerca", geometry_kind::none, "tmp_ricerca");
  EXPECT_EQ(layer->schema(), first);
  EXPECT_EQ(ctl.get_env("tmp_ricerca", "descriptor"), "tmp_ricerca");
  layer->recordset()->add_geometry(geometry_value{}, 0);
  layer->set_text("istatp", "048");

  // Removing the definition leaves the layer's recordset working; a new
  // definition of the name may be made.
  ctl.remove_recordset("tmp_ricerca");
  ctl.remove_recordset("tmp_ricerca");
  EXPECT_EQ(ctl.find_recordset("tmp_ricerca"), nullptr);
  EXPECT_EQ(layer->get_text("ISTATP"), "048");
  record_schema* fresh = ctl.create_recordset("tmp_ricerca", "OTHER double");
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->column_count(), 1);
  EXPECT_EQ(layer->schema()->column_count(), 4);

  // Binding: selection layers and absent layers are refused, unknown
  // sources give none.
  EXPECT_EQ(ctl.bind_layer_recordset("tmp_ricerca", "tmp_ricerca_picked"), nullptr);
  EXPECT_EQ(ctl.bind_layer_recordset("tmp_ricerca", "nowhere"), nullptr);
  EXPECT_EQ(ctl.current_layer, nullptr);
  EXPECT_EQ(ctl.bind_layer_recordset("no_such_def", "tmp_ricerca"), nullptr);
  EXPECT_EQ(ctl.attach_source("svc:gis:nothing"), nullptr);  // no such connection
  EXPECT_EQ(ctl.attach_source("svc:"), nullptr);
  // Binding a definition to a layer that holds records lays them out anew.
  EXPECT_EQ(ctl.bind_layer_recordset("tmp_ricerca", "tmp_ricerca"), fresh);
  ASSERT_TRUE(layer->seek(1));
  EXPECT_TRUE(layer->is_null("OTHER"));
  layer->set_double("OTHER", 2.5);
  EXPECT_DOUBLE_EQ(layer->get_double("other"), 2.5);
}

TEST(LayerRegistry, PrepareLayer) {
  map_control ctl;
  map_layer* parcels = add_parcels(ctl);
  int env_changes = 0;
  ctl.host_callbacks.on_env_changed.set([](void* u, map_layer*) { ++*static_cast<int*>(u); },
                                        &env_changes);
  EXPECT_FALSE(ctl.prepare_layer("absent", true, true, "on_off:off"));
  EXPECT_EQ(env_changes, 0);
  EXPECT_EQ(ctl.current_layer, nullptr);
  parcels->seek(3);
  EXPECT_TRUE(ctl.prepare_layer("parcels", false, true, "on_off:off"));
  EXPECT_EQ(ctl.current_layer, parcels);
  EXPECT_EQ(parcels->current_id(), 1);
  EXPECT_EQ(ctl.get_env("parcels", "on_off"), "off");
  EXPECT_EQ(env_changes, 1);
  EXPECT_TRUE(ctl.prepare_layer("", true, false, "descr:Particelle"));
  EXPECT_EQ(parcels->count(), 0);
  EXPECT_EQ(parcels->description, u"Particelle");
}

struct destruction_log {
  std::vector<std::string> events;
  pick_set* picks = nullptr;
};

void note_pick_set(void* user) {
  auto* log = static_cast<destruction_log*>(user);
  // Still alive, and already emptied by its recordset going away.
  log->events.push_back("pick set emptied, count " + std::to_string(log->picks->count()));
}

TEST(LayerRegistry, DestructionFreesRecordsetsBeforeSelectionsAndLayers) {
  destruction_log log;
  {
    map_control ctl;
    map_layer* parcels = add_parcels(ctl);
    map_layer* sel = ctl.find_layer("parcels_picked");
    sel->pick_set()->add(2);
    log.picks = sel->pick_set();
    sel->pick_set()->set_callback(note_pick_set, &log);
    (void)parcels;
  }
  EXPECT_EQ(log.events, (std::vector<std::string>{"pick set emptied, count 0"}));
}

}  // namespace
}  // namespace velmo
