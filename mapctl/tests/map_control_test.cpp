#include "mapctl/map_control.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text_utils.h"
#include "mapctl/tests/layer_fixture.h"
#include "server/server_session.h"

namespace velmo {
namespace {

TEST(MapControl, Defaults) {
  map_control ctl;
  EXPECT_EQ(ctl.get_option("right_pick_clear"), "off");
  EXPECT_EQ(ctl.get_option("edit_limited"), "off");
  EXPECT_EQ(ctl.get_option("snap_coords_map"), "off");
  EXPECT_EQ(ctl.get_option("snap_range"), "10");
  EXPECT_EQ(ctl.get_option("current_scale"), "0");
  const control_options& o = ctl.options;
  EXPECT_EQ(o.background_color, platform::gfx::Color(255, 200, 255, 200));
  EXPECT_EQ(o.scale_color, 0);
  EXPECT_EQ(o.default_message, u"Tarno V.2 Control");
  EXPECT_TRUE(o.tool_bk_hatch);
  EXPECT_EQ(o.scale_limit, 0);
  EXPECT_FALSE(o.collect_errors);
  EXPECT_FALSE(o.immediate_errors);
  EXPECT_TRUE(ctl.layers().empty());
  EXPECT_EQ(ctl.current_layer, nullptr);
  EXPECT_EQ(ctl.pick_context, nullptr);
  EXPECT_EQ(ctl.mode.mode, 0);
  EXPECT_EQ(ctl.mode.argument, 0);
  EXPECT_EQ(ctl.mode.layer, nullptr);
  EXPECT_TRUE(ctl.mode_stack.empty());
  EXPECT_EQ(ctl.pick_half_box, (geo_point{5.0, 5.0}));
  EXPECT_EQ(ctl.pending_requests, 0);
  EXPECT_EQ(ctl.opening_depth, 0);
  EXPECT_TRUE(ctl.scale_bar_shown);
  EXPECT_EQ(ctl.scale_bar_height, 20);
  EXPECT_EQ(ctl.message_bar_height, 12);
  EXPECT_FALSE(ctl.painting_suspended);
  EXPECT_EQ(ctl.progress_counter, 0);
  EXPECT_TRUE(ctl.fillings);
  EXPECT_FALSE(ctl.map_dirty);
  EXPECT_EQ(ctl.preview_points, nullptr);
  EXPECT_EQ(ctl.dpi_x, 96);  // no screen under test
  EXPECT_EQ(ctl.dpi_y, 96);
  EXPECT_TRUE(ctl.image_attributes.is_identity());
  EXPECT_EQ(ctl.host_callbacks.on_invalidate.fn, nullptr);
  EXPECT_EQ(ctl.host_callbacks.on_layer_config.fn, nullptr);
  EXPECT_EQ(ctl.find_server_id(1), nullptr);
  EXPECT_EQ(ctl.find_client(1), nullptr);
}

TEST(MapControl, MessageTableLooksUpIgnoringCase) {
  map_control ctl;
  size_t entries = 0;
  for (const auto& [section, keys] : ctl.message_table.sections()) entries += keys.size();
  // 36 entries, one pair ("draw"/"cut", "polygon") sharing a key name.
  EXPECT_EQ(entries, 36u);
  struct row {
    const char* section;
    const char* key;
    std::u16string text;
  };
  const row rows[] = {
      {"pick", "zoom_wnd_1", u"Zoom finestra 1\u00B0punto"},
      {"PiCk", "ZOOM_wnd_1", u"Zoom finestra 1\u00B0punto"},
      {"pick", "drag_source", u"Punto origine(1\u00B0 punto)"},
      {"draw", "polygon", u"Disegna poligono (click destro per terminare)"},
      {"CUT", "Polygon", u"Traccia linea di taglio (click destro per terminare)"},
      {"draw", "poly_buff", u"Disegna linea (click destro per terminare)"},
      {"wait", "down_http", u"Download HTTP in corso..."},
      {"measure", "perimeter", u"Perimetro: "},
      {"net", "req_not_exists", u"Server doesn't recognize your request"},
      {"tarno.tool.ppicker", "MOVE_DEST", u"Pick destination position"},
      {"connection.error", "err_ver",
       u"Il server \u00E8 troppo 'recente' per il client corrente, \u00E8 necessario aggiornare il software."},
      {"server.error", "err_srv", u"Impossibile aprire una connessione con il server"},
      {"pick", "no_such_key", u""},
      {"nowhere", "ntt", u""},
  };
  for (const row& r : rows)
    EXPECT_EQ(ctl.message_table.get_wstring(r.key, u"", r.section), r.text) << r.section << "/" << r.key;
}

TEST(MapControl, TwoControlsShareNothing) {
  map_control doc, print;
  testing::add_parcels(doc);
  doc.create_recordset("extra", "A int");
  doc.add_server("127.0.0.1", 8080, "gis");
  doc.set_options("snap_range:3");
  EXPECT_TRUE(print.layers().empty());
  EXPECT_EQ(print.find_recordset("parcel_def"), nullptr);
  EXPECT_EQ(print.find_server_id(1), nullptr);
  EXPECT_EQ(print.get_option("snap_range"), "10");
  EXPECT_EQ(print.add_server("127.0.0.1", 8080, "gis")->server_id, 1);
}

}  // namespace
}  // namespace velmo
