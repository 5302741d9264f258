// The upload of the fixture's download folder against `gisserver demo`:
// what the server stored of each list, what the run left on disk, and the
// failures that must leave the disk as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/lock_file.h"
#include "core/work_folder_lock.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/modal_hooks.h"
#include "plugins/common/parcel_digests.h"
#include "plugins/tvlt_carica/tests/carica_host.h"
#include "plugins/tvlt_carica/tests/upload_fixture.h"
#include "testsupport/gisserver.h"

namespace velmo {
namespace {

using testing::carica_host;
using testing::query_column;
namespace ui = platform::ui;

constexpr const char* kSuccess = "Dati caricati con successo";

// The lines with the counts of a success cut off, sorted (the folder's
// order of the municipalities is the file system's).
std::vector<std::string> heads(std::vector<std::string> lines) {
  for (std::string& l : lines)
    if (l.starts_with(std::string(kSuccess) + ":")) l = kSuccess;
  std::sort(lines.begin(), lines.end());
  return lines;
}
std::vector<std::string> sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

class Upload : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(g.db().c_str());
    ASSERT_EQ(testing::gisserver_command({"demo", g.db()}), 0);
    ASSERT_TRUE(g.start());
    testing::enlist_fixture_parcels(g.db());
    hooks.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(platform::utf16_to_utf8(c.text));
      return ui::IDOK;
    };
    hooks.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    scoped = std::make_unique<ui::ScopedModalHooks>(hooks);
    folder = testing::make_download_folder(dir.path());
  }

  // The result lines of the upload of folder "11".
  std::vector<std::string> upload() {
    carica_host h(g.port);
    return h.run(dir.path(), "11");
  }
  // A column of the values of one list of the upload that sent `parcel`
  // in list 1 (at `position` of each item, in item order).
  std::vector<std::string> list_values(int parcel, int list, int position) {
    return query_column(
        g.db(), "SELECT v.valore FROM tvlt_carico_valori v WHERE v.lista = " +
                    std::to_string(list) + " AND v.posizione = " + std::to_string(position) +
                    " AND v.id_carico = (SELECT id_carico FROM tvlt_carico_valori WHERE lista = 1 "
                    "AND posizione = 3 AND valore = " +
                    std::to_string(parcel) + ") ORDER BY v.voce");
  }
  int64_t uploads() {
    const auto n = query_column(g.db(), "SELECT count(*) FROM tvlt_carichi");
    return n.empty() ? -1 : std::stoll(n[0]);
  }
  // Every file under the folder with its bytes.
  std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> files;
    for (const std::string sub : {"", "scatti/"})
      for (const auto& e : platform::list_folder(folder + sub))
        if (!e.is_dir) files[sub + e.name] = testing::file_bytes(folder + sub + e.name);
    return files;
  }

  testing::gisserver_process g;
  platform::temp_dir dir;
  std::string folder;
  ui::ModalHooks hooks;
  std::unique_ptr<ui::ScopedModalHooks> scoped;
  std::vector<std::string> boxes;
};

std::string this_year() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900);
}

TEST_F(Upload, TheListsAsTheServerStoredThem) {
  // Each success counts what went.
  EXPECT_EQ(
      sorted(upload()),
      sorted(std::vector<std::string>{
          "Dati caricati con successo: 2 particelle, 4 poligoni di suolo, 1 gruppi di piante, "
          "3 unit\xE0 arboree, 2 foto, 2 punti GPS, 2 poligoni GPS",
          "Dati caricati con successo: 1 particelle, 0 poligoni di suolo, 0 gruppi di piante, "
          "0 unit\xE0 arboree, 1 foto, 0 punti GPS, 0 poligoni GPS",
          "Dati caricati con successo: 1 particelle, 0 poligoni di suolo, 0 gruppi di piante, "
          "0 unit\xE0 arboree, 0 foto, 0 punti GPS, 0 poligoni GPS"}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(uploads(), 3);
  using V = std::vector<std::string>;
  struct Case {
    int list, position;
    V values;
  };
  const std::string year = this_year();
  const Case cases[] = {
      // The worked parcels ("M" only), one second before the work, across
      // a year end and from an 8-digit date.
      {1, 1, {"20251231235959", "20250614235959"}},
      {1, 2, {"demo", "demo"}},
      {1, 3, {"1001", "1004"}},
      {1, 4, {"20260101000000", "20250615000000"}},
      {3, 3, {"1001", "1004"}},
      // Soil: n restarts with each parcel; 1002 is not worked.
      {4, 1, {"1", "2", "3", "1"}},
      {4, 2, {"99991231000000", "99991231000000", "99991231000000", "99991231000000"}},
      {4, 3, {year, year, year, year}},
      {4, 6, {"100", "100", "100", "100"}},
      {4, 8, {"301", "302", "303", "303"}},
      {4, 9, {"7001", "7001", "7001", "7001"}},
      {4, 10, {"1001", "1001", "1001", "1004"}},
      {4, 11, {"0", "0", "0", "0"}},
      {5, 6, {"3"}},
      {5, 10, {"1001"}},
      // Tree units: "0" for a unit without variety.
      {6, 3, {"1001", "1001", "1004"}},
      {6, 4, {"1", "2", "1"}},
      {6, 16, {"301", "0", "303"}},
      {6, 23, {year, year, year}},
      {6, 24, {"7001", "7001", "7001"}},
      // Shooting points with photos only, and their photos.
      {7, 3, {"90", "90"}},
      {7, 4, {"demo", "demo"}},
      // GPS: the offsets from the grid position; tolerances 5 and 0 apart,
      // -1 not sent; an unknown reference point sends 0.
      {13, 4, {"vertice", "pozzo"}},
      {13, 11, {"0.5", "0"}},
      {13, 12, {"0.25", "0"}},
      {13, 14, {"20250615091500", "20250616000000"}},
      {14, 5, {"5"}},
      {14, 6, {"301"}},
      {15, 1, {"0"}},
      {15, 5, {"302"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(list_values(1001, c.list, c.position), c.values)
        << "list " << c.list << " value " << c.position;
  // Lists 2 and 3 repeat list 1; 9 to 12 are empty.
  EXPECT_EQ(list_values(1001, 2, 1), list_values(1001, 1, 1));
  for (int list = 9; list <= 12; ++list) EXPECT_TRUE(list_values(1001, list, 1).empty()) << list;

  // New ids: the shooting points' in ascending order, in layer order; the
  // photos (in the order the folder lists them) linked to them and to the
  // stored files; the polygon of point 1 carries that point's new id.
  const V shots = list_values(1001, 7, 6);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_LT(std::stoll(shots[0]), std::stoll(shots[1]));
  const V parcels = list_values(1001, 8, 1), linked = list_values(1001, 8, 2),
          files = list_values(1001, 8, 3), names = list_values(1001, 8, 5);
  ASSERT_EQ(parcels.size(), 2u);
  ASSERT_EQ(linked.size(), 2u);
  std::map<std::string, std::string> shot_of, stored_of;
  for (size_t k = 0; k < 2; ++k) {
    shot_of[parcels[k]] = linked[k];
    stored_of[parcels[k]] = query_column(g.db(),
                                         "SELECT name FROM archive_files WHERE archive = "
                                         "'storage:fotocampo' AND id = " +
                                             files[k])
                                .at(0);
    EXPECT_EQ(names.at(k), "arc" + files[k] + ".jpg");
  }
  EXPECT_EQ(shot_of, (std::map<std::string, std::string>{{"1001", shots[0]}, {"1004", shots[1]}}));
  EXPECT_EQ(stored_of, (std::map<std::string, std::string>{{"1001", "V001/1/1/1001_56.jpg"},
                                                           {"1004", "V001/1/4/1004_57.jpg"}}));
  EXPECT_EQ(list_values(1001, 14, 1), V{list_values(1001, 13, 1)[0]});

  // The other municipalities: only their own photo, and none at all.
  EXPECT_EQ(list_values(2001, 8, 1), V{"2001"});
  EXPECT_EQ(list_values(2001, 7, 2), V{"T001"});
  EXPECT_TRUE(list_values(2002, 7, 1).empty());
  EXPECT_TRUE(list_values(2002, 8, 1).empty());
}

TEST_F(Upload, SuccessMarksTheParcelsAndEmptiesTheWork) {
  ASSERT_EQ(heads(upload()), (std::vector<std::string>{kSuccess, kSuccess, kSuccess}));
  map_control m;
  m.create_recordset("l", testing::kWorkColumns);
  map_layer* l = m.add_layer("l", geometry_kind::none, "l");
  ASSERT_TRUE(m.load_layer_file("l", folder + "11_V001_lavorazioni.slt", ""));
  std::map<int32_t, std::string> codes;
  for (l->first(); !l->eof(); l->next())
    codes[l->get_long("id_particella")] = l->get_text("cod_lavorazione");
  EXPECT_EQ(codes,
            (std::map<int32_t, std::string>{{1001, "L"}, {1002, "L"}, {1003, "m"}, {1004, "L"}}));
  // Photos and their links are gone; the GPS files hold no record.
  EXPECT_TRUE(platform::list_folder(folder + "scatti").empty());
  for (const char* gps : {"V001_gps_punti.slt", "V001_gps_poligoni.slt"})
    EXPECT_EQ(testing::file_bytes(folder + gps).size(), 4u) << gps;
}

TEST_F(Upload, AServerFailureChangesNothingLocal) {
  ASSERT_EQ(g.command({"fail", "tvlt", "carica_dati", "99", "Rifiutato"}), 0);
  // The photos are archived first: the links stand in their place.
  carica_host first(g.port);
  first.run(dir.path(), "11");
  const auto before = snapshot();
  EXPECT_EQ(before.count("scatti/1001_56.slt"), 1u);
  boxes.clear();
  EXPECT_EQ(upload(), (std::vector<std::string>(3, "Errore caricamento dati")));
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(uploads(), 0);
}

TEST_F(Upload, MissingIdsAndNothingToSend) {
  struct Case {
    const char* failing;  // a service that fails, or ""
    bool nothing_worked;  // every "M" taken out of the work lists, no photos, no GPS
    const char* message;
  } const cases[] = {
      {"get_id_indirizzo", false, "Errore lettura sorgente"},
      {"get_id_condiz", false, "Errore lettura id condizionalità"},
      {"", true, "Non ho dati da caricare"},
  };
  for (const Case& c : cases) {
    platform::temp_dir root;
    folder = testing::make_download_folder(root.path());
    if (c.nothing_worked) {
      for (const auto& e : platform::list_folder(folder))
        if (ends_with(e.name, "_lavorazioni.slt"))
          testing::write_work_file(folder + e.name, testing::kWorkColumns, geometry_kind::none,
                                   {testing::parcel_row(1003, "m", "20250611")});
      for (const auto& e : platform::list_folder(folder + "scatti"))
        platform::remove_file(folder + "scatti/" + e.name);
      for (const char* gps : {"V001_gps_punti.slt", "V001_gps_poligoni.slt"})
        platform::remove_file(folder + gps);
    }
    if (*c.failing) {
      ASSERT_EQ(g.command({"fail", "tvlt", c.failing, "99", "No"}), 0);
    }
    const auto before = snapshot();
    carica_host h(g.port);
    EXPECT_EQ(h.run(root.path(), "11"), (std::vector<std::string>(3, c.message))) << c.message;
    if (*c.failing) {
      ASSERT_EQ(g.command({"fail", "tvlt", c.failing, "0"}), 0);
      // The photos were archived before; the work list and GPS files stay.
      for (const char* f : {"11_V001_lavorazioni.slt", "V001_gps_punti.slt"})
        EXPECT_EQ(testing::file_bytes(folder + f), before.at(f)) << c.message << " " << f;
    } else {
      EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(uploads(), 0) << c.message;
  }
}

TEST_F(Upload, FewerNewIdsThanPointsSendNothing) {
  // A sequence service that always answers one value.
  ASSERT_EQ(g.command({"service", "tvlt", "get_seq_val", "13", "--columns", "seqval:2", "--sql",
                       "SELECT 5"}),
            0);
  const std::vector<std::string> lines = upload();
  // V001 has two points with photos and two GPS points; V002 one of each
  // kind needing one id; V003 only a GPS request for no point.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Errore caricamento dati"), 1) << lines[0];
  EXPECT_TRUE(list_values(1001, 1, 3).empty());
}

TEST_F(Upload, AWorkListThatDoesNotLoadKeepsItsFile) {
  const std::string bad = folder + "11_V001_lavorazioni.slt";
  ASSERT_TRUE(platform::write_file_atomic(bad, "not a work file"));
  const std::vector<std::string> lines = heads(upload());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "File danneggiato: 11_V001_lavorazioni.slt"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kSuccess), 2);
  EXPECT_EQ(testing::file_bytes(bad), "not a work file");
  EXPECT_EQ(uploads(), 2);
  // Its GPS files stay for a later run.
  EXPECT_GT(testing::file_bytes(folder + "V001_gps_punti.slt").size(), 4u);
}

// Ways a work file is damaged: the layer file's bytes (count, then per
// record id, geometry block when the layer has geometry, value block).
enum class damage { truncated, bad_count, bad_block };

std::string damaged(std::string bytes, damage d, bool has_geometry) {
  switch (d) {
    case damage::truncated:
      bytes.resize(bytes.size() / 2);
      break;
    case damage::bad_count:
      bytes[0] = char(uint8_t(bytes[0]) + 1);
      break;
    case damage::bad_block:
      if (has_geometry) bytes[12] = '\x09';          // the first blob's kind byte
      else bytes.replace(8, 4, "\xF0\xFF\xFF\x7F");  // the first value block's length
      break;
  }
  return bytes;
}

TEST_F(Upload, ADamagedWorkFileStopsItsMunicipalityAndChangesNothing) {
  struct File {
    const char* name;
    bool has_geometry;
  } const files[] = {{"V001_tolmsuolo.slt", true}, {"V001_tolmpiante.slt", true},
                     {"V001_tolmunar.slt", false}, {"V001_tv2_scatti.slt", true},
                     {"V001_gps_punti.slt", true}, {"V001_gps_poligoni.slt", true}};
  const std::string server_soil =
      "SELECT id_particella || ' ' || hex(geom) FROM suolo WHERE id_particella IN (1001, 1004) "
      "UNION ALL SELECT 'piante ' || id_particella || ' ' || hex(geom) FROM piante WHERE "
      "id_particella IN (1001, 1004) UNION ALL SELECT 'lav ' || id_particella || lav FROM "
      "lavorazione_particelle WHERE id_particella IN (1001, 1004) ORDER BY 1";
  const auto soil_before = query_column(g.db(), server_soil);
  ASSERT_FALSE(soil_before.empty());
  for (const File& f : files)
    for (const damage d : {damage::truncated, damage::bad_count, damage::bad_block}) {
      const std::string what = std::string(f.name) + " damage " + std::to_string(int(d));
      platform::temp_dir root;
      folder = testing::make_download_folder(root.path());
      const std::string path = folder + f.name;
      ASSERT_TRUE(
          platform::write_file_atomic(path, damaged(testing::file_bytes(path), d, f.has_geometry)));
      auto before = snapshot();
      carica_host h(g.port);
      const std::vector<std::string> lines = heads(h.run(root.path(), "11"));
      EXPECT_EQ(lines, sorted({std::string("File danneggiato: ") + f.name, kSuccess, kSuccess}))
          << what;
      // V002 and V003 went; V001's files and photos stay byte for byte.
      auto after = snapshot();
      for (auto* files : {&before, &after})
        for (auto it = files->begin(); it != files->end();)
          it = it->first.find("V001") == std::string::npos && !it->first.starts_with("scatti/100")
                   ? files->erase(it)
                   : std::next(it);
      std::vector<std::string> changed;
      for (const auto& [name, bytes] : before)
        if (!after.count(name) || after.at(name) != bytes) changed.push_back(name);
      for (const auto& [name, bytes] : after)
        if (!before.count(name)) changed.push_back(name);
      EXPECT_TRUE(changed.empty()) << what << ": " << testing::join_lines(changed);
      EXPECT_TRUE(list_values(1001, 1, 3).empty()) << what;
      EXPECT_EQ(query_column(g.db(), server_soil), soil_before) << what;
      EXPECT_EQ(
          query_column(g.db(), "SELECT count(*) FROM archive_files WHERE name LIKE 'V001/1/%'"),
          std::vector<std::string>{"0"})
          << what;
    }
}

TEST_F(Upload, AMissingSoilOrPlantFileOfWorkedParcelsStopsTheMunicipality) {
  for (const char* name : {"V001_tolmsuolo.slt", "V001_tolmpiante.slt"}) {
    platform::temp_dir root;
    folder = testing::make_download_folder(root.path());
    platform::remove_file(folder + name);
    carica_host h(g.port);
    EXPECT_EQ(heads(h.run(root.path(), "11")),
              sorted({std::string("File mancante: ") + name, kSuccess, kSuccess}))
        << name;
    EXPECT_TRUE(list_values(1001, 1, 3).empty()) << name;
  }
}

// Soil, plants or tree units changed since the download on parcels not
// flagged "M" are named before anything goes; "Avanti" again sends the
// flagged ones, and the parcels sent stop counting as changed.
TEST_F(Upload, ChangesOfUnflaggedParcelsAreToldBeforeSending) {
  parcel_states downloaded;
  ASSERT_TRUE(current_parcel_states(folder, "V001", downloaded));
  ASSERT_TRUE(write_parcel_states(digest_file_path(folder, "V001"), downloaded));
  // The field: 1002 ("L") gets another variety, 1003 ("m") a plant group,
  // 1001 ("M") loses a soil piece; V002 has no record of its download.
  testing::write_work_file(
      folder + "V001_tolmsuolo.slt", testing::kSoilColumns, geometry_kind::polygon,
      {testing::soil_row(1001, 301, 1, 2479000), testing::soil_row(1002, 309, 1, 2479020),
       testing::soil_row(1004, 303, 1, 2479060), testing::soil_row(1001, 303, 3, 2479080)});
  vertex_list trees;
  trees.points = {{2479001, 4639601}, {2479003, 4639603}, {2479005, 4639605}};
  testing::write_work_file(
      folder + "V001_tolmpiante.slt", testing::kPlantColumns, geometry_kind::multipoint,
      {{trees, {"1", "1", " ", "1001", "301", "1"}}, {trees, {"1", "3", " ", "1003", "301", "1"}}});
  const std::string told =
      "Comune V001: particelle modificate ma non segnate come lavorate, non inviate: 1002, 1003";
  carica_host h(g.port);
  h.start();
  h.set_value(3, dir.path());
  ASSERT_EQ(h.go(), 0);
  h.set_value(9, "11");
  EXPECT_EQ(h.go(), kStepNotFinished);
  EXPECT_EQ(h.lines(1), (std::vector<std::string>{told, std::string(kLeftBehindQuestion)}));
  EXPECT_EQ(uploads(), 0);
  EXPECT_EQ(h.go(), 0);
  EXPECT_EQ(heads(h.lines(1)), (std::vector<std::string>{kSuccess, kSuccess, kSuccess}));
  EXPECT_EQ(list_values(1001, 4, 8), (std::vector<std::string>{"301", "303", "303"}));
  EXPECT_EQ(h.go(), 1);

  // A later upload: 1001 and 1004 went, 1002 and 1003 are still behind.
  carica_host again(g.port);
  again.start();
  again.set_value(3, dir.path());
  ASSERT_EQ(again.go(), 0);
  again.set_value(9, "11");
  EXPECT_EQ(again.go(), kStepNotFinished);
  EXPECT_EQ(again.lines(1), (std::vector<std::string>{told, std::string(kLeftBehindQuestion)}));
}

// The viewer numbers shooting points from 1 in each municipality: V002's
// point 56 takes V002's photo, V001's point 56 V001's; a link of a V001
// parcel to no V001 point, and a photo of a parcel in no work list, are
// named and not sent.
TEST_F(Upload, PhotosGoToThePointOfTheirOwnMunicipality) {
  testing::write_work_file(folder + "V002_tv2_scatti.slt", testing::kShotColumns,
                           geometry_kind::point,
                           {testing::shot_row(77, 2481005), testing::shot_row(56, 2481015)});
  ASSERT_TRUE(platform::write_file_atomic(folder + "scatti/2001_56.jpg", "\xFF\xD8 V002 56"));
  ASSERT_TRUE(
      platform::write_file_atomic(folder + "scatti/1002_99.slt", std::string("\x05\0\0\0", 4)));
  // A photo of a parcel in no work list: no municipality takes it.
  ASSERT_TRUE(platform::write_file_atomic(folder + "scatti/5555_1.jpg", "\xFF\xD8 nobody's"));
  const std::vector<std::string> lines = heads(upload());
  EXPECT_EQ(lines,
            sorted({"Foto senza punto di scatto nel comune V001, non inviata: 1002_99.slt",
                    "Foto di una particella fuori dagli elenchi di lavorazione, non inviata: "
                    "5555_1.jpg",
                    kSuccess, kSuccess, kSuccess}));
  EXPECT_EQ(testing::file_bytes(folder + "scatti/5555_1.jpg"), "\xFF\xD8 nobody's");
  using V = std::vector<std::string>;
  // V001: its two photos on its two points.
  const V v001_points = list_values(1001, 7, 6), v001_photo_points = list_values(1001, 8, 2);
  EXPECT_EQ(sorted(list_values(1001, 8, 1)), (V{"1001", "1004"}));
  EXPECT_EQ(std::set<std::string>(v001_photo_points.begin(), v001_photo_points.end()),
            std::set<std::string>(v001_points.begin(), v001_points.end()));
  // V002: both photos on parcel 2001, each on its own point.
  const V v002_points = list_values(2001, 7, 6), v002_photo_points = list_values(2001, 8, 2);
  EXPECT_EQ(v002_points.size(), 2u);
  EXPECT_EQ(list_values(2001, 8, 1), (V{"2001", "2001"}));
  EXPECT_EQ(std::set<std::string>(v002_photo_points.begin(), v002_photo_points.end()),
            std::set<std::string>(v002_points.begin(), v002_points.end()));
  for (const std::string& p : v002_points)
    EXPECT_EQ(std::count(v001_points.begin(), v001_points.end(), p), 0) << p;
  // The unmatched link stays for the user to look at.
  EXPECT_EQ(testing::file_bytes(folder + "scatti/1002_99.slt").size(), 4u);
}

// While the field viewer holds the folder, the upload sends nothing and
// says to close it.
TEST_F(Upload, AFolderOpenInTheFieldViewerIsRefused) {
  lock_file viewer(work_folder_lock_path(folder));
  ASSERT_TRUE(viewer.locked());
  const auto before = snapshot();
  carica_host h(g.port);
  h.start();
  h.set_value(3, dir.path());
  ASSERT_EQ(h.go(), 0);
  h.set_value(9, "11");
  EXPECT_EQ(h.go(), kStepNotFinished);
  EXPECT_EQ(
      h.lines(1),
      std::vector<std::string>{
          "Cartella 11 aperta nel visualizzatore di campo: chiuderlo e ripetere il caricamento"});
  EXPECT_EQ(uploads(), 0);
  EXPECT_EQ(snapshot(), before);
  viewer.release();
  EXPECT_EQ(h.go(), 0);
  EXPECT_EQ(heads(h.lines(1)), (std::vector<std::string>{kSuccess, kSuccess, kSuccess}));
}

TEST_F(Upload, PhotosAreArchivedBehindLinks) {
  const std::string scatti = folder + "scatti/";
  // 1004_57 was stored before (file id 4242); 999999 has no parcel path;
  // the link of 1003_58 cannot be written (a folder holds its name).
  ASSERT_TRUE(platform::write_file_atomic(scatti + "1004_57.slt", std::string("\x92\x10\0\0", 4)));
  ASSERT_TRUE(platform::write_file_atomic(scatti + "999999_56.jpg", "orphan"));
  ASSERT_TRUE(platform::write_file_atomic(scatti + "1003_58.jpg", "blocked"));
  ASSERT_TRUE(make_dir(scatti + "1003_58.slt"));
  // The server refuses the upload, so the links stay to be looked at.
  ASSERT_EQ(g.command({"fail", "tvlt", "carica_dati", "99", "Rifiutato"}), 0);
  upload();
  std::set<std::string> names;
  for (const auto& e : platform::list_folder(scatti)) names.insert(e.name);
  EXPECT_EQ(names,
            (std::set<std::string>{"1001_56.slt", "1004_57.slt", "1004_57.jpg", "2001_77.slt",
                                   "999999_56.jpg", "1003_58.jpg", "1003_58.slt"}));
  EXPECT_EQ(testing::file_bytes(scatti + "1004_57.slt"), std::string("\x92\x10\0\0", 4));
  const std::string link = testing::file_bytes(scatti + "1001_56.slt");
  ASSERT_EQ(link.size(), 4u);
  int32_t id = 0;
  std::memcpy(&id, link.data(), 4);
  EXPECT_EQ(
      query_column(g.db(),
                   "SELECT name FROM archive_files WHERE archive = 'storage:fotocampo' AND id = " +
                       std::to_string(id)),
      std::vector<std::string>{"V001/1/1/1001_56.jpg"});
  // Stored: the new photos, the blocked one too; not the linked one.
  using V = std::vector<std::string>;
  for (const auto& [photo, stored] :
       std::vector<std::pair<std::string, bool>>{{"1001\\_56", true},
                                                 {"1003\\_58", true},
                                                 {"2001\\_77", true},
                                                 {"1004\\_57", false},
                                                 {"999999\\_56", false}})
    EXPECT_EQ(query_column(g.db(),
                           "SELECT count(*) FROM archive_files WHERE archive = "
                           "'storage:fotocampo' AND name LIKE '%/" +
                               photo + ".jpg' ESCAPE '\\'"),
              V{stored ? "1" : "0"})
        << photo;
}

}  // namespace
}  // namespace velmo
