// The shifted parcels dialog against the demo server: the request it sends
// for the parcels on the map, the rows it lists, the shift it gives back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/tests/demo_login.h"
#include "client/views/shift_part.h"
#include "client/views/tests/ortofoto_fixture.h"
#include "core/zlib_buffer.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/golden_image.h"
#include "mapctl/tests/layer_fixture.h"
#include "platform/base/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "server/server_session.h"
#include "testsupport/bytes.h"
#include "testsupport/gisserver.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::le32;

// A kind-14 request's parameters travel as u32 stream length and a zlib
// stream.
std::string expanded(int32_t kind, const std::string& params) {
  if (kind != 14) return params;
  std::vector<uint8_t> out;
  if (params.size() < 4 || zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(params.data()) + 4,
                                               params.size() - 4, out) != 0)
    return "not a stream";
  return std::string(out.begin(), out.end());
}

class ShiftPart : public testing::served_demo {
 protected:
  void log_in(const std::string& tag = "gis") {
    session = testing::log_in_demo(*g, map, ";TAG=" + tag);
    ASSERT_NE(session, nullptr);
    session->name = "gis";  // the login road's entry name
    g->requests();          // the login's
  }
  // "tolmpart" with the parcels `ids`, in this order.
  void put_parcels(const std::vector<int32_t>& ids) {
    map.create_recordset("tolmpart_def", "id_particella int");
    map_layer* layer = map.add_layer("tolmpart", geometry_kind::polygon, "tolmpart_def");
    double east = 2479100;
    for (int32_t id : ids) {
      layer->recordset()->add_geometry(testing::grid_square(east, 4639800, 20), id);
      layer->recordset()->current_record()->set_long_at(0, id);
      east += 50;
    }
  }
  struct shown {
    std::vector<std::string> rows;  // DeltaX|DeltaY|Part
    int result = 0;
    bool stayed_without_selection = false;
  };
  // Runs the dialog: notes its rows, presses "Applica" with no row
  // selected, then selects `row` (-1: none) and presses "Applica", or
  // "Annulla" when no row is chosen.
  shown run(CShiftPart& d, int row) {
    shown s;
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [](const ui::MessageBoxCall& c) {
      ADD_FAILURE() << "box: " << platform::utf16_to_utf8(c.text);
      return ui::IDOK;
    };
    h.dialog = [&](ui::Dialog& dlg) {
      for (int r = 0; r < d.list.GetItemCount(); ++r)
        s.rows.push_back(d.list.GetItemTextA(r, 1) + "|" + d.list.GetItemTextA(r, 2) + "|" +
                         d.list.GetItemTextA(r, 3));
      d.list.UnselectAll();
      platform::ui::user::click(*dlg.Item<ui::Button>(IDC_SHIFT_APPLY));
      s.stayed_without_selection = dlg.IsModalRunning();
      if (row < 0) return ui::IDCANCEL;
      d.list.SelectItem(row);
      platform::ui::user::click(*dlg.Item<ui::Button>(IDC_SHIFT_APPLY));
      return dlg.IsModalRunning() ? ui::IDCANCEL : ui::IDOK;
    };
    ui::ScopedModalHooks hooks(h);
    s.result = d.DoModal();
    return s;
  }

  map_control map;
  server_session* session = nullptr;
};

TEST_F(ShiftPart, RequestPerParcelKindByCapabilityAndTheChosenShift) {
  const std::string m(1, '\x01');  // a value follows
  const std::string item = m + '\x01', end = m + std::string(1, '\0');
  struct Case {
    const char* what;
    std::vector<int32_t> parcels;
    int32_t ortofoto_id;
    bool large_kinds;
    std::string params;
    std::vector<std::string> rows;
    int pick;
    double shift_x, shift_y;
  } cases[] = {
      {"no parcel: the end mark alone", {}, 1, true, end, {}, -1, 0, 0},
      {"two parcels on the 2024 survey, the first applied",
       {1001, 1002},
       1,
       false,
       item + m + le32(1001) + m + le32(1) + item + m + le32(1002) + m + le32(1) + end,
       {"2.7|-3.4|Particella 1 - rilievo GPS 2024", "-1.5|0.8|Particella 2 - rilievo GPS 2024"},
       0,
       2.7,
       -3.4},
      {"a parcel without a shift lists nothing",
       {1002, 1021},
       1,
       true,
       item + m + le32(1002) + m + le32(1) + item + m + le32(1021) + m + le32(1) + end,
       {"-1.5|0.8|Particella 2 - rilievo GPS 2024"},
       0,
       -1.5,
       0.8},
  };
  log_in();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map.remove_layer("tolmpart");
    map.remove_recordset("tolmpart_def");
    put_parcels(c.parcels);
    session->swap_large_kinds = c.large_kinds;
    CShiftPart d;
    d.map = &map;
    d.ortofoto_id = c.ortofoto_id;
    const shown s = run(d, c.pick);
    const auto sent = g->requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].service, "get_shift_particella");
    EXPECT_EQ(sent[0].kind, c.large_kinds ? 14 : 13);
    EXPECT_EQ(expanded(sent[0].kind, sent[0].params), c.params);
    EXPECT_EQ(s.rows, c.rows);
    EXPECT_TRUE(s.stayed_without_selection);
    EXPECT_EQ(s.result, c.pick >= 0 ? ui::IDOK : ui::IDCANCEL);
    EXPECT_DOUBLE_EQ(d.shift_x, c.shift_x);
    EXPECT_DOUBLE_EQ(d.shift_y, c.shift_y);
    // The sliders take whole metres toward zero.
    if (c.pick >= 0 && c.shift_x == 2.7) {
      EXPECT_EQ(int32_t(d.shift_x), 2);
      EXPECT_EQ(int32_t(d.shift_y), -3);
    }
    map_layer* reply = map.find_layer("svc:gis:get_shift_particella");
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->count(), 0) << "the reply layer is emptied";
  }
}

TEST_F(ShiftPart, WithoutTheGisConnectionNothingIsSent) {
  log_in("altro");
  put_parcels({1001});
  CShiftPart d;
  d.map = &map;
  d.ortofoto_id = 1;
  const shown s = run(d, -1);
  EXPECT_TRUE(s.rows.empty());
  EXPECT_TRUE(g->requests().empty());
  EXPECT_EQ(s.result, ui::IDCANCEL);

  CShiftPart no_map;
  EXPECT_TRUE(run(no_map, -1).rows.empty());
}

TEST_F(ShiftPart, LooksAsItOpens) {
  log_in();
  put_parcels({1001, 1002});
  CShiftPart d;
  d.map = &map;
  d.ortofoto_id = 1;
  std::unique_ptr<platform::gfx::Bitmap> shot;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.dialog = [&](ui::Dialog& dlg) {
    ui::pump_until_idle();
    shot = ui::grab_window(dlg);
    return ui::IDCANCEL;
  };
  ui::ScopedModalHooks hooks(h);
  EXPECT_EQ(d.DoModal(), ui::IDCANCEL);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "shift_part.png");
}

}  // namespace
}  // namespace velmo
