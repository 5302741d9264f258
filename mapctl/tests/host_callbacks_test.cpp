#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/record_filter.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"

namespace velmo {
namespace {

// Writes every firing as "slot(args)".
struct recorder {
  std::vector<std::string> events;

  static recorder& of(void* user) { return *static_cast<recorder*>(user); }
  static std::string num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  static void invalidate(void* u) { of(u).events.push_back("0()"); }
  static void repaint_now(void* u) { of(u).events.push_back("1()"); }
  static void window(void* u, double a, double b, double c, double d) {
    of(u).events.push_back("2(" + num(a) + "," + num(b) + "," + num(c) + "," + num(d) + ")");
  }
  static void right_click(void* u, std::string layer, int32_t id) {
    of(u).events.push_back("3(" + layer + "," + std::to_string(id) + ")");
  }
  static void picked(void* u, std::string layer) { of(u).events.push_back("4(" + layer + ")"); }
  static void point(void* u, int32_t code, double x, double y) {
    of(u).events.push_back("5(" + std::to_string(code) + "," + num(x) + "," + num(y) + ")");
  }
  static void progress(void* u, int32_t value, int32_t total, int32_t done) {
    of(u).events.push_back("6(" + std::to_string(value) + "," + std::to_string(total) + "," +
                           std::to_string(done) + ")");
  }
  static void segment(void* u, double a, double b, double c, double d) {
    of(u).events.push_back("7(" + num(a) + "," + num(b) + "," + num(c) + "," + num(d) + ")");
  }
  static void selected(void* u, map_layer* l, int32_t id) {
    of(u).events.push_back("8(" + l->name + "," + std::to_string(id) + ")");
  }
  static void env(void* u, map_layer* l) { of(u).events.push_back("9(" + l->name + ")"); }
  static void config(void* u, map_layer* l) { of(u).events.push_back("10(" + l->name + ")"); }

  // Every slot, through the setters where the control has them.
  void install(map_control& ctl) {
    ctl.set_invalidate_callback(invalidate, this);
    ctl.set_repaint_now_callback(repaint_now, this);
    ctl.set_window_selected_callback(window, this);
    ctl.set_right_click_callback(right_click, this);
    ctl.set_object_picked_callback(picked, this);
    ctl.set_point_entered_callback(point, this);
    ctl.host_callbacks.on_layer_progress.set(progress, this);
    ctl.set_segment_drawn_callback(segment, this);
    ctl.host_callbacks.on_records_selected.set(selected, this);
    ctl.host_callbacks.on_env_changed.set(env, this);
    ctl.host_callbacks.on_layer_config.set(config, this);
  }
};

struct firing {
  const char* expected;
  std::function<void(map_control&)> fire;
};

std::vector<firing> firing_table() {
  return {
      {"0()", [](map_control& c) { c.invalidate(); }},
      {"1()", [](map_control& c) { c.repaint_now(); }},
      {"1()", [](map_control& c) { map_control::tool_repaint_now(&c); }},
      {"2(1650000,4810000,1650100.5,4809900)",
       [](map_control& c) { c.fire_window_selected(1650000, 4810000, 1650100.5, 4809900); }},
      {"3(parcels,4)", [](map_control& c) { c.fire_right_click("parcels", 4); }},
      {"4(parcels)", [](map_control& c) { c.fire_object_picked("parcels"); }},
      {"5(2,1650001.25,4810002)", [](map_control& c) { c.fire_point_entered(2, 1650001.25, 4810002); }},
      {"7(1650000,4810000,1650010,4810020)",
       [](map_control& c) { c.fire_segment_drawn(1650000, 4810000, 1650010, 4810020); }},
      {"8(parcels_picked,3)",
       [](map_control& c) { c.fire_records_selected(c.find_layer("parcels_picked"), 3); }},
      {"9(parcels)", [](map_control& c) { c.set_env("parcels", "snap:on"); }},
      {"10(parcels)", [](map_control& c) { c.fire_layer_config(c.find_layer("parcels")); }},
      {"0()", [](map_control& c) { c.clear_layers("parcels_picked"); }},
  };
}

TEST(HostCallbacks, EveryFiringReachesItsSlotOnce) {
  for (const firing& f : firing_table()) {
    map_control ctl;
    testing::add_parcels(ctl);
    recorder rec;
    rec.install(ctl);
    f.fire(ctl);
    EXPECT_EQ(rec.events, std::vector<std::string>{f.expected});
  }
}

TEST(HostCallbacks, EmptySlotsAreSkipped) {
  for (const firing& f : firing_table()) {
    map_control ctl;
    testing::add_parcels(ctl);
    f.fire(ctl);  // nothing installed: nothing happens
  }
  // With only slot 0 every repaint request reaches the host and the rest
  // is dropped.
  map_control ctl;
  testing::add_parcels(ctl);
  recorder rec;
  ctl.set_invalidate_callback(recorder::invalidate, &rec);
  for (const firing& f : firing_table()) f.fire(ctl);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"0()", "0()"}));
}

TEST(HostCallbacks, LayerChangesMarkTheMapWithoutRepainting) {
  map_control ctl;
  map_layer* layer = testing::add_parcels(ctl);
  recorder rec;
  rec.install(ctl);
  ctl.map_dirty = false;
  layer->recordset()->add_geometry(testing::grid_square(1660000, 4820000, 5), 0);
  EXPECT_TRUE(ctl.map_dirty);
  EXPECT_TRUE(rec.events.empty());
}

TEST(HostCallbacks, LayersCarryTheProgressSlotAndCounter) {
  map_control ctl;
  recorder rec;
  rec.install(ctl);
  testing::add_parcels(ctl);  // made after the slot was set: it has a copy
  ctl.progress_counter = 4;
  auto filter = record_filter::compile("N = 20");
  EXPECT_EQ(ctl.find_layer("parcels_picked")->pick_matching(filter.get(), false), 1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"6(4,3,0)", "6(4,3,1)", "6(4,3,2)", "6(4,3,3)"}));
}

}  // namespace
}  // namespace velmo
