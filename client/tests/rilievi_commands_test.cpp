// The vineyard survey commands of the map view against the demo server:
// the choice of one card (alone on the map, narrowed in the multiple
// selection dialog, or refused), the tree-unit requests with their
// messages and notified layer, the refusal while editing, a missing
// connection, and the new card on a GPS polygon.
#include "client/views/rilievi_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/multi_sel.h"
#include "client/dialogs/scheda_ril_vino.h"
#include "client/dialogs/service_table.h"
#include "client/entities/entita_rilievi.h"
#include "client/entities/tests/field_session.h"
#include "core/geometry_blob.h"
#include "core/text_utils.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class idle_tools : public edit_tools_window {
 public:
  void OnResolveSuoloOverlaps() override {}
  void RunCommand(int32_t) override {}
  void ShowPickLayer(const std::u16string&) override {}
};

class RilieviCommands : public testing::field_session {
 protected:
  void SetUp() override {
    field_session::SetUp();
    doc.user_name = "demo";
    doc.id_indirizzo = 7001;
    entitaRilVino surveys;
    ASSERT_TRUE(surveys.Load(doc.map, doc.main_session));
    survey = doc.map.find_layer("rili_sche_vino");
    picked = doc.map.find_layer("rili_sche_vino_picked");
    survey->all_ids(ids);
    ASSERT_GE(ids.size(), 2u);
    g.requests();
  }
  // Runs `command` with message boxes kept as "text" and dialogs answered
  // by `on_dialog`.
  void run(const std::function<void()>& command,
           std::function<int(ui::Dialog&)> on_dialog = nullptr) {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      shown.push_back(to_narrow(c.text));
      return ui::IDOK;
    };
    h.dialog = [&](ui::Dialog& d) {
      dialogs.push_back(d.template_id());
      return on_dialog ? on_dialog(d) : ui::IDCANCEL;
    };
    ui::ScopedModalHooks hooks(h);
    command();
  }
  int32_t card_of(int32_t id) {
    survey->seek(id);
    return survey->get_long("iden_sche");
  }
  std::vector<std::string> names(const std::vector<testing::received>& r) {
    std::vector<std::string> out;
    for (const auto& x : r) out.push_back(x.service);
    return out;
  }

  map_layer* survey = nullptr;
  map_layer* picked = nullptr;
  std::vector<int32_t> ids;
  std::vector<std::string> shown;
  std::vector<int32_t> dialogs;
};

const char* const kSelect = "Selezionare uno e un solo rilievo!";
const char* const kGenerated = "Generazione unit\xE0 arboree completata!";

TEST_F(RilieviCommands, OneCardIsChosenOrEverySelectionGoes) {
  const int32_t only = ids[0];
  struct Case {
    const char* what;
    std::vector<int32_t> keep;   // records left on the map (empty: all)
    std::vector<int32_t> picks;  // picked before
    int double_click;            // row of the selection dialog, -1 none
    std::vector<int32_t> dialogs;
    std::vector<std::string> boxes;
    const char* hint;
    bool sent;
  } cases[] = {
      {"one survey on the map, none picked", {only}, {}, -1, {}, {kGenerated}, "tolmpart", true},
      {"two picked, one chosen",
       {},
       {ids[0], ids[1]},
       1,
       {IDD_MULTI_SEL},
       {kGenerated},
       "tolmpart",
       true},
      {"two picked, none chosen",
       {},
       {ids[0], ids[1]},
       -1,
       {IDD_MULTI_SEL},
       {kSelect},
       "rili_sche_vino",
       false},
      {"several on the map, none picked", {}, {}, -1, {}, {kSelect}, "rili_sche_vino", false},
  };
  for (const Case& c : cases) {
    shown.clear();
    dialogs.clear();
    doc.update_hint.clear();
    if (!c.keep.empty())
      for (int32_t id : ids)
        if (id != c.keep[0]) survey->remove_ids(id);
    for (int32_t id : c.picks) picked->pick_set()->add(id);
    const int32_t chosen = c.picks.empty() ? only : c.picks[size_t(std::max(c.double_click, 0))];
    const int32_t card = card_of(chosen);
    run([&] { RunRilievoUnar(doc, nullptr, true); },
        [&](ui::Dialog& d) {
          if (c.double_click >= 0)
            platform::ui::user::double_click_item(static_cast<CMultiSelDlg&>(d).list, c.double_click);
          return ui::IDOK;
        });
    EXPECT_EQ(dialogs, c.dialogs) << c.what;
    EXPECT_EQ(shown, c.boxes) << c.what;
    EXPECT_EQ(doc.update_hint, c.hint) << c.what;
    EXPECT_EQ(picked->count(), 0) << c.what << ": every selection emptied";
    const std::vector<testing::received> r = g.requests();
    if (c.sent) {
      ASSERT_EQ(r.size(), 1u) << c.what;
      EXPECT_EQ(r[0].service, "insert_rili_unar");
      EXPECT_EQ(r[0].kind, 2);
      EXPECT_EQ(r[0].params, testing::params().i(card).t("demo").i(7001).b) << c.what;
    } else {
      EXPECT_TRUE(r.empty()) << c.what;
    }
    ASSERT_TRUE(entitaRilVino().Load(doc.map, doc.main_session));
    ids.clear();
    survey->all_ids(ids);
    g.requests();
  }
}

TEST_F(RilieviCommands, RequestsTellTheirOutcome) {
  struct Case {
    const char* what;
    bool generate, editing;
    int32_t address;
    std::vector<std::string> boxes;  // the map control's own error box first
    const char* hint;
    std::vector<std::string> sent;
  } cases[] = {
      {"deleted",
       false,
       false,
       7001,
       {"Cancellazione unit\xE0 arboree completata!"},
       "tolmpart",
       {"scari_rili_unar"}},
      {"refused by the server",
       true,
       false,
       7002,
       {"", "Si \xE8 verificato un errore durante la generazione delle unit\xE0 arboree!"},
       "",
       {"insert_rili_unar"}},
      {"refused while editing", true, true, 7001, {"Uscire dalla fase di editing grafico"}, "", {}},
  };
  for (const Case& c : cases) {
    shown.clear();
    doc.update_hint.clear();
    doc.id_indirizzo = c.address;
    if (c.editing) doc.edit_tools = std::make_unique<idle_tools>();
    picked->pick_set()->add(ids[0]);
    run([&] { RunRilievoUnar(doc, nullptr, c.generate); });
    ASSERT_EQ(shown.size(), c.boxes.size()) << c.what;
    for (size_t i = 0; i < shown.size(); ++i)
      if (!c.boxes[i].empty()) {
        EXPECT_EQ(shown[i], c.boxes[i]) << c.what;
      }
    EXPECT_EQ(doc.update_hint, c.hint) << c.what;
    EXPECT_EQ(names(g.requests()), c.sent) << c.what;
    doc.edit_tools.reset();
    picked->pick_set()->clear();
  }
}

TEST_F(RilieviCommands, ANewCardOnTheOnlyGpsPolygon) {
  bin_store box(0);
  for (double v : {testing::kWest, testing::kSouth, testing::kEast, testing::kNorth})
    box.put_double(v);
  box.finish();
  ASSERT_EQ(call_service_into(doc.map, 1, doc.main_session, "get_poligoni_gps", &box,
                              "pocket_gpspolygons"),
            service_table_result::loaded);
  map_layer* gps = doc.map.find_layer("pocket_gpspolygons");
  std::vector<int32_t> polygons;
  gps->all_ids(polygons);
  ASSERT_GE(polygons.size(), 2u);
  // Several on the map, none picked: refused, nothing opened.
  g.requests();
  run([&] { NuovoRilievoDaPoligonoGps(doc); });
  EXPECT_EQ(shown, std::vector<std::string>{kSelect});
  EXPECT_TRUE(dialogs.empty());
  for (size_t i = 1; i < polygons.size(); ++i) gps->remove_ids(polygons[i]);
  gps->seek(polygons[0]);
  geometry_value shape = *gps->current_geometry();
  const std::vector<uint8_t> shape_blob = geometry_to_new_blob(geometry_kind::polygon, shape);
  g.requests();
  shown.clear();
  bool copied = false, archive_hidden = false;
  run([&] { NuovoRilievoDaPoligonoGps(doc); },
      [&](ui::Dialog& d) {
        archive_hidden = !d.GetDlgItem(IDC_VINO_ARCHIVIA)->IsWindowVisible();
        geometry_value copy = *survey->current_geometry();
        copied = geometry_to_new_blob(geometry_kind::polygon, copy) == shape_blob &&
                 survey->count() == int32_t(ids.size()) + 1;
        return ui::IDCANCEL;
      });
  EXPECT_EQ(dialogs, std::vector<int32_t>{IDD_SCHEDA_RIL_VINO});
  EXPECT_TRUE(copied) << "the card opens on the copy";
  EXPECT_TRUE(archive_hidden) << "a new card";
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(names(g.requests()),
            (std::vector<std::string>{"get_rili_sche_vino", "get_rili_sche_vino"}));
  EXPECT_EQ(survey->count(), int32_t(ids.size())) << "the server's surveys, the copy gone";
}

class RilieviWithoutGis : public testing::field_session {
 protected:
  void SetUp() override { start({}, "altro"); }
};

TEST_F(RilieviWithoutGis, NoGisConnectionSendsNothing) {
  entitaRilVino surveys;
  ASSERT_TRUE(surveys.Load(doc.map, doc.main_session));
  doc.map.find_layer("rili_sche_vino_picked")->pick_set()->add(0);
  map_layer* picked = doc.map.find_layer("rili_sche_vino_picked");
  std::vector<int32_t> all;
  picked->all_ids(all);
  picked->pick_set()->clear();
  picked->pick_set()->add(all.front());
  g.requests();
  std::vector<std::string> shown;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.message_box = [&](const ui::MessageBoxCall& c) {
    shown.push_back(to_narrow(c.text));
    return ui::IDOK;
  };
  ui::ScopedModalHooks hooks(h);
  RunRilievoUnar(doc, nullptr, true);
  EXPECT_EQ(shown,
            std::vector<std::string>{
                "Si \xE8 verificato un errore durante la generazione delle unit\xE0 arboree!"});
  EXPECT_TRUE(g.requests().empty());
}

}  // namespace
}  // namespace velmo
