// Unlocking an area by its id, as the lock refusal tells the technician to:
// another technician ("neri") holds the ground of island 1005; "Edit
// particelle" is refused with the id, which is also on the clipboard;
// Plugins/Admin/"Sblocca area per ID" (the program's own plug-in, found in
// its plugins folder) takes the id and the server releases that lock for
// "demo", who has the unlock right; the editing start then gets its lock.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/tests/edit_road_fixture.h"
#include "client/tests/soil_clicks.h"
#include "client/tolmview_app.h"
#include "client/tolmview_resources.h"
#include "client/views/view_resources.h"
#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "platform/base/fs.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell.h"
#include "platform/ui/testing/user_driver.h"
#include "server/server_error.h"
#include "server/service_reply.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class SbloccaArea : public testing::edit_road_test {
 protected:
  // A lock of neri's over the box, through a session of its own.
  std::string lock_as_neri(const std::array<double, 4>& b) {
    map_control other;
    const std::string records = folders.dir.file("neri") + "/";
    if (!platform::make_dir(records)) return "";
    server_session* s = testing::log_in_as(g, other, "neri", ";TAG=gis", records);
    if (!s) return "";
    polygon corners;
    corners.add_contour({{{b[0], b[1]}, {b[0], b[3]}, {b[2], b[3]}, {b[2], b[1]}}}, 0);
    geometry_value shape = corners;
    const std::vector<uint8_t> blob = geometry_to_new_blob(geometry_kind::polygon, shape);
    bin_store params = bin_store::init_marked();
    params.put_string("TV2PART");
    params.put_string("neri");
    params.put_blob(blob.data(), uint32_t(blob.size()));
    std::vector<server_error> errors;
    if (!other.execute_service(3, s->server_id, kMainApplication, "rectangle_lock", &params, "") ||
        !other.process_replies(errors))
      return "";
    map_layer* reply = other.find_layer("svc:gis:rectangle_lock");
    if (!reply || reply->count() == 0) return "";
    reply->first();
    return reply->get_text_at(0);
  }
};

TEST_F(SbloccaArea, TheRefusedIdTypedInThePluginReleasesTheLock) {
  if (!frame->IsWindowVisible()) frame->ShowWindow(true);
  ui::pump_until_idle();
  testing::soil_clicks clicks(*doc, *view);
  const polygon* island = clicks.shape_of("ilo_azienda", "id_ilo", 1005);
  ASSERT_NE(island, nullptr);
  const std::array<double, 4> box = testing::soil_clicks::bounds(*island);
  const std::string held = lock_as_neri(box);
  ASSERT_EQ(held.rfind("LOCKED_OK ID: ", 0), 0u) << held;
  const std::string id = held.substr(14);
  g.requests();

  // The refusal names neri and the id, and puts the id on the clipboard.
  doc->map.set_extent(box[0] - 10, box[3] + 10, box[2] + 10, box[1] - 10);
  doc->map.invalidate();
  ASSERT_TRUE(clicks.click_island(*frame, 1005));
  ASSERT_TRUE(click_main(ID_EDIT_PARTICELLE));
  EXPECT_EQ(doc->edit_lock_id, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Lock error");
  EXPECT_NE(boxes[0].text.find("dall'utente neri in data"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("Puoi sbloccarla da menu inserendo come ID " + id + "."),
            std::string::npos)
      << boxes[0].text;
  EXPECT_EQ(ui::GetClipboardText(), id);
  boxes.clear();

  // Plugins/Admin: the first item is the program's own plug-in.
  ui::Menu* menu = frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuItemText(ID_PLUGIN_FIRST), u"Sblocca area per ID");
  EXPECT_TRUE(menu->IsEnabled(ID_PLUGIN_FIRST));
  std::string preset;
  on_dialog = [&](ui::Dialog& d) {
    preset = d.GetDlgItemText(1001);
    ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return ui::kNoAnswer;
  };
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Plugins", u"Admin", u"Sblocca area per ID"}));
  on_dialog = nullptr;
  EXPECT_EQ(preset, id) << "the id from the clipboard";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Area sbloccata (ID " + id + ").");
  EXPECT_EQ(server_value("SELECT rilasciato_da FROM edit_locks WHERE id = " + id), "demo");
  boxes.clear();

  // The island picked again, the editing start gets its lock.
  ASSERT_TRUE(clicks.click_island(*frame, 1005));
  ASSERT_TRUE(click_main(ID_EDIT_PARTICELLE));
  for (const auto& b : boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  EXPECT_NE(doc->edit_lock_id, 0);
}

}  // namespace
}  // namespace velmo
