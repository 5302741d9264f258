// The end of an editing phase as a technician may reach it by mouse on the
// demo's island 1032 (work list 11, only parcel 1205 listed): "Salva Edit"
// with a polygon drawn where no listed parcel lies, and File/Esci with the
// phase open, answered each way.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "client/tests/edit_road_fixture.h"
#include "client/tests/soil_clicks.h"
#include "client/views/view_resources.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class EditEnd : public testing::edit_road_test {
 protected:
  std::pair<int32_t, int32_t> campaign() const override { return {2025, 11}; }

  // Island 1032 clicked over the whole sheet, "Edit particelle".
  void start_on_island() {
    if (!frame->IsWindowVisible()) frame->ShowWindow(true);
    doc->map.zoom_to_layer("ilo_azienda");
    doc->map.invalidate();
    ASSERT_TRUE(clicks().click_island(*frame, 1032));
    ASSERT_TRUE(click_main(ID_EDIT_PARTICELLE));
    for (const auto& b : boxes) ADD_FAILURE() << b.caption << ": " << b.text;
    boxes.clear();
    ASSERT_NE(doc->edit_lock_id, 0);
  }
  // A square of 8 m drawn inside the parcel of that layer, coded.
  int32_t draw_in(const char* layer, int32_t parcel) {
    const polygon* shape = clicks().shape_of(layer, "id_particella", parcel);
    EXPECT_NE(shape, nullptr) << parcel << " in " << layer;
    if (!shape) return 0;
    const std::optional<geo_point> centre = clicks().square_inside(*shape, 8);
    EXPECT_TRUE(centre) << "room in " << parcel;
    if (!centre) return 0;
    const int32_t drawn = clicks().draw_soil_square(*centre, 8);
    EXPECT_FALSE(clicks().code_selection(0).empty());
    return drawn;
  }
  std::string unreleased() {
    return server_value("SELECT count(*) FROM edit_locks WHERE rilasciato IS NULL");
  }

  testing::soil_clicks clicks() { return {*doc, *view}; }
};

TEST_F(EditEnd, ASaveThatWouldDropADrawnPolygonSaysSoAndStoresNothing) {
  start_on_island();
  const std::string saves = server_value("SELECT count(*) FROM salvataggi");
  const std::string soil = server_value("SELECT count(*) FROM suolo");
  // Parcel 1206 of the island is not in the list: shown, not editable.
  const int32_t drawn = draw_in("tolmpart_ext", 1206);
  ASSERT_NE(drawn, 0);
  ASSERT_TRUE(click_main(ID_SALVA_EDIT));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Save error");
  EXPECT_EQ(boxes[0].text.rfind("Poligoni disegnati fuori dalle particelle in editing: 1.", 0), 0u)
      << boxes[0].text;
  EXPECT_NE(doc->edit_lock_id, 0) << "the phase goes on";
  EXPECT_TRUE(doc->map.find_layer("tolmsuolo")->seek(drawn)) << "the drawing kept to mend";
  EXPECT_EQ(server_value("SELECT count(*) FROM salvataggi"), saves);
  EXPECT_EQ(server_value("SELECT count(*) FROM suolo"), soil);
  EXPECT_EQ(unreleased(), "1");
}

TEST_F(EditEnd, EsciDuringEditingAsksThenSavesCancelsOrStays) {
  struct Case {
    const char* what;
    int answer;
    bool closed;
    const char* stored;  // rows of suolo for parcel 1205 after the answer
  };
  // Stay first: the same phase then meets the other answers.
  const Case cases[] = {
      {"Annulla: stays", ui::IDCANCEL, false, "1"},
      {"S\xEC: saves and ends", ui::IDYES, true, "2"},
  };
  start_on_island();
  ASSERT_NE(draw_in("tolmpart", 1205), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    answer = [&](const testing::road_box& b) {
      if (b.buttons == ui::MB_YESNOCANCEL) return c.answer;
      return b.buttons == ui::MB_YESNO ? ui::IDYES : ui::IDOK;
    };
    ASSERT_TRUE(ui::user::choose_menu(*frame, {u"File", u"Esci"}));
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, ui::MB_YESNOCANCEL);
    EXPECT_EQ(boxes[0].text.rfind("\xC8 in corso una fase di editing.", 0), 0u) << boxes[0].text;
    EXPECT_EQ(frame->IsWindowVisible(), !c.closed);
    EXPECT_EQ(doc->edit_lock_id != 0, !c.closed);
    EXPECT_EQ(doc->edit_tools == nullptr, c.closed) << "the tool windows go with the phase";
    EXPECT_EQ(unreleased(), c.closed ? "0" : "1");
    EXPECT_EQ(server_value("SELECT count(*) FROM suolo WHERE id_particella = 1205"), c.stored);
  }
}

TEST_F(EditEnd, EsciAnsweredNoCancelsTheEditsAndReleasesTheLock) {
  start_on_island();
  const std::string saves = server_value("SELECT count(*) FROM salvataggi");
  ASSERT_NE(draw_in("tolmpart", 1205), 0);
  answer = [](const testing::road_box& b) {
    return b.buttons == ui::MB_YESNOCANCEL ? ui::IDNO : ui::IDOK;
  };
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"File", u"Esci"}));
  EXPECT_FALSE(frame->IsWindowVisible());
  EXPECT_EQ(doc->edit_lock_id, 0);
  EXPECT_EQ(doc->edit_tools, nullptr);
  EXPECT_EQ(unreleased(), "0");
  EXPECT_EQ(server_value("SELECT count(*) FROM suolo WHERE id_particella = 1205"), "1");
  EXPECT_EQ(server_value("SELECT count(*) FROM salvataggi"), saves);
}

}  // namespace
}  // namespace velmo
