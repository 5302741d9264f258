// The look-up dialog over layers filled here: what each opener's mode lists
// (the parcel mode's hidden code column, the dated descriptions, the
// overlay filter), what "Scegli" hands back or refuses, the double-click's
// jump through the entity, and its picture with a few rows.
#include "client/dialogs/lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/unar/tests/unar_fixture.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

struct row {
  const char* code;
  const char* description;
  int32_t ovrid = 0;
};

// Records the jump's calls in order; the box it gives is `box`.
class recording_entity : public lookup_entity {
 public:
  extent FindById(map_control&, int32_t server_id, int32_t id, bool& asked) override {
    calls.push_back("find " + std::to_string(id) + " on " + std::to_string(server_id));
    asked = fetched;
    return box;
  }
  void Reload(map_control&, int32_t) override { calls.push_back("reload"); }
  void PickAlone(map_control&, int32_t id) override {
    calls.push_back("pick " + std::to_string(id));
  }

  extent box;
  bool fetched = false;
  std::vector<std::string> calls;
};

class LookupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map.set_window_rect(0, 0, 799, 599);
    map.set_extent(2479000, 4640400, 2479800, 4639800);
  }
  void TearDown() override { ui::clear_modal_hooks(); }

  // A table layer `name` over the recordset `schema` with the rows.
  void fill(const std::string& name, const std::string& schema, const std::vector<row>& rows) {
    map.create_recordset(schema, "codice string,descrizione string,ovrid int");
    map.add_layer(name, geometry_kind::none, schema);
    for (const row& r : rows) {
      testing::add_record(map, name);
      map_layer* l = map.find_layer(name);
      l->set_text("codice", r.code);
      l->set_text("descrizione", r.description);
      l->set_long("ovrid", r.ovrid);
    }
  }
  // Runs the dialog; `act` drives it, then "Scegli" is pressed unless the
  // act ended it; boxes answered OK and recorded.
  int run(CLookups& d, const std::function<void(CLookups&)>& act, bool press_ok = true) {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return ui::IDOK;
    };
    h.dialog = [&, press_ok](ui::Dialog&) {
      act(d);
      if (press_ok && d.IsModalRunning()) platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      still_open = d.IsModalRunning();
      return still_open ? ui::IDCANCEL : ui::kNoAnswer;
    };
    ui::set_modal_hooks(h);
    return d.DoModal();
  }
  // Headings with widths, then rows "code|description".
  static std::string view(const CLookups& d) {
    std::string out;
    for (int c = 0; c < d.list.GetColumnCount(); ++c)
      out += trim(to_narrow(d.list.GetColumnHeading(c))) + " " +
             std::to_string(d.list.GetColumnWidth(c)) + ";";
    for (int r = 0; r < d.list.GetItemCount(); ++r)
      out +=
          "\n" + to_narrow(d.list.GetItemTextW(r, 0)) + "|" + to_narrow(d.list.GetItemTextW(r, 1));
    return out;
  }

  map_control map;
  std::vector<ui::MessageBoxCall> boxes;
  bool still_open = false;
};

TEST_F(LookupsTest, EachOpenersModeListsItsLayerAsItShouldShowIt) {
  recording_entity parcels;
  settings_store catalogue;
  catalogue.set("lbl_number", "N.", "GLOBAL");
  struct Case {
    const char* what;
    const char* schema;
    std::vector<row> rows;
    int32_t filter;
    lookup_entity* entity;
    const settings_store* catalogue;
    std::string shown;
  } cases[] = {
      {"parcels: the code column hidden",
       "pkid_descrizione",
       {{"1001", "Particella 1"}, {"1002", "Particella 2"}},
       0,
       &parcels,
       nullptr,
       "Cod 0;Particella 300;\n1001|Particella 1\n1002|Particella 2"},
      {"dated: a full stamp reformatted, a short one kept",
       "pkid_data_descrizione",
       {{"1", "20240131093000Verifica #NUM# 3"}, {"2", "2024013109 breve"}, {"3", "CXF 2019"}},
       0,
       nullptr,
       nullptr,
       "Cod 80;Descrizione 300;\n1|31/01/2024 09:30:00 - Verifica Numero 3\n"
       "2|2024013109 breve\n3|CXF 2019"},
      {"dated: the catalogue's word, the first #NUM# only",
       "pkid_data_descrizione",
       {{"1", "20240131093000#NUM# #NUM#"}},
       0,
       nullptr,
       &catalogue,
       "Cod 80;Descrizione 300;\n1|31/01/2024 09:30:00 - N. #NUM#"},
      {"another schema: the stamp shown as it is",
       "pkid_descrizione",
       {{"1", "20240131093000Verifica #NUM# 3"}},
       0,
       nullptr,
       nullptr,
       "Cod 80;Descrizione 300;\n1|20240131093000Verifica #NUM# 3"},
      {"overlay filter: only the overlay's codes",
       "ovr_codici",
       {{"A1", "Uno", 3}, {"B2", "Due", 4}, {"C3", "Tre", 3}},
       3,
       nullptr,
       nullptr,
       "Cod 80;Descrizione 300;\nA1|Uno\nC3|Tre"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string layer = "tmp_" + std::to_string(++n);
    fill(layer, c.schema, c.rows);
    CLookups d(&map, layer, c.filter, nullptr, true, c.entity, 7, c.catalogue);
    std::string shown;
    EXPECT_EQ(run(
                  d, [&](CLookups& l) { shown = view(l); }, false),
              ui::IDCANCEL)
        << c.what;
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(d.codes, "") << c.what;
  }
  CLookups missing(&map, "nessuno", 0, nullptr, false, nullptr, 7);
  std::string shown;
  run(
      missing, [&](CLookups& l) { shown = view(l); }, false);
  EXPECT_EQ(shown, "Cod 80;Descrizione 300;") << "a missing layer: an empty list";
}

TEST_F(LookupsTest, ScegliJoinsTheSelectedCodesOrRefusesWhatTheModeDoesNotAllow) {
  fill("tmp_lista", "pkid_descrizione",
       {{"12", "Dodici"}, {"5", "Cinque"}, {"7", "Sette"}, {"30", "Trenta"}});
  struct Case {
    const char* what;
    bool multiple;
    std::vector<int> rows;
    int result;
    std::string codes, description;
    size_t boxes;
  } cases[] = {
      {"several, in list order", true, {3, 0, 2}, ui::IDOK, "12,7,30", "Trenta", 0},
      {"one without multiple choice", false, {1}, ui::IDOK, "5", "Cinque", 0},
      {"two without multiple choice: the box", false, {0, 1}, ui::IDCANCEL, "", "", 1},
      {"nothing selected: nothing", true, {}, ui::IDCANCEL, "", "", 0},
  };
  for (const Case& c : cases) {
    boxes.clear();
    CLookups d(&map, "tmp_lista", 0, nullptr, c.multiple, nullptr, 7);
    const int result = run(d, [&](CLookups& l) {
      for (int r : c.rows) l.list.SelectItem(r);
    });
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(still_open, c.result != ui::IDOK) << c.what;
    EXPECT_EQ(d.codes, c.codes) << c.what;
    EXPECT_EQ(d.description, c.description) << c.what;
    ASSERT_EQ(boxes.size(), c.boxes) << c.what;
    if (c.boxes) {
      EXPECT_EQ(boxes[0].text, u"Selezionare un solo elemento della lista");
      EXPECT_EQ(boxes[0].caption, u"Attenzione");
      EXPECT_EQ(boxes[0].icon, uint32_t(ui::MB_ICONINFORMATION));
    }
  }
}

TEST_F(LookupsTest, ADoubleClickJumpsToTheOneSelectedObjectAndKeepsTheDialogOpen) {
  fill("tmp_lista", "pkid_descrizione", {{"1001", "Particella 1"}, {"1002", "Particella 2"}});
  struct Case {
    const char* what;
    extent box;
    bool fetched;
    std::vector<int> selected;
    std::vector<std::string> calls;
    bool moved;
  } cases[] = {
      {"held by the layer",
       {2479100, 4640000, 2479140, 4640030},
       false,
       {1},
       {"find 1002 on 7", "pick 1002"},
       true},
      {"fetched: reloaded before the pick",
       {2479100, 4640000, 2479140, 4640030},
       true,
       {0},
       {"find 1001 on 7", "reload", "pick 1001"},
       true},
      {"a box without width: no move",
       {2479100, 4640000, 2479100, 4640030},
       false,
       {0},
       {"find 1001 on 7", "pick 1001"},
       false},
      {"two selected: nothing", {2479100, 4640000, 2479140, 4640030}, false, {0, 1}, {}, false},
  };
  for (const Case& c : cases) {
    map.set_extent(2479000, 4640400, 2479800, 4639800);
    const extent before = map.view_extent;
    recording_entity parcels;
    parcels.box = c.box;
    parcels.fetched = c.fetched;
    CLookups d(&map, "tmp_lista", 0, nullptr, true, &parcels, 7);
    run(d, [&](CLookups& l) {
      for (int r : c.selected) l.list.SelectItem(r);
      l.list.SetSelectionMark(c.selected.back());
      // The notification a double-click sends, with the selection as set.
      l.list.NotifyParent(ui::NM_DBLCLK);
      EXPECT_TRUE(l.IsModalRunning()) << c.what;
      l.list.UnselectAll();
    });
    EXPECT_EQ(parcels.calls, c.calls) << c.what;
    const double cx = (map.view_extent.x1 + map.view_extent.x2) / 2;
    const double cy = (map.view_extent.y1 + map.view_extent.y2) / 2;
    if (c.moved) {
      EXPECT_NEAR(cx, 2479120, 0.5) << c.what;
      EXPECT_NEAR(cy, 4640015, 0.5) << c.what;
      EXPECT_NEAR(map.view_extent.x2 - map.view_extent.x1, before.x2 - before.x1, 0.5)
          << "the scale stays: " << c.what;
    } else {
      EXPECT_EQ(map.view_extent.x1, before.x1) << c.what;
      EXPECT_EQ(map.view_extent.y1, before.y1) << c.what;
    }
  }
  // Without an entity a double-click does nothing either.
  CLookups plain(&map, "tmp_lista", 0, nullptr, true, nullptr, 7);
  run(plain, [&](CLookups& l) {
    l.list.SelectItem(0);
    platform::ui::user::double_click_item(l.list, 0);
    EXPECT_TRUE(l.IsModalRunning());
    l.list.UnselectAll();
  });
}

TEST_F(LookupsTest, TheDialogWithDatedCxfMaps) {
  fill("tmp_lista_data", "pkid_data_descrizione",
       {{"1", "20190612101500Foglio 1 - mappa CXF #NUM# 1"},
        {"2", "20210305080000Foglio 1 - mappa CXF #NUM# 2"},
        {"3", "Mappa senza data"}});
  CLookups d(&map, "tmp_lista_data", 0, nullptr, true, nullptr, 7);
  std::unique_ptr<platform::gfx::Bitmap> shot;
  run(
      d,
      [&](CLookups& l) {
        l.list.SelectItem(1);
        ui::pump_until_idle();
        shot = ui::grab_window(l);
      },
      false);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "lookups.png");
}

}  // namespace
}  // namespace velmo
