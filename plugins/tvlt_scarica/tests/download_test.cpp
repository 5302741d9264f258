// The download plug-in's downloads against `gisserver demo`: the files of a
// municipality and their layouts, what goes to the server, a failing
// service, and the island centroids' shapefile.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/files.h"
#include "fieldviewer/sheet/local_layers.h"
#include "fieldviewer/sheet/sheet_workspace.h"
#include "mapctl/layer_file.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/net/tcp_socket.h"
#include "platform/ui/modal_hooks.h"
#include "plugins/common/parcel_digests.h"
#include "plugins/tvlt_scarica/tests/demo_server.h"
#include "plugins/tvlt_scarica/tests/step_host.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using lines = std::vector<std::string>;
using testing::step_host;

// The work files of work list 11 and V001, in the order written, each with
// the field viewer's layer that reads it (or, for the registry, which the
// field viewer does not read, a layer of the service's own columns).
const std::pair<const char*, const char*> kFiles[] = {
    {"cods_elva.slt", "decelva"},
    {"cods_vari.slt", "decvari"},
    {"cods_util.slt", "decutil"},
    {"cods_unar.slt", "tolmunar_deco"},
    {"11_soggetti.slt", "soggetti"},
    {"11_V001_dich_part.slt", "dich_part"},
    {"11_V001_lavorazioni.slt", "lavorazioni"},
    {"11_V001_dich_colt.slt", "dich_colt"},
    {"V001_tolmpart.slt", "tuttopart"},
    {"V001_tolmsuolo.slt", "tuttosuolo"},
    {"V001_tolmpiante.slt", "tuttopiante"},
    {"V001_tolmunar.slt", "tuttounar"},
    {"V001_fogli.slt", "fogli"},
    {"V001_tv2_scatti.slt", "tv2_scatti"},
    {"comuni.slt", "deco_comuni"},
    {"cods_cond.slt", "deccond"},
};

// The work files; the download's own record (".CODE_scaricato.slt") apart.
std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : platform::list_folder(folder))
    if (e.name[0] != '.') names.insert(e.name);
  return names;
}

std::string bytes_of(const std::string& path) {
  std::string b;
  EXPECT_TRUE(platform::read_file(path, b)) << path;
  return b;
}

// The municipality command answered up to its end, the folder field
// `folder`; the status of the download step. The message area is left as
// the download step wrote it.
int32_t download(step_host& h, const std::string& folder, const char* code = "v001") {
  h.start();
  for (const char* input : {"2025", "11", code})
    if (h.go(input) != 0) return -1;
  h.set_value(3, folder);
  return h.answer("");
}

// The field viewer's local layers, with the two it makes elsewhere.
struct field_layers {
  field_layers() {
    setup_local_layers(ws, &map);
    map.create_recordset("deco_comuni",
                         "COD_NAZIONALE string,NOME string,SIGLA_PROV string,FLAG_CATA "
                         "int,ID_COMUNE int,ID_SEZIONE int");
    map.add_layer("deco_comuni", geometry_kind::none, "deco_comuni");
    map.create_recordset("soggetti",
                         "id_soggetto int,codi_fisc string(16),cognome string,nome string");
    map.add_layer("soggetti", geometry_kind::none, "soggetti");
  }
  map_layer& load(const std::string& layer, const std::string& path) {
    EXPECT_TRUE(map.load_layer_file(layer, path, "")) << path;
    return *map.find_layer(layer);
  }
  map_control map;
  sheet_workspace ws;
};

class Downloads : public ::testing::Test {
 protected:
  testing::demo_server demo;
  platform::temp_dir dir;
};

TEST_F(Downloads, TheMunicipalityFilesEachInItsLayout) {
  // The folder field with and without its final separator.
  ASSERT_TRUE(make_dir(dir.file("a")) && make_dir(dir.file("b")));
  const std::string folders[] = {dir.file("a"), dir.file("b") + "/"};
  for (const std::string& folder : folders) {
    step_host h("scarica_particelle", demo.g.port);
    ASSERT_EQ(download(h, folder), 0) << folder;
    EXPECT_EQ(h.plugin->folder, add_trailing_backslash(folder) + "11/");
    EXPECT_EQ(h.plugin->session_id(), 0) << "disconnected";
    EXPECT_EQ(h.lines(1), (lines{"Anno di riferimento:", "2025",
                                 "Stai lavorando sull'elenco:", "11", "Codice comune:", "V001"}))
        << "no failure";
  }
  std::set<std::string> expected;
  for (const auto& [name, layer] : kFiles) expected.insert(name);
  const std::string a = dir.file("a/11"), b = dir.file("b/11");
  ASSERT_EQ(names_in(a), expected);
  ASSERT_EQ(names_in(b), expected);

  field_layers field;
  for (const auto& [name, layer] : kFiles) {
    const std::string bytes = bytes_of(a + "/" + name);
    EXPECT_EQ(bytes_of(b + "/" + name), bytes) << name;
    map_layer& l = field.load(layer, a + "/" + name);
    if (std::string(name) == "V001_tv2_scatti.slt") {
      EXPECT_EQ(bytes, std::string(4, '\0'));
    } else {
      EXPECT_GT(l.count(), 0) << name;
    }
    // The field viewer's layout is the file's: written again, the same bytes.
    EXPECT_EQ(layer_file_bytes(l), bytes) << name;
  }

  // The parcels carry their holders and types from the declarations and
  // the work list of the same download.
  map_layer& parcels = field.load("tuttopart", a + "/V001_tolmpart.slt");
  EXPECT_EQ(parcels.count(), 600);
  struct Case {
    int32_t id;
    const char* cuaa;  // null: none
    const char* type;
  } cases[] = {
      {1001, "RSSMRA60A01F839X,VRDNNA72B41L219K", "ACC"},  // two holders
      {1005, "VRDNNA72B41L219K", "ND"},                    // one holder, as it is
      {2001, nullptr, "ACC"},                              // worked, not declared
      {1002, nullptr, nullptr},                            // not in the work list
  };
  std::map<int32_t, int32_t> record_of;
  for (parcels.first(); !parcels.eof(); parcels.next())
    record_of[parcels.get_long("ID_PARTICELLA")] = parcels.current_id();
  for (const Case& c : cases) {
    ASSERT_TRUE(parcels.seek(record_of[c.id])) << c.id;
    EXPECT_EQ(parcels.is_null("cuaa"), c.cuaa == nullptr) << c.id;
    if (c.cuaa) {
      EXPECT_EQ(parcels.get_text("cuaa"), c.cuaa) << c.id;
    }
    EXPECT_EQ(parcels.is_null("tipo_particella"), c.type == nullptr) << c.id;
    if (c.type) {
      EXPECT_EQ(parcels.get_text("tipo_particella"), c.type) << c.id;
    }
  }
  // The state each parcel starts from, as the upload will find it again.
  parcel_states kept, now;
  ASSERT_TRUE(read_parcel_states(digest_file_path(a, "V001"), kept));
  ASSERT_TRUE(current_parcel_states(a, "V001", now));
  EXPECT_EQ(kept, now);
  EXPECT_FALSE(kept.at(1001).soil.empty());
  EXPECT_TRUE(changed_parcels(kept, now).empty());

  map_layer& names = field.load("deco_comuni", a + "/comuni.slt");
  names.first();
  EXPECT_EQ(names.eval_expression("COD_NAZIONALE||' '||NOME||' '||SIGLA_PROV"),
            "V001 Valdoliva VL");
}

TEST_F(Downloads, WhatGoesToTheServerInOrder) {
  step_host h("scarica_particelle", demo.g.port);
  ASSERT_EQ(download(h, dir.path()), 0);
  EXPECT_EQ(h.lines(0),
            (lines{"Premi avanti per iniziare il download", "Download in corso...", "Decodifiche",
                   "Cod.Unar", "Anagrafica", "Part.dich", "Part.lavo", "Colt.dich", "Part.limite",
                   "Part.suolo", "Part.piante", "Part.unar", "Part.fogli", "Deco.comuni",
                   "Deco.condiz", "Operazione terminata, premi chiudi per uscire"}));
  using testing::counted;
  const std::string list = "\x01" + counted("11"), code = "\x01" + counted("V001");
  const std::string none;
  struct Sent {
    const char* service;
    int32_t kind;
    std::string params;
  } const expected[] = {
      {"scaricaDecodificheELVA", 1, none},
      {"scaricaDecodificheVARI", 1, none},
      {"scaricaDecodificheUTIL", 1, none},
      {"decodifiche_unar", 1, none},
      {"scaricaSoggetti", 1, list},
      // The declarations: work list, then code; the layers: code, then list.
      {"dich_part", 1, list + code},
      {"lavorazioni", 1, list + code},
      {"dich_colt", 1, list + code},
      {"tolmpart", 1, code + list},
      {"tolmsuolo", 1, code + list},
      {"tolmpiante", 1, code + list},
      {"tolmunar", 1, code + list},
      {"fogli", 1, code + list},
      // Every downloaded code as an item, then the list's end.
      {"scaricaDecodificheComu", 13, std::string("\x01\x01\x01\x04\x00V001\x01\x00", 11)},
      // The year as typed: a text of 19 bytes.
      {"decode_overlay", 1, "\x01" + counted("DETAIL Condiz. 2025")},
  };
  EXPECT_EQ(counted("DETAIL Condiz. 2025").size(), 2u + 19u);
  const auto sent = demo.g.requests();
  ASSERT_EQ(sent.size(), std::size(expected));
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].service, expected[i].service) << i;
    EXPECT_EQ(sent[i].kind, expected[i].kind) << expected[i].service;
    EXPECT_EQ(sent[i].params, expected[i].params) << expected[i].service;
  }
}

// A service that fails: the older file of its name stays as it was, and
// the rest of the download goes on.
TEST_F(Downloads, AFailingServiceKeepsTheOlderFileOfItsName) {
  const std::string folder = dir.file("11");
  {
    step_host first("scarica_particelle", demo.g.port);
    ASSERT_EQ(download(first, dir.path()), 0);
  }
  const std::string older_soil = bytes_of(folder + "/V001_tolmsuolo.slt");
  // The files after it come again from the second run.
  bool after = false;
  for (const auto& [name, layer] : kFiles) {
    if (after) {
      ASSERT_TRUE(platform::remove_file(folder + "/" + name)) << name;
    }
    after = after || std::string(name) == "V001_tolmsuolo.slt";
  }
  ASSERT_EQ(demo.g.command({"fail", "tvlt", "tolmsuolo", "99", "Suolo non disponibile"}), 0);

  std::vector<platform::ui::MessageBoxCall> boxes;
  platform::ui::ModalHooks hooks;
  hooks.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  hooks.message_box = [&](const platform::ui::MessageBoxCall& c) {
    boxes.push_back(c);
    return platform::ui::IDOK;
  };
  platform::ui::ScopedModalHooks scoped(hooks);
  step_host second("scarica_particelle", demo.g.port);
  ASSERT_EQ(download(second, dir.path()), 0);

  std::set<std::string> expected;
  for (const auto& [name, layer] : kFiles) expected.insert(name);
  EXPECT_EQ(names_in(folder), expected);
  EXPECT_EQ(bytes_of(folder + "/V001_tolmsuolo.slt"), older_soil);
  EXPECT_EQ(bytes_of(folder + "/V001_tv2_scatti.slt"), std::string(4, '\0'));
  EXPECT_EQ(second.lines(1).back(), "Resta il file scaricato prima: V001_tolmsuolo.slt");
  EXPECT_EQ(std::count(second.lines(1).begin(), second.lines(1).end(),
                       "Download non riuscito: V001_tolmsuolo.slt"),
            1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Tolmview LT");
  const std::string text = platform::utf16_to_utf8(boxes[0].text);
  EXPECT_NE(text.find("Service: tolmsuolo"), std::string::npos) << text;
  EXPECT_NE(text.find("Error code: 99"), std::string::npos) << text;
  EXPECT_NE(text.find("Suolo non disponibile"), std::string::npos) << text;
}

// A server that stops answering mid-download (every HTTP thread held by
// clients that never end their requests): the plug-in waits once, within
// its reply wait limit, names the file it gave up at and asks nothing more.
TEST_F(Downloads, AServerThatStopsAnsweringEndsTheDownloadAfterOneWait) {
  velmo::testing::gisserver_process stalled;
  std::remove(stalled.db().c_str());
  ASSERT_EQ(velmo::testing::gisserver_command({"demo", stalled.db()}), 0);
  ASSERT_TRUE(stalled.start({"--http-threads", "2", "--address-threads", "2", "--read-timeout",
                             "600", "--request-time", "600"}));
  step_host h("scarica_particelle", stalled.port);
  h.map.reply_wait_limit_ms = 2000;
  h.start();
  for (const char* input : {"2025", "11", "v001"}) ASSERT_EQ(h.go(input), 0) << input;
  h.set_value(3, dir.path());
  std::vector<platform::net::tcp_socket> holders(2);
  for (auto& s : holders) {
    ASSERT_EQ(s.connect("127.0.0.1", stalled.port, "127.0.0.2"), 0);
    const std::string head = "POST /gis HTTP/1.1\r\n";
    ASSERT_TRUE(s.send_all(reinterpret_cast<const uint8_t*>(head.data()), head.size(), 1000));
  }
  // The plug-in's kept connection ends after the server's keep-alive second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(h.answer(""), 0);
  const auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_LT(waited, std::chrono::seconds(12)) << "one bounded wait, not one per file";
  const lines& result = h.lines(1);
  EXPECT_EQ(std::count(result.begin(), result.end(),
                       "Il server non risponde: download interrotto a cods_elva.slt"),
            1)
      << (result.empty() ? "" : result.back());
  EXPECT_TRUE(names_in(dir.file("11")).empty());
}

// The island centroids of a province, sector and year as a point shapefile
// in the province's folder, read back with shapelib.
TEST_F(Downloads, TheIslandCentroidsShapefile) {
  struct Case {
    const char* sector;
    int32_t sent;  // what the sector goes as
  } cases[] = {{"1", 1}, {"x1", 0}};
  for (const Case& c : cases) {
    platform::temp_dir out;
    step_host h("scarica_cent_isole", demo.g.port);
    h.start();
    for (const char* input : {"2025", c.sector, "VL"}) ASSERT_EQ(h.go(input), 0) << input;
    h.set_value(3, out.path());
    ASSERT_EQ(h.answer(""), 0) << c.sector;
    EXPECT_EQ(h.plugin->folder, out.path() + "/VL/");
    const auto sent = demo.g.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].service, "centroidi_isole");
    EXPECT_EQ(sent[0].params, "\x01" + testing::le32(uint32_t(c.sent)) + "\x01" +
                                  testing::le32(2025) + "\x01" + testing::counted("VL"))
        << c.sector;

    const std::string base = out.file("VL/centroidi_isole");
    SHPHandle shp = SHPOpen((base + ".shp").c_str(), "rb");
    ASSERT_NE(shp, nullptr) << c.sector;
    int count = 0, type = 0;
    SHPGetInfo(shp, &count, &type, nullptr, nullptr);
    EXPECT_EQ(type, SHPT_POINT);
    DBFHandle dbf = DBFOpen((base + ".dbf").c_str(), "rb");
    ASSERT_NE(dbf, nullptr);
    EXPECT_EQ(DBFGetRecordCount(dbf), count);
    const int id_field = DBFGetFieldIndex(dbf, "id_ilo"),
              cuaa_field = DBFGetFieldIndex(dbf, "cuaa");
    ASSERT_GE(id_field, 0);
    ASSERT_GE(cuaa_field, 0);
    std::set<int> ids;
    for (int i = 0; i < count; ++i) {
      SHPObject* point = SHPReadObject(shp, i);
      ASSERT_NE(point, nullptr);
      ASSERT_EQ(point->nVertices, 1);
      // Inside the demo's two sheets.
      EXPECT_GT(point->padfX[0], 2479000.0);
      EXPECT_LT(point->padfX[0], 2481000.0);
      EXPECT_GT(point->padfY[0], 4639600.0);
      EXPECT_LT(point->padfY[0], 4640400.0);
      SHPDestroyObject(point);
      const int id = DBFReadIntegerAttribute(dbf, i, id_field);
      ids.insert(id);
      EXPECT_EQ(std::string(DBFReadStringAttribute(dbf, i, cuaa_field)),
                "IT" + std::to_string(100000 + id));
    }
    EXPECT_EQ(ids.size(), size_t(count));
    if (c.sent == 0) {
      EXPECT_EQ(count, 0);
    } else {
      EXPECT_GT(count, 2);
    }
    DBFClose(dbf);
    SHPClose(shp);
  }
}

}  // namespace
}  // namespace velmo
