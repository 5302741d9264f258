// A day of field work on the demo municipality V001, end to end, against
// one `gisserver demo` served on loopback; each program runs in a process
// of its own (tests/steps/), nothing between them but the server and the
// files of the download folder:
//   1 the data console downloads work list 11 of V001 for 2025;
//   2 the field viewer, offline, works one parcel of sheet 1 in that folder
//     (a soil cut and its code, a plant group, a GPS polygon walked on a
//     receiver, the parcel marked worked), dots plants on another parcel it
//     leaves unflagged, and saves the work files;
//   3 the console uploads the folder: the unflagged parcel is told of
//     first, then one "carica_dati" holds the parcel, its soil, the plants
//     and the GPS polygon, as the work files say;
//   4 the main program, logged in to the server, shows the same;
//   5 a second upload sends nothing twice;
// then the GPS walk of README.md's "A day of field work" on that folder.
// Each step checks the program's result and the server's database (read
// only); a failure names its step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/text_utils.h"
#include "cycle/tests/step_runner.h"
#include "fieldviewer/sheet/local_layers.h"
#include "fieldviewer/sheet/sheet_workspace.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"
#include "plugins/tvlt_carica/tests/carica_host.h"
#include "testsupport/gisserver.h"

namespace velmo {
namespace {

using testing::query_column;
using texts = std::vector<std::string>;

using testing::step_result;

// The local layers of the field viewer, to read the work files with.
class work_files {
 public:
  explicit work_files(std::string folder) : folder_(std::move(folder)) {
    setup_local_layers(ws_, &map_);
  }
  map_layer& load(const std::string& layer, const std::string& file) {
    map_layer* l = map_.find_layer(layer);
    EXPECT_NE(l, nullptr) << layer;
    l->clear();
    EXPECT_TRUE(map_.load_layer_file(layer, folder_ + file, "")) << file;
    return *l;
  }

 private:
  std::string folder_;
  map_control map_;
  sheet_workspace ws_;
};

// The soil pieces of a parcel in a work layer: varieties and areas, sorted.
struct soil_of_parcel {
  std::multiset<int32_t> varieties;
  std::vector<double> areas;
};
soil_of_parcel soil_in(map_layer& l, const std::string& parcel) {
  soil_of_parcel s;
  for (l.first(); !l.eof(); l.next()) {
    if (std::to_string(l.get_long("ID_PARTICELLA")) != parcel) continue;
    s.varieties.insert(l.get_long("cod_varieta"));
    s.areas.push_back(l.area(l.current_id()));
  }
  std::sort(s.areas.begin(), s.areas.end());
  return s;
}
// The plant groups of a parcel in file order: point count and variety.
struct plants_of_parcel {
  std::vector<std::pair<int, int32_t>> groups;
};
plants_of_parcel plants_in(map_layer& l, const std::string& parcel) {
  plants_of_parcel p;
  for (l.first(); !l.eof(); l.next()) {
    if (std::to_string(l.get_long("ID_PARTICELLA")) != parcel) continue;
    const auto* g = std::get_if<vertex_list>(l.current_geometry());
    p.groups.emplace_back(g ? int(g->points.size()) : 0, l.get_long("cod_varieta"));
  }
  return p;
}
std::string join_texts(const texts& t) {
  std::string out;
  for (const std::string& s : t) out += s + " ";
  return out;
}

class FieldDay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::serve_demo(g));
    ASSERT_TRUE(platform::make_dir(root.file("scarico")));
  }

  // Runs one test of a step program.
  step_result run(const std::string& program, const std::string& test) {
    return testing::run_step(g, download_root(), program, test, extra_env);
  }
  std::string download_root() const { return root.file("scarico"); }
  std::string folder() const { return download_root() + "/11/"; }
  std::string saved_folder() const { return root.file("salvato") + "/"; }
  texts sql(const std::string& query) { return query_column(g.db(), query); }
  std::string count(const std::string& query) {
    const texts n = sql("SELECT count(*) FROM " + query);
    return n.empty() ? "" : n[0];
  }
  // The values at `position` of every item of one list of the uploads, in
  // upload and item order.
  texts list_values(int list, int position) {
    return sql("SELECT valore FROM tvlt_carico_valori WHERE lista = " + std::to_string(list) +
               " AND posizione = " + std::to_string(position) + " ORDER BY id_carico, voce");
  }
  // The services the server ran since the last look, in order, without the
  // session's own exchanges.
  texts services() {
    texts out;
    for (const auto& r : g.requests()) out.push_back(r.service);
    return out;
  }

  testing::gisserver_process g;
  platform::temp_dir root;
  std::vector<std::pair<std::string, std::string>> extra_env;
};

TEST_F(FieldDay, DownloadFieldWorkUploadAndOffice) {
  // ---- 1: the download.
  {
    SCOPED_TRACE("step 1: the console downloads V001");
    const step_result r = run("console_steps", "Console.DownloadsTheMunicipality");
    ASSERT_EQ(r.code, 0) << r.output();
    work_files files(folder());
    // The work list as the server holds it.
    map_layer& work = files.load("lavorazioni", "11_V001_lavorazioni.slt");
    texts parcels;
    for (work.first(); !work.eof(); work.next())
      parcels.push_back(std::to_string(work.get_long("id_particella")));
    EXPECT_EQ(parcels, sql("SELECT l.id_particella FROM lavorazione_particelle l JOIN particelle "
                           "p USING(id_particella) WHERE l.id_lav = 11 AND p.comune = 'V001' "
                           "ORDER BY l.id_particella"));
    EXPECT_FALSE(parcels.empty());
    EXPECT_EQ(std::to_string(files.load("tuttosuolo", "V001_tolmsuolo.slt").count()),
              count("suolo s JOIN particelle p USING(id_particella) WHERE p.comune = 'V001'"));
    EXPECT_EQ(std::to_string(files.load("tuttopiante", "V001_tolmpiante.slt").count()),
              count("piante t JOIN particelle p USING(id_particella) WHERE p.comune = 'V001'"));
  }
  ASSERT_FALSE(HasFailure());
  g.requests();

  // ---- 2: the field work, offline.
  std::string parcel, variety, unflagged;
  soil_of_parcel soil;
  std::vector<int32_t> gps_tolerances;  // of the saved GPS polygons
  int32_t gps_before = 0;
  {
    SCOPED_TRACE("step 2: the field viewer works a parcel");
    const step_result r = run("fieldviewer_steps", "FieldViewer.WorksOneParcelOfSheetOne");
    ASSERT_EQ(r.code, 0) << r.output();
    parcel = r.value("parcel");
    variety = r.value("variety");
    unflagged = r.value("unflagged");
    ASSERT_FALSE(parcel.empty()) << r.output();
    EXPECT_TRUE(services().empty()) << "the field viewer never met the server";
    EXPECT_EQ(count("tvlt_carichi"), "0");
    gps_before = string_to_int(count("gps_poligoni"));
    // The saved work files against what the server still holds.
    work_files files(folder());
    map_layer& work = files.load("lavorazioni", "11_V001_lavorazioni.slt");
    std::map<std::string, std::string> codes;
    for (work.first(); !work.eof(); work.next())
      codes[std::to_string(work.get_long("id_particella"))] = work.get_text("cod_lavorazione");
    EXPECT_EQ(codes[parcel], "M");
    const soil_of_parcel saved = soil_in(files.load("tuttosuolo", "V001_tolmsuolo.slt"), parcel);
    EXPECT_EQ(std::to_string(saved.varieties.size() - 1),
              count("suolo WHERE id_particella = " + parcel))
        << "one polygon cut in two";
    EXPECT_EQ(saved.varieties.count(string_to_int(variety)), 1u) << "the coded piece";
    const plants_of_parcel plants =
        plants_in(files.load("tuttopiante", "V001_tolmpiante.slt"), parcel);
    EXPECT_EQ(std::to_string(plants.groups.size() - 1),
              count("piante WHERE id_particella = " + parcel))
        << "one group more";
    EXPECT_EQ(plants.groups.back().first, 3) << "the dotted group";
    map_layer& gps = files.load("gps_poly", "V001_gps_poligoni.slt");
    ASSERT_GE(gps.count(), 1);
    for (gps.first(); !gps.eof(); gps.next()) {
      EXPECT_EQ(gps.get_long("cod_vari"), string_to_int(variety));
      EXPECT_EQ(gps.get_text("cod_tecnico"), "T001");
      gps_tolerances.push_back(gps.get_long("tolerance_used"));
    }
    soil = saved;
    // What the field viewer saved, for step 4: the upload empties the GPS
    // file.
    ASSERT_TRUE(platform::make_dir(saved_folder()));
    for (const auto& e : platform::list_folder(folder()))
      if (!e.is_dir) {
        ASSERT_TRUE(copy_file(folder() + e.name, saved_folder() + e.name, false));
      }
  }
  ASSERT_FALSE(HasFailure());

  // ---- 3: the upload.
  {
    SCOPED_TRACE("step 3: the console uploads the folder");
    const step_result r = run("console_steps", "Console.UploadsTheFolder");
    ASSERT_EQ(r.code, 0) << r.output();
    // The plants dotted on the unflagged parcel are told of before anything
    // goes, and stay behind.
    EXPECT_EQ(r.value("told"),
              "Comune V001: particelle modificate ma non segnate come lavorate, non inviate: " +
                  unflagged + "|" + std::string(kLeftBehindQuestion) + "|")
        << r.output();
    EXPECT_TRUE(starts_with(r.value("result"), "Dati caricati con successo: 1 particelle, "))
        << r.output();
    // The two ids, the new ids of what is new, then the one request.
    EXPECT_EQ(services(),
              (texts{"get_id_indirizzo", "get_id_condiz", "get_seq_val", "carica_dati"}));
    ASSERT_EQ(count("tvlt_carichi"), "1");
    EXPECT_EQ(sql("SELECT utente FROM tvlt_carichi"), texts{"demo"});
    // The worked parcel, the same three times.
    for (int list : {1, 2, 3}) EXPECT_EQ(list_values(list, 3), texts{parcel}) << "list " << list;
    // Its soil: every piece with its variety and area as saved.
    texts varieties, parcels;
    for (int32_t v : soil.varieties) varieties.push_back(std::to_string(v));
    texts stored = list_values(4, 8);
    std::sort(stored.begin(), stored.end());
    std::sort(varieties.begin(), varieties.end());
    EXPECT_EQ(stored, varieties);
    std::vector<double> areas;
    for (const std::string& a : list_values(4, 6)) areas.push_back(text_to_double(a));
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), soil.areas.size());
    for (size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], soil.areas[i], 1e-6) << i;
    for (const std::string& p : list_values(4, 10)) EXPECT_EQ(p, parcel);
    // The plants: every group of the parcel, the new one of three.
    const texts counts = list_values(5, 6);
    EXPECT_EQ(std::count(counts.begin(), counts.end(), "3"), 1) << join_texts(counts);
    // The GPS polygons, by tolerance (14 above 0, 15 of 0).
    size_t above = 0, zero = 0;
    for (int32_t t : gps_tolerances) (t > 0 ? above : zero) += t >= 0;
    EXPECT_EQ(list_values(14, 5).size(), above);
    EXPECT_EQ(list_values(15, 1).size(), zero);
    EXPECT_GE(above + zero, 1u);

    // What the upload changed on disk: the parcel reads "L", the GPS file
    // is emptied.
    work_files files(folder());
    map_layer& work = files.load("lavorazioni", "11_V001_lavorazioni.slt");
    for (work.first(); !work.eof(); work.next()) {
      if (std::to_string(work.get_long("id_particella")) == parcel) {
        EXPECT_EQ(work.get_text("cod_lavorazione"), "L");
      }
    }
    EXPECT_EQ(files.load("gps_poly", "V001_gps_poligoni.slt").count(), 0);
  }
  ASSERT_FALSE(HasFailure());

  // ---- 4: the office.
  {
    SCOPED_TRACE("step 4: the main program shows the field work");
    extra_env = {{"VELMO_DAY_PARCEL", parcel}, {"VELMO_DAY_SAVED", saved_folder()}};
    const step_result r = run("office_steps", "Office.ShowsTheUploadedFieldWork");
    extra_env.clear();
    ASSERT_EQ(r.code, 0) << r.output();
    // What it showed, as the server holds it.
    EXPECT_EQ(count("suolo WHERE id_particella = " + parcel), std::to_string(soil.areas.size()));
    EXPECT_EQ(sql("SELECT lav FROM lavorazione_particelle WHERE id_lav = 11 AND id_particella = " +
                  parcel),
              texts{"S"});
    EXPECT_EQ(string_to_int(count("gps_poligoni")) - gps_before,
              int32_t(list_values(14, 1).size() + list_values(15, 1).size()));
    EXPECT_EQ(count("suolo_storico WHERE id_particella = " + parcel + " AND id_salvataggio = 0"),
              std::to_string(soil.areas.size() - 1))
        << "the polygon before the cut kept in history";
    g.requests();
  }
  ASSERT_FALSE(HasFailure());

  // ---- 5: the same upload again.
  {
    SCOPED_TRACE("step 5: a second upload");
    const step_result r = run("console_steps", "Console.UploadsTheFolder");
    ASSERT_EQ(r.code, 0) << r.output();
    EXPECT_NE(r.value("told").find(": " + unflagged + "|"), std::string::npos)
        << "still behind: " << r.output();
    EXPECT_EQ(r.value("result"), "Non ho dati da caricare|") << r.output();
    // The shooting points' new ids are still asked for while the request is
    // built; with nothing counted it is never sent.
    EXPECT_EQ(services(), (texts{"get_id_indirizzo", "get_id_condiz", "get_seq_val"}));
    EXPECT_EQ(count("tvlt_carichi"), "1");
  }

  // The receiver of the README's day: the GPS walk round the worked parcel
  // of the downloaded folder maps COM1: to its terminal.
  {
    SCOPED_TRACE("the README's GPS walk");
    const std::string bin = std::string(VELMO_BINARY_DIR) + "/bin/";
    platform::net::child_process walk;
    ASSERT_TRUE(walk.start(bin + "tvviewer-gps-walk",
                           {folder(), "--port", "COM1", "--parcel", parcel, "--interval", "200"}));
    std::string device, mapped;
    ASSERT_TRUE(walk.read_line(device, 20000));
    ASSERT_TRUE(walk.read_line(mapped, 5000));
    EXPECT_EQ(mapped, "COM1: " + device);
    EXPECT_EQ(walk.terminate(5000), 0);
  }
}

}  // namespace
}  // namespace velmo
