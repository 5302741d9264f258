// The photo commands of the map view (menus 220 and 222) in the offscreen
// main window against the demo server: adding a shooting point, deleting
// the first selected point or photo, attaching a JPEG file to one point
// and one parcel, and opening a field photo, with the bytes the server
// gets and the names and contents a fetched photo must have.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/entities/entita_particelle.h"
#include "client/entities/entita_rilievi.h"
#include "client/entities/tests/field_session.h"
#include "client/setup/layer_setup.h"
#include "client/tests/demo_login.h"
#include "client/tests/main_window_fixture.h"
#include "client/tolmview_app.h"
#include "client/views/view_commands.h"
#include "core/files.h"
#include "core/zlib_buffer.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/shell.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::params;
using received = testing::gisserver_process::received_request;

// The parameters as sent: kind 9 deflates them (u32 stream length, then
// the zlib stream).
std::string inflated(const received& r) {
  std::vector<uint8_t> out;
  if (r.kind != 9 || r.params.size() < 4 ||
      zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(r.params.data()) + 4,
                          r.params.size() - 4, out) != 0)
    return "?";
  return std::string(out.begin(), out.end());
}

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "una foto di campo";

class PhotoCommands : public testing::main_window_test {
 protected:
  void before_start() override { testing::make_demo_database(g); }
  void SetUp() override {
    main_window_test::SetUp();
    if (HasFatalFailure()) return;
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& m) {
      boxes.push_back(m);
      return ui::IDOK;
    };
    h.chooser = [this](const ui::ChooserCall& c) {
      choosers.push_back(c);
      return chosen;
    };
    h.open_url = [this](const std::u16string& target) {
      opened.push_back(target);
      return true;
    };
    h.beep = [](uint32_t) {};
    hooks.reset();  // the window's hooks go first, or they would clear these
    hooks = std::make_unique<ui::ScopedModalHooks>(h);
    ASSERT_TRUE(g.start());
    server_session* s = testing::log_in_demo(g, doc->map, ";TAG=gis;BUFFER_PATH=" + g.folder());
    ASSERT_NE(s, nullptr);
    s->name = "gis";
    doc->main_session = s->server_id;
    SetupLayers(doc->map);
    doc->user_name = "demo";
    doc->campaign_year = 2026;
    doc->work_list_id = 13;
    doc->client_number = doc->map.register_client(doc->main_session, "tolmviewv2",
                                                  "caption:Errore server remoto", "");
    doc->map.set_extent(testing::kWest, testing::kNorth, testing::kEast, testing::kSouth);
    parcels.SetKeys(u"Particelle", u"Vista corr.", 1, 0);
    shots.SetKeys(u"Scatti", u"Vista corr.", 2, 0);
    photos.SetKeys(u"Foto", u"Vista corr.", 3, 0);
    doc->parcel_entity = &parcels;
    doc->photo_point_entity = &shots;
    doc->field_photo_entity = &photos;
    ASSERT_TRUE(parcels.Load(doc->map, doc->main_session));
    ASSERT_TRUE(shots.Load(doc->map, doc->main_session));
    ASSERT_TRUE(photos.Load(doc->map, doc->main_session));
    ASSERT_GT(count("tv2_scatti"), 2);
    ASSERT_GT(count("tolmfotc"), 2);
    g.requests();
  }
  void TearDown() override {
    doc->parcel_entity = doc->photo_point_entity = doc->field_photo_entity = nullptr;
    main_window_test::TearDown();
  }

  int32_t count(const char* layer) { return doc->map.find_layer(layer)->count(); }
  std::vector<int32_t> ids(const char* layer, const char* column) {
    std::vector<int32_t> out;
    map_layer* l = doc->map.find_layer(layer);
    for (l->first(); !l->eof(); l->next()) out.push_back(l->get_long(column));
    return out;
  }
  // Selects the records of the layer whose column holds the values.
  void select(const char* layer, const char* column, const std::set<int32_t>& values) {
    map_layer* data = doc->map.find_layer(layer);
    pick_set* picks = doc->map.find_layer(std::string(layer) + "_picked")->pick_set();
    picks->clear();
    for (data->first(); !data->eof(); data->next())
      if (values.count(data->get_long(column))) picks->add(data->current_id());
  }
  std::vector<std::string> services() {
    std::vector<std::string> out;
    for (const received& r : g.requests()) out.push_back(r.service);
    return out;
  }
  void run(int32_t command) {
    ui::CmdMsg m;
    m.id = command;
    EXPECT_TRUE(frame->OnCmdMsg(m)) << command;
  }
  std::string box_text(size_t i) { return platform::utf16_to_cp1252(boxes.at(i).text); }
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = g.folder() + name;
    EXPECT_TRUE(platform::write_file_atomic(path, bytes));
    return path;
  }

  testing::gisserver_process g;
  entitaParticelle parcels;
  entitaScatto shots;
  entitaFotoCampo photos;
  std::vector<ui::ChooserCall> choosers;
  std::optional<std::u16string> chosen;
};

TEST_F(PhotoCommands, AddingAPointWaitsForItsSegment) {
  doc->map.find_layer("tv2_scatti_picked")->pick_set()->add(1);
  ui::CmdMsg m;
  m.id = ID_AGGIUNGI_SCATTO;
  EXPECT_TRUE(frame->OnCmdMsg(m)) << "bound in the view's table";
  EXPECT_EQ(services(), std::vector<std::string>{"get_scatti"});
  EXPECT_EQ(doc->pending_action, 3);
  EXPECT_EQ(doc->link.mode(), 14);
  EXPECT_EQ(doc->link.message(0), u"Indicare punto di scatto");
  EXPECT_EQ(count("tv2_scatti_picked"), 0);
  const size_t stacked = doc->map.mode_stack.size();
  view->OnAggiungiScatto();
  EXPECT_EQ(doc->map.mode_stack.size(), stacked) << "already in segment mode";
}

TEST_F(PhotoCommands, OnlyTheFirstSelectedPointOrPhotoIsDeleted) {
  struct Case {
    const char* what;
    const char* layer;
    const char* column;
    const char* service;
    const char* reload;
    int32_t command;  // through the view's command table
  } cases[] = {
      {"shooting points", "tv2_scatti", "id_scatto", "canc_scatto", "get_scatti",
       ID_CANCELLA_SCATTO},
      {"field photos", "tolmfotc", "SE_ROW_ID", "canc_foto_campo", "get_fotocampo",
       ID_CANCELLA_FOTO_CAMPO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int32_t> all = ids(c.layer, c.column);
    ASSERT_GE(all.size(), 3u);
    // Nothing selected: nothing sent, nothing said.
    select(c.layer, c.column, {});
    run(c.command);
    EXPECT_TRUE(g.requests().empty());

    select(c.layer, c.column, {all[1], all[2]});
    run(c.command);
    const std::vector<received> r = g.requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].service, c.service);
    EXPECT_EQ(r[0].kind, 2);
    EXPECT_EQ(r[0].params, params().t("demo").i(all[1]).b);
    EXPECT_EQ(r[1].service, c.reload);
    std::vector<int32_t> left = all;
    left.erase(left.begin() + 1);
    EXPECT_EQ(ids(c.layer, c.column), left);

    // Refused by the server: its box, no reload.
    ASSERT_EQ(g.command({"fail", "tolmviewv2", c.service, "5", "Non cancellabile"}), 0);
    select(c.layer, c.column, {all[2]});
    run(c.command);
    EXPECT_EQ(services(), std::vector<std::string>{c.service});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(box_text(0).find("Non cancellabile"), std::string::npos);
    boxes.clear();
    ASSERT_EQ(g.command({"fail", "tolmviewv2", c.service, "0"}), 0);
  }
}

TEST_F(PhotoCommands, AttachingNeedsOnePointOneParcelAndAJpgFile) {
  const std::vector<int32_t> points = ids("tv2_scatti", "id_scatto");
  const std::vector<int32_t> parcel_ids = ids("tolmpart", "id_particella");
  const std::string jpg = file("VIGNA 01.JPG", kJpeg);
  const std::string jpeg = file("vigna.jpeg", kJpeg);
  struct Case {
    const char* what;
    size_t points, parcels;
    std::optional<std::string> path;  // what the chooser gives
    bool message, chooser;
    std::vector<std::string> services;
  } cases[] = {
      {"no point", 0, 1, jpg, true, false, {}},
      {"no parcel", 1, 0, jpg, true, false, {}},
      {"two points", 2, 1, jpg, true, false, {}},
      {"two parcels", 1, 2, jpg, true, false, {}},
      {"the chooser cancelled", 1, 1, std::nullopt, false, true, {}},
      {"a .jpeg file", 1, 1, jpeg, false, true, {}},
      {"a .JPG file",
       1,
       1,
       jpg,
       false,
       true,
       {"get_ip_from_idp", "storage:fotocampo", "inse_foto_campo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    select("tv2_scatti", "id_scatto", {points.begin(), points.begin() + long(c.points)});
    select("tolmpart", "id_particella", {parcel_ids.begin(), parcel_ids.begin() + long(c.parcels)});
    chosen = c.path ? std::optional(platform::cp1252_to_utf16(*c.path)) : std::nullopt;
    choosers.clear();
    boxes.clear();
    view->OnAssociaFotoScatto();
    ASSERT_EQ(boxes.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(box_text(0), "Selezionare una particella e un punto di scatto");
      EXPECT_EQ(boxes[0].caption, u"Editing error");
      EXPECT_EQ(boxes[0].icon, ui::MB_ICONWARNING);
    }
    EXPECT_EQ(choosers.size(), c.chooser ? 1u : 0u);
    if (c.chooser) {
      EXPECT_EQ(choosers[0].kind, ui::ChooserKind::OpenFile);
    }
    const std::vector<received> r = g.requests();
    std::vector<std::string> names;
    for (const received& q : r) names.push_back(q.service);
    EXPECT_EQ(names, c.services);
    if (c.services.empty()) {
      EXPECT_EQ(count("tv2_scatti_picked"), int32_t(c.points)) << "selections kept";
      continue;
    }
    // The store: the parcel's identifier, "/", the file's name; the file.
    const std::string where = parcels.GetIpFromId(doc->map, doc->main_session, parcel_ids[0]);
    g.requests();
    EXPECT_EQ(inflated(r[1]), params()
                                  .t(where + "/VIGNA 01.JPG")
                                  .u8(1)
                                  .le(kJpeg.size(), 4)
                                  .raw(kJpeg)
                                  .t("idparticella: " + std::to_string(parcel_ids[0]))
                                  .null()
                                  .b);
    ASSERT_EQ(r[2].kind, 2);
    const std::string& b = r[2].params;
    ASSERT_GT(b.size(), 15u);
    int32_t file_id = 0;
    for (int i = 0; i < 4; ++i) file_id |= int32_t(uint8_t(b[size_t(11 + i)])) << (8 * i);
    ASSERT_GT(file_id, 0);
    EXPECT_EQ(b, params()
                     .i(parcel_ids[0])
                     .i(points[0])
                     .i(file_id)
                     .t("demo")
                     .t("arc" + std::to_string(file_id) + ".jpg")
                     .b);
    EXPECT_EQ(count("tv2_scatti_picked"), 0);
    EXPECT_EQ(count("tolmpart_picked"), 0);

    // The server made the photo; opened, it comes back from the archive
    // under the province's folder.
    ASSERT_TRUE(photos.Load(doc->map, doc->main_session));
    map_layer* list = doc->map.find_layer("tolmfotc");
    int32_t row = 0;
    std::string province;
    for (list->first(); !list->eof(); list->next())
      if (list->get_text("NOME_FOTO") == "arc" + std::to_string(file_id) + ".jpg") {
        row = list->get_long("SE_ROW_ID");
        province = list->get_text("ISTATP");
      }
    ASSERT_NE(row, 0);
    EXPECT_EQ(province, "7");
    select("tolmfotc", "SE_ROW_ID", {row});
    g.requests();
    view->OnVisualizzaFotoCampo();
    const std::vector<received> fetch = g.requests();
    ASSERT_EQ(fetch.size(), 1u);
    EXPECT_EQ(fetch[0].service, "storage:fotocampo");
    EXPECT_EQ(fetch[0].kind, 10);
    EXPECT_EQ(fetch[0].params, params().i(0).t("007\\arc" + std::to_string(file_id) + ".jpg").b);
    ASSERT_EQ(opened.size(), 1u);
    std::string shown;
    ASSERT_TRUE(platform::read_file(platform::utf16_to_cp1252(opened[0]), shown));
    EXPECT_EQ(shown, kJpeg);
  }
}

TEST_F(PhotoCommands, APhotoOpensOnlyUnderAPlainJpgNameWithJpegData) {
  map_layer* list = doc->map.find_layer("tolmfotc");
  list->first();
  const int32_t demo_row = list->get_long("SE_ROW_ID");
  const std::string demo_name = list->get_text("NOME_FOTO");
  ASSERT_EQ(list->get_text("ISTATP"), "99001") << "the demo's photos: a code of five digits";
  const std::string folder = theApp().work_folder + "foto_campo/";
  struct Case {
    const char* what;
    std::string name;  // "" the server's own
    bool fetched, opened;
  } cases[] = {
      {"the demo's photo", "", true, true},        {"a way up", "..\\..\\x.jpg", false, false},
      {"a folder", "sub/x.jpg", false, false},     {"another folder", "sub\\x.jpg", false, false},
      {"not a jpg", "foto_101.png", false, false}, {"no extension", "jpg", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    select("tolmfotc", "SE_ROW_ID", {demo_row});
    if (!c.name.empty()) {
      for (list->first(); !list->eof(); list->next())
        if (list->get_long("SE_ROW_ID") == demo_row) list->set_text("NOME_FOTO", c.name);
    }
    opened.clear();
    boxes.clear();
    view->OnVisualizzaFotoCampo();
    const std::vector<received> r = g.requests();
    EXPECT_EQ(r.size(), c.fetched ? 1u : 0u);
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
    if (c.opened) {
      EXPECT_EQ(platform::utf16_to_cp1252(opened[0]), folder + demo_name);
      EXPECT_EQ(r[0].params, params().i(0).t("99001\\" + demo_name).b) << "not cut to three";
      std::string bytes;
      ASSERT_TRUE(platform::read_file(folder + demo_name, bytes));
      EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(box_text(0).find("non \xE8 un'immagine JPEG"), std::string::npos) << box_text(0);
    }
  }
  // Nothing selected: nothing at all.
  select("tolmfotc", "SE_ROW_ID", {});
  boxes.clear();
  view->OnVisualizzaFotoCampo();
  EXPECT_TRUE(g.requests().empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PhotoCommands, AStoredFileThatIsNoJpegIsNotOpened) {
  const std::vector<int32_t> points = ids("tv2_scatti", "id_scatto");
  const std::vector<int32_t> parcel_ids = ids("tolmpart", "id_particella");
  select("tv2_scatti", "id_scatto", {points[0]});
  select("tolmpart", "id_particella", {parcel_ids[0]});
  chosen = platform::cp1252_to_utf16(file("finta.jpg", "#!/bin/sh\necho non una foto\n"));
  view->OnAssociaFotoScatto();
  ASSERT_TRUE(photos.Load(doc->map, doc->main_session));
  map_layer* list = doc->map.find_layer("tolmfotc");
  int32_t row = 0;
  std::string name;
  for (list->first(); !list->eof(); list->next())
    if (list->get_text("NOME_FOTO").starts_with("arc")) {
      row = list->get_long("SE_ROW_ID");
      name = list->get_text("NOME_FOTO");
    }
  ASSERT_NE(row, 0);
  select("tolmfotc", "SE_ROW_ID", {row});
  g.requests();
  opened.clear();
  boxes.clear();
  view->OnVisualizzaFotoCampo();
  EXPECT_EQ(g.requests().size(), 1u) << "fetched";
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(file_exists(theApp().work_folder + "foto_campo/" + name)) << "nothing written";
}

}  // namespace
}  // namespace velmo
