#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_utils.h"
#include "mapctl/control_options.h"
#include "mapctl/entry_text.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"

namespace velmo {
namespace {

using testing::add_parcels;

TEST(EntryText, SplitsEntriesAndDropsKeysWithoutValues) {
  struct row {
    const char* text;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const row rows[] = {
      {"on_off:off;snap=on", {{"on_off", "off"}, {"snap", "on"}}},
      {"descr:a:b\tX=1\r\nY:2", {{"descr", "a"}, {"X", "1"}, {"Y", "2"}}},
      {"pick_context;descr:;:x;=;;", {}},
      {"a::b", {{"a", "b"}}},
      {"", {}},
  };
  for (const row& r : rows) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const text_entry& e : parse_entry_text(r.text)) got.emplace_back(e.key, e.value);
    EXPECT_EQ(got, r.entries) << r.text;
  }
}

TEST(LayerEnv, SetAndGetTable) {
  struct row {
    const char* text;
    const char* key;
    const char* answer;
  };
  const row rows[] = {
      {"", "on_off", "on"},
      {"on_off:off;snap:on", "on_off", "off"},
      {"on_off:off;snap:on", "snap", "on"},
      {"ON_OFF=OFF", "on_off", "off"},
      {"on_off:yes", "ON_OFF", "off"},
      {"on_off:off;on_off:on", "on_off", "on"},  // the last entry wins
      {"descr:Particelle", "descr", "Particelle"},
      {"descr:Foglio: 12", "descr", "Foglio"},  // cut at the colon
      {"descr:x;descr:NULL", "descr", ""},
      {"externalId:42", "externalid", "42"},
      {"externalId:abc", "externalId", "0"},  // a bad number reads 0
      {"pickable:off", "pickable", "off"},
      {"is_not:pickable", "is.pickable", "off"},
      {"is:point_picking", "is.point_picking", "on"},
      {"is:nothing", "is.point_picking", "off"},
      {"is.whatever:on", "is.whatever", "null"},
      {"drawing_polygon_cut:cut_layer", "drawing_polygon_cut", "cut_layer"},
      {"drawing_polygon_cut:CUT_DRAWN", "drawing_polygon_cut", "cut_drawn"},
      {"drawing_polygon_cut:cut_layer;drawing_polygon_cut:whole", "drawing_polygon_cut", "cut_layer"},
      {"edit_scale_max:2500.5", "edit_scale_max", "2500.5"},
      {"lock_edit:on", "lock_edit", "on"},
      {"RASTER_X_COSTANT:1500000", "raster_x_costant", "1500000"},
      {"raster_y_costant=4000000x", "raster_y_costant", "4000000"},
      {"raster_tolm_format:on", "raster_tolm_format", "on"},
      {"raster_transparent:no", "raster_transparent", "off"},
      {"", "raster_other", "null"},
      {"line_buffer_size:12.25", "line_buffer_size", "12.25"},
      {"", "line_buffer_size", "5"},
      {"gamma_factor:1.5;brightness_factor:-0.25", "gamma_factor", "1.5"},
      {"gamma_factor:1.5;brightness_factor:-0.25", "brightness_factor", "-0.25"},
      {"", "transparency_factor", "1"},
      {"deltax:-3.5;deltay:1234567.89", "deltay", "1.23457e+06"},
      {"", "maxkey", "3"},
      {"", "descriptor", "parcel_def"},
      {"", "current", "parcels"},
      {"", "no_such_key", "null"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.text) + " / " + r.key);
    map_control ctl;
    add_parcels(ctl);
    ctl.set_env("parcels", r.text);
    EXPECT_EQ(ctl.get_env("parcels", r.key), r.answer);
  }
}

TEST(LayerEnv, SelectionLayersKeepTheirOwnFlagsAndShareTheRest) {
  map_control ctl;
  add_parcels(ctl);
  ctl.set_env("parcels", "on_off:off;is_not:pickable;line_buffer_size:7");
  EXPECT_EQ(ctl.get_env("parcels_picked", "on_off"), "on");
  EXPECT_EQ(ctl.get_env("parcels_picked", "pickable"), "on");
  EXPECT_EQ(ctl.get_env("parcels_picked", "maxkey"), "3");
  EXPECT_EQ(ctl.get_env("parcels_picked", "line_buffer_size"), "7");
  ctl.set_env("parcels_picked", "snap:on;deltax:2");
  EXPECT_EQ(ctl.get_env("parcels", "snap"), "off");
  EXPECT_EQ(ctl.get_env("parcels", "deltax"), "2");
}

TEST(LayerEnv, PickContextAbsentLayersAndTheCallback) {
  map_control ctl;
  map_layer* parcels = add_parcels(ctl);
  std::vector<map_layer*> told;
  ctl.host_callbacks.on_env_changed.set(
      [](void* u, map_layer* l) { static_cast<std::vector<map_layer*>*>(u)->push_back(l); }, &told);
  ctl.set_env("parcels", "pick_context:1");
  EXPECT_EQ(ctl.pick_context, parcels);
  EXPECT_EQ(told, std::vector<map_layer*>{parcels});
  ctl.map_dirty = false;
  ctl.set_env("absent", "on_off:off");
  EXPECT_EQ(told.size(), 1u);
  EXPECT_FALSE(ctl.map_dirty);
  EXPECT_EQ(ctl.get_env("absent", "on_off"), "null");
  EXPECT_EQ(ctl.get_layer_env("absent", "descr"), u"null");
  // An empty name is the current layer.
  ctl.set_env("", "descr:Corrente");
  EXPECT_EQ(parcels->description, u"Corrente");
  ctl.current_layer = nullptr;
  EXPECT_EQ(ctl.get_env("parcels", "current"), "null");
  EXPECT_EQ(ctl.get_env("parcels_picked", "descriptor"), "parcel_def");
  map_layer* bare = ctl.add_layer("bare", geometry_kind::point);
  EXPECT_EQ(ctl.get_env("bare", "descriptor"), "null");
  EXPECT_EQ(bare->description, u"");
}

TEST(ControlOptions, SetAndReadTable) {
  struct row {
    const char* text;
    const char* option;
    const char* answer;
  };
  const row rows[] = {
      {"", "right_pick_clear", "off"},
      {"", "edit_limited", "off"},
      {"", "snap_coords_map", "off"},
      {"", "snap_range", "10"},
      {"", "current_scale", "0"},
      {"", "other", "null"},
      {"right_pick_clear:ON", "right_pick_clear", "on"},
      {"right_pick_clear: on", "right_pick_clear", "off"},  // values are not trimmed
      {"snap_range:25;snap_coords_map:on", "snap_range", "25"},
      {"snap_range:25;snap_coords_map:on", "SNAP_COORDS_MAP", "on"},
      {"snap_range:abc", "snap_range", "0"},
      {"snap_range=7;snap_range=8", "snap_range", "8"},
      {"limit_edit_window:current_view", "edit_limited", "on"},
      {"limit_edit_window:current_view;limit_edit_window:off", "edit_limited", "off"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.text) + " / " + r.option);
    map_control ctl;
    ctl.set_options(r.text);
    EXPECT_EQ(ctl.get_option(r.option), r.answer);
    // The pseudo-layer reaches the same options.
    EXPECT_EQ(ctl.get_env("TARNOENV", r.option), r.answer);
    EXPECT_EQ(ctl.get_layer_env("tarnoenv", r.option), to_wide(r.answer));
  }
}

TEST(ControlOptions, EffectsOnMembers) {
  map_control ctl;
  ctl.view_extent = velmo::extent{1600000, 4900000, 1610000, 4890000};
  using platform::gfx::Color;
  EXPECT_EQ(ctl.options.background_color, Color(255, 200, 255, 200));
  ctl.set_options("bk_color:255,255,255,255");
  EXPECT_EQ(ctl.options.background_color, Color(255, 255, 255, 255));
  ctl.set_options("bk_color=255,0,128,0");
  EXPECT_EQ(ctl.options.background_color, Color(255, 0, 128, 0));
  ctl.set_options("bk_color:1,2,3");  // fewer than four: unchanged
  EXPECT_EQ(ctl.options.background_color, Color(255, 0, 128, 0));
  ctl.set_options("bk_color:511,-1,256,7");  // low bytes
  EXPECT_EQ(ctl.options.background_color, Color(255, 255, 0, 7));

  ctl.set_options("tool_bk_hatch:n;default_message:Nessun dato: caricare;scale_color:1;scale_limit:500");
  EXPECT_FALSE(ctl.options.tool_bk_hatch);
  EXPECT_EQ(ctl.options.default_message, u"Nessun dato: caricare");  // the rest after the key
  EXPECT_EQ(ctl.options.scale_color, 1);
  EXPECT_EQ(ctl.options.scale_limit, 500);
  ctl.set_options("TOOL_BK_HATCH:y;inet_collect_errors:on;inet_call_errors:On");
  EXPECT_TRUE(ctl.options.tool_bk_hatch);
  EXPECT_TRUE(ctl.options.collect_errors);
  EXPECT_TRUE(ctl.options.immediate_errors);

  map_layer* parcels = add_parcels(ctl);
  ctl.set_env("parcels", "pick_context:x");
  ASSERT_EQ(ctl.pick_context, parcels);
  ctl.set_env("tarnoenv", "clear_pick_context");
  EXPECT_EQ(ctl.pick_context, nullptr);
  EXPECT_EQ(ctl.get_env("parcels", "on_off"), "on");  // no layer touched

  ctl.set_options("limit_edit_window:current_view");
  EXPECT_EQ(ctl.options.edit_limit, ctl.view_extent);
  EXPECT_TRUE(ctl.options.edit_limited);
  ctl.set_options("limit_edit_window:whole");
  EXPECT_TRUE(ctl.options.edit_limited);
  ctl.set_options("limit_edit_window:off");
  EXPECT_FALSE(ctl.options.edit_limited);
  EXPECT_EQ(ctl.options.edit_limit, ctl.view_extent);  // the rectangle stays
  ctl.set_options("limit_edit_window:rect(1700000.5, 4100000 1700100,4100200)");
  EXPECT_TRUE(ctl.options.edit_limited);
  EXPECT_EQ(ctl.options.edit_limit, (velmo::extent{1700000.5, 4100000, 1700100, 4100200}));
  ctl.map_dirty = false;
  ctl.set_options("");
  EXPECT_TRUE(ctl.map_dirty);
}

TEST(ControlOptions, ValueParsers) {
  struct rect_row {
    const char* value;
    bool ok;
  };
  for (const rect_row& r : {rect_row{"RECT 1,2,3,4", true}, rect_row{"rect(1,2,3,4)", true},
                            rect_row{"RECT 1,2,3", false}, rect_row{"RECT 1,2,3,4,5", false},
                            rect_row{"RECT 1,2,3,4x", false}, rect_row{"RECT", false},
                            rect_row{"REC 1,2,3,4", false}, rect_row{"", false}}) {
    velmo::extent e{9, 9, 9, 9};
    EXPECT_EQ(parse_rect_option(r.value, e), r.ok) << r.value;
    if (!r.ok) {
      EXPECT_EQ(e, (velmo::extent{9, 9, 9, 9})) << r.value;
    }
  }
  platform::gfx::Color c(1, 2, 3, 4);
  EXPECT_FALSE(parse_color_option("", c));
  EXPECT_FALSE(parse_color_option(",,,", c));
  EXPECT_EQ(c, platform::gfx::Color(1, 2, 3, 4));
}

}  // namespace
}  // namespace velmo
