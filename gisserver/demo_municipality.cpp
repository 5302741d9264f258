#include "gisserver/demo_municipality.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <variant>
#include <vector>

#include "core/geometry_blob.h"
#include "core/geometry_clip.h"
#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "gisserver/demo_tree_units.h"
#include "gisserver/entity_services.h"
#include "gisserver/entity_tables.h"
#include "gisserver/login_check.h"
#include "gisserver/search_services.h"
#include "gisserver/sqlite_statement.h"
#include "platform/base/env.h"

namespace gisserver {

const char* const kDemoHelpText =
    "usage: gisserver demo DB [FOLDER] [--force]\n"
    "\n"
    "Creates DB, a demo database for the main program (application \"tolmviewv2\",\n"
    "login method 2, and its raster connection \"raster\"), and in FOLDER (default:\n"
    "the folder demo/ beside DB) one orthophoto per sheet (ortofoto_foglio_1.tif,\n"
    "ortofoto_foglio_2.tif: GeoTIFF, 0.5 m a pixel, EPSG:3004), which the server draws\n"
    "its images from: flight 1 (2021) as image tiles, flight 2 (2018, grey, 3 m off,\n"
    "sheet 1) as the tile pyramid \\\\raster\\volo2018 on the raster connection, the\n"
    "coverages cov_ortofoto_2023 and cov_infrarosso_2022, and stored parcel shifts.\n"
    "An existing DB is refused; --force deletes it and builds it again.\n"
    "The same content on every run. It holds:\n"
    "  - the municipality Valdoliva (id 1) with two sheets (ids 1, 2) side by side\n"
    "    at E 2,479,000-2,481,000, N 4,639,600-4,640,400 (1000 x 800 m each);\n"
    "  - 300 parcels per sheet (ids 1001-1300, 2001-2300) tiling each sheet around\n"
    "    two roads, with shared vertices and T-junctions; soil polygons subdividing\n"
    "    them, with varieties and validity dates (some undated); olive groves as\n"
    "    multipoints of trees, each with two to four tree units (tolmunar); two\n"
    "    vineyards of code 410, one with a tree unit 250 cm between its rows;\n"
    "  - farm islands of 2025 and 2026 (every TIPO_ISOLA DIS/ACC/ND and lavorata\n"
    "    L/S/N), suspensions, three overlays whose elements carry codes of their\n"
    "    own lists, work lists 11-14 and jobs 21-24 for 2025 and 2026, technicians\n"
    "    T001-T003;\n"
    "  - GIS parameters TV2_TOLMURL and TV2_CONVOCAURL naming the parcel history and\n"
    "    island pages that gisserver serve answers itself;\n"
    "  - decode tables (varieties, tree-unit decodes), sequences (CALI_SEQ,\n"
    "    SEQ_PARTICELLE, SEQ_SUOLO, SEQ_ISOLE), one CXF map (id 1, sheet 1) with\n"
    "    three calibration points, GPS polygons, photo points, vineyard cards;\n"
    "  - users \"demo\" (every right) and \"verdi\" (a technician who may only\n"
    "    consult); both have the password \"demo\", or VELMO_DEMO_PASSWORD when set.\n"
    "  - a second technician \"neri\" who edits (work lists 111, 113, jobs 121, 123)\n"
    "    with demo's password; \"demo\" may also release other users' area locks;\n"
    "  - area locks (rectangle_lock, cancella_editing_parcels) and the work-list\n"
    "    check of the editing start (particella_in_elenco_moti, moti_rich 0-2);\n"
    "  - the save of an editing phase (che_ore_sono, get_particelle_isole, get_ovr_seq,\n"
    "    save_editing_parcels, lavora_particella_lav) with its history tables;\n"
    "  - the save of a parcel's tree units (get_data_inizio_unar, inserisci_unar),\n"
    "    the units it replaces kept in tolmunar_storico;\n"
    "  - the cadastral search catalogue: Valdoliva (code V001, sections \" \" and \"A\")\n"
    "    and Montefalc\xC3\xB2 (M140, section \" \", sheets 1-3 without outlines);\n"
    "  - suspension codes S01, S02 and G (the one with a note), vineyard tree units\n"
    "    on the soil of code 301 (row spacings 250, 475 and 700 cm), and an image of\n"
    "    every field photo in storage:fotocampo (province VL: ISTAT code 7).\n"
    "Applications \"tvlt\" (the data console and its plug-ins) and \"vonk_manager\"\n"
    "join it; the hello announces tvlt, tolmviewv2 and vonk_manager, each as its own\n"
    "connection, and repository/demo.config beside DB lists the server \"Demo\"\n"
    "(127.0.0.1:8080 until `gisserver serve` names the port it serves there).\n"
    "\"tvlt\" serves the download plug-in (work list 11 of V001, its parcels\n"
    "declared by six holders), and repository/client.tvlt.config lists its commands.\n"
    "\"vonk_manager\" serves the registry program: three persons, \"demo\" associated\n"
    "with Mario Rossi and with a user card, \"verdi\" with nobody.\n"
    "A FOLDER inside DB's own folder is recorded relative to it, so the two can be\n"
    "moved together.\n"
    "Start it with: gisserver serve DB --listen 127.0.0.1:0 (or scripts/demo).\n";

namespace {

using velmo::geo_point;
using velmo::geometry_kind;
using velmo::polygon;
using velmo::vertex_list;

constexpr int kBands = 15;
constexpr int kParcelsPerBand = 20;
// Roads run along the lower border of these bands, between the parcels.
constexpr int kRoadBands[] = {5, 10};
constexpr double kRoadHalfWidth = 3.0;
constexpr double kTreeSpacing = 7.0;
constexpr int kYears[2] = {2025, 2026};

// A fixed-seed generator whose numbers do not depend on the library.
class demo_random {
 public:
  explicit demo_random(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [-r, r], in whole centimetres.
  double jitter(double r) {
    const int64_t cm = int64_t(r * 100);
    return double(int64_t(next() % uint64_t(2 * cm + 1)) - cm) / 100.0;
  }
  int pick(int n) { return int(next() % uint64_t(n)); }

 private:
  uint64_t s_;
};

double cm(double v) { return std::round(v * 100.0) / 100.0; }

struct blob {
  std::vector<uint8_t> bytes;
};
using sql_value = std::variant<std::nullptr_t, int64_t, double, std::string, blob>;

class writer {
 public:
  explicit writer(gis_database& db) : db_(db) {}
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

  void insert(const char* sql, const std::vector<sql_value>& values) {
    if (!ok_) return;
    statement st(db_.handle(), sql);
    int at = 1;
    for (const sql_value& v : values) {
      sqlite3_stmt* s = st.get();
      if (std::holds_alternative<std::nullptr_t>(v)) sqlite3_bind_null(s, at);
      else if (auto* i = std::get_if<int64_t>(&v)) sqlite3_bind_int64(s, at, *i);
      else if (auto* d = std::get_if<double>(&v)) sqlite3_bind_double(s, at, *d);
      else if (auto* t = std::get_if<std::string>(&v)) st.bind(at, *t);
      else {
        const auto& b = std::get<blob>(v).bytes;
        sqlite3_bind_blob(s, at, b.data(), int(b.size()), SQLITE_TRANSIENT);
      }
      ++at;
    }
    if (st.step() != SQLITE_DONE) fail(sqlite3_errmsg(db_.handle()));
  }
  void fail(const std::string& why) {
    if (ok_) why_ = why;
    ok_ = false;
  }

 private:
  gis_database& db_;
  bool ok_ = true;
  std::string why_;
};

blob polygon_blob(const polygon& p) {
  velmo::geometry_value v = p;
  return {velmo::geometry_to_new_blob(geometry_kind::polygon, v)};
}
blob points_blob(const vertex_list& pts) {
  velmo::geometry_value v = pts;
  return {velmo::geometry_to_new_blob(geometry_kind::multipoint, v)};
}
blob point_blob(geo_point p) {
  velmo::geometry_value v = p;
  return {velmo::geometry_to_new_blob(geometry_kind::point, v)};
}

polygon rectangle(double x1, double y1, double x2, double y2) {
  polygon p;
  p.add_contour({{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
  return p;
}

// The box columns that follow a geometry.
std::vector<sql_value> with_box(std::vector<sql_value> values, const velmo::extent& e) {
  values.insert(values.end(), {e.x1, e.y1, e.x2, e.y2});
  return values;
}

// One sheet's tiling: band borders, and per band the parcels' side borders
// (bottom, middle and top x).
struct sheet_tiling {
  double x0 = 0, x1 = 0;
  std::vector<double> y;  // kBands + 1 borders
  struct side {
    double bottom, middle, top;
  };
  std::vector<std::vector<side>> sides;  // per band kParcelsPerBand + 1

  sheet_tiling(int sheet, demo_random& rnd) {
    x0 = kSheetWest + (sheet - 1) * kSheetWidth;
    x1 = x0 + kSheetWidth;
    const double band = kSheetHeight / kBands;
    y.push_back(kSheetSouth);
    for (int j = 1; j < kBands; ++j) y.push_back(cm(kSheetSouth + j * band + rnd.jitter(8)));
    y.push_back(kSheetSouth + kSheetHeight);
    const double width = kSheetWidth / kParcelsPerBand;
    for (int j = 0; j < kBands; ++j) {
      std::vector<side> row;
      row.push_back({x0, x0, x0});
      for (int k = 1; k < kParcelsPerBand; ++k) {
        const double b = cm(x0 + k * width + rnd.jitter(12));
        const double t = cm(x0 + k * width + rnd.jitter(12));
        row.push_back({b, cm((b + t) / 2 + rnd.jitter(3)), t});
      }
      row.push_back({x1, x1, x1});
      sides.push_back(std::move(row));
    }
  }

  double middle_y(int j) const { return cm((y[size_t(j)] + y[size_t(j) + 1]) / 2); }
  static bool road_below(int j) {
    for (int r : kRoadBands)
      if (r == j) return true;
    return false;
  }
  // The band's parcels end short of a road at its border.
  double bottom(int j) const { return y[size_t(j)] + (road_below(j) ? kRoadHalfWidth : 0); }
  double top(int j) const {
    return y[size_t(j) + 1] - (j + 1 < kBands && road_below(j + 1) ? kRoadHalfWidth : 0);
  }
  // The road along the lower border of band j (a road band).
  polygon road(int j) const {
    return rectangle(x0, y[size_t(j)] - kRoadHalfWidth, x1, y[size_t(j)] + kRoadHalfWidth);
  }

  // Parcel k of band j, counter-clockwise. Bands of even number take in the
  // vertices of their neighbours' borders; odd bands leave them as
  // T-junctions on their edges. Across a road there is no neighbour.
  polygon parcel(int j, int k) const {
    const auto& s = sides[size_t(j)];
    const bool shared = j % 2 == 0;
    vertex_list ring;
    const double yb = bottom(j), yt = top(j), ym = middle_y(j);
    ring.points.push_back({s[size_t(k)].bottom, yb});
    if (shared && j > 0 && !road_below(j))
      for (const auto& o : sides[size_t(j) - 1])
        if (o.top > s[size_t(k)].bottom && o.top < s[size_t(k) + 1].bottom)
          ring.points.push_back({o.top, yb});
    ring.points.push_back({s[size_t(k) + 1].bottom, yb});
    ring.points.push_back({s[size_t(k) + 1].middle, ym});
    ring.points.push_back({s[size_t(k) + 1].top, yt});
    if (shared && j + 1 < kBands && !road_below(j + 1)) {
      const auto& above = sides[size_t(j) + 1];
      for (size_t m = above.size(); m-- > 0;)
        if (above[m].bottom < s[size_t(k) + 1].top && above[m].bottom > s[size_t(k)].top)
          ring.points.push_back({above[m].bottom, yt});
    }
    ring.points.push_back({s[size_t(k)].top, yt});
    ring.points.push_back({s[size_t(k)].middle, ym});
    polygon p;
    p.add_contour(std::move(ring), 0);
    return p;
  }
};

struct variety {
  int64_t code;
  const char* name;
  int64_t use;
  double outer, inner;
  bool olive;
};
const variety kVarieties[] = {
    {101, "Leccino", 1, 3.0, 1.0, true},      {102, "Frantoio", 1, 3.5, 1.2, true},
    {103, "Coratina", 1, 2.5, 0.8, true},     {201, "Seminativo", 2, 0, 0, false},
    {301, "Vite Sangiovese", 3, 0, 0, false}, {401, "Pascolo", 4, 0, 0, false},
};

const char* const kHolders[] = {"Azienda Agricola Ulivi", "Fattoria del Colle",
                                "Cooperativa La Piana",   "Podere San Marco",
                                "Tenuta Valdoliva",       "Azienda Rossi Giovanni"};
// Each overlay with the codes of its own list (decode table named after its
// description) and of its detail list ("DETAIL " and the description).
struct overlay_def {
  int64_t id;
  const char* description;
  const char* table;
  std::vector<std::pair<const char*, const char*>> codes, details;
};
const overlay_def kOverlays[] = {
    {1,
     "Aree a rischio",
     "OVR_LAYER",
     {{"R1", "Rischio basso"}, {"R2", "Rischio alto"}},
     {{"R1A", "Erosione"}, {"R2A", "Frana"}}},
    {2,
     "Controlli in campo",
     "ovr_layer",
     {{"C1", "Controllo ordinario"}, {"C2", "Controllo straordinario"}},
     {{"C1A", "Con misura GPS"}}},
    {3,
     "Particelle vincolate",
     "OVR_PART",
     {{"V1", "Vincolo paesaggistico"}, {"V2", "Vincolo idrogeologico"}},
     {}},
};

const char* const kIslandTypes[] = {"DIS", "ACC", "ND"};
const char* const kWorked[] = {"L", "S", "N"};
const char* const kWorkKinds[] = {"C", "F", "S"};

std::string date_text(int year, int month, int day) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", year, month, day);
  return b;
}

void put_users(gis_database& db, writer& w) {
  // The demo password is a setting, not a credential of the code.
  std::string password = platform::env_get("VELMO_DEMO_PASSWORD");
  if (password.empty()) password = "demo";
  if (!db.put_application({kMainApplication, 0, 2}) ||
      !db.put_application({kRasterApplication, 0, 2}) ||
      !db.put_user({"demo", password_md5(password), "", kRightRead | kRightWrite}) ||
      !db.put_user({"verdi", password_md5(password), "", kRightRead}))
    w.fail(db.error());
  w.insert("INSERT INTO utenti_dati VALUES(?1, ?2)", {std::string("demo"), int64_t(7001)});
  w.insert("INSERT INTO utenti_dati VALUES(?1, ?2)", {std::string("verdi"), int64_t(7002)});
}

void put_tables(writer& w) {
  for (const variety& v : kVarieties)
    w.insert("INSERT INTO varieta VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
             {v.code, std::string(v.name), v.use, v.outer, v.inner, int64_t(v.olive ? 0 : 1),
              int64_t(v.olive ? 1 : 0), int64_t(v.olive ? 1 : 0),
              v.olive ? sql_value(int64_t(1)) : sql_value(nullptr)});
  // Every code the demo's units carry has its entry, offered to every
  // unit type (flag "0"), the varieties under their destination. The
  // training forms alone stay under flag "A": type 1's forms of flag "0"
  // are the vineyard card's too (vino_services.cpp), so the tree-unit
  // dialog shows these by their code.
  const char* unar[][5] = {{"1", "forma_all", "V", "Vaso", "A"},
                           {"1", "forma_all", "M", "Monocono", "A"},
                           {"1", "forma_all", "G", "Guyot", "A"},
                           {"1", "flag_irri", "0", "Non irriguo", "A"},
                           {"1", "flag_irri", "1", "Irriguo", "A"},
                           {"0", "cod_tipo_colt", "1", "Coltura specializzata", "0"},
                           {"0", "cod_tipo_colt", "2", "Coltura consociata", "0"},
                           {"0", "tipo_impi", "1", "Tradizionale", "0"},
                           {"0", "tipo_impi", "2", "Intensivo", "0"},
                           {"0", "cod_tipo_vign", "1", "Piante singole", "0"},
                           {"0", "cod_tipo_vign", "2", "Filari", "0"},
                           {"0", "cod_dest_prod", "1", "Olio", "0"},
                           {"0", "cod_dest_prod", "2", "Mensa", "0"},
                           {"0", "cod_varieta", "101", "Leccino", "1"},
                           {"0", "cod_varieta", "102", "Frantoio", "1"},
                           {"0", "cod_varieta", "103", "Coratina", "1"},
                           {"0", "cod_varieta", "410", "Vite", "1"},
                           {"0", "COD_TIPO_VARI", "1", "Impianto dichiarato", "0"},
                           {"0", "COD_TIPO_VARI", "8", "Rilievo in campo", "0"},
                           {"0", "COD_TIPO_VARI", "9", "Aggiornamento d'ufficio", "0"}};
  for (auto& r : unar)
    w.insert("INSERT INTO unar_deco VALUES(?1, ?2, ?3, ?4, ?5)",
             {int64_t(std::atoi(r[0])), std::string(r[1]), std::string(r[2]), std::string(r[3]),
              std::string(r[4])});
  w.insert("INSERT INTO meta VALUES('unar_modified', ?1)", {std::string("20261220093000")});
  const char* deco[][3] = {{"Sospensione", "S01", "Contestazione in corso"},
                           {"Sospensione", "S02", "Verifica documentale"},
                           {"Stato coltura", "1", "In produzione"},
                           {"Stato coltura", "2", "Abbandonata"}};
  for (auto& r : deco)
    w.insert("INSERT INTO decodifiche VALUES(?1, ?2, ?3)",
             {std::string(r[0]), std::string(r[1]), std::string(r[2])});
  for (const overlay_def& o : kOverlays) {
    for (const auto& [code, text] : o.codes)
      w.insert("INSERT INTO decodifiche VALUES(?1, ?2, ?3)",
               {std::string(o.description), std::string(code), std::string(text)});
    for (const auto& [code, text] : o.details)
      w.insert("INSERT INTO decodifiche VALUES(?1, ?2, ?3)",
               {"DETAIL " + std::string(o.description), std::string(code), std::string(text)});
  }
  const std::pair<const char*, int64_t> seqs[] = {
      {"CALI_SEQ", 100}, {"SEQ_PARTICELLE", 5000}, {"SEQ_SUOLO", 20000}, {"SEQ_ISOLE", 900}};
  for (auto& [name, value] : seqs)
    w.insert("INSERT INTO sequences VALUES(?1, ?2)", {std::string(name), value});
  const char* tech[][2] = {
      {"T001", "Rossi Mario"}, {"T002", "Verdi Anna"}, {"T003", "Bianchi Luca"}};
  for (auto& t : tech)
    w.insert("INSERT INTO tecnici VALUES(?1, ?2)", {std::string(t[0]), std::string(t[1])});
  // Work lists and jobs for two campaign years, for both users.
  int64_t lav = 11, job = 21;
  for (int year : kYears)
    for (const char* user : {"demo", "verdi"}) {
      w.insert("INSERT INTO lavorazioni VALUES(?1, ?2, ?3, 'VL', ?4)",
               {lav, int64_t(year), std::string(user),
                "Controlli " + std::to_string(year) + " - " + user});
      w.insert("INSERT INTO lavori VALUES(?1, ?2, ?3, ?4)",
               {job++, int64_t(year), std::string(user),
                "Aggiornamento oliveti " + std::to_string(year)});
      for (int t = 0; t < 3; ++t)
        if ((lav + t) % 3 != 0)
          w.insert("INSERT INTO lavorazione_tecnici VALUES(?1, ?2)",
                   {lav, std::string(tech[t][0])});
      ++lav;
    }
  // The pages of a parcel's history and of an island: "{server}" is the
  // address `gisserver serve` answers them at (get_gisparams puts it in).
  const char* params[][2] = {{"EDIT_SCALE_MAX", "3000"},
                             {"ORTOFOTO_FORMATO", "tif"},
                             {"TOLLERANZA_SNAP", "0.5"},
                             {"TV2_CONVOCAURL", "http://{server}/tolmconvoca/"},
                             {"TV2_TOLMURL", "http://{server}/tolmcatasto/"}};
  for (auto& p : params)
    w.insert("INSERT INTO gis_params VALUES(?1, ?2)", {std::string(p[0]), std::string(p[1])});
  for (const overlay_def& o : kOverlays)
    w.insert("INSERT INTO overlays VALUES(?1, 2026, ?2, ?3)",
             {o.id, std::string(o.description), std::string(o.table)});
  // The flights of elenco_voli (ortho_services.h): 1 served as images from
  // the GeoTIFF files of both sheets, 2 as a tile pyramid over sheet 1 on
  // the raster connection, 3 (another municipality) without images.
  w.insert("INSERT INTO ortofoto VALUES(1, 'Volo 2021 - 0,5 m', 2021, '')", {});
  w.insert("INSERT INTO ortofoto VALUES(2, 'Volo 2018 - 1 m (foglio 1)', 2018, ?1)",
           {std::string("\\\\raster\\volo2018")});
  w.insert("INSERT INTO ortofoto VALUES(3, 'Volo 2020 - altro comune', 2020, '')", {});
  for (int sheet = 1; sheet <= kSheetCount; ++sheet)
    w.insert("INSERT INTO ortofoto_file VALUES(1, ?1, ?2)",
             {int64_t(sheet), "ortofoto_foglio_" + std::to_string(sheet) + ".tif"});
  w.insert("INSERT INTO ortofoto_file VALUES(2, 1, 'ortofoto_foglio_1.tif')", {});
}

struct sheet_counts {
  int64_t soil = 0, plant = 0, island = 0, other = 0;
};

void put_sheet(writer& w, int sheet, demo_random& rnd, sheet_counts& n) {
  const sheet_tiling t(sheet, rnd);
  const polygon outline = rectangle(t.x0, kSheetSouth, t.x1, kSheetSouth + kSheetHeight);
  w.insert("INSERT INTO fogli VALUES(?1, 1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
           with_box({int64_t(sheet), int64_t(sheet), int64_t(100 + sheet), int64_t(sheet),
                     polygon_blob(outline)},
                    velmo::polygon_bbox(outline)));
  for (int j : kRoadBands) {
    const polygon road = t.road(j);
    w.insert("INSERT INTO strade VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
             with_box({int64_t(sheet * 100 + j), int64_t(sheet),
                       "Strada vicinale " + std::to_string(sheet) + "." + std::to_string(j),
                       polygon_blob(road)},
                      velmo::polygon_bbox(road)));
  }
  std::vector<polygon> band_parcels;
  for (int j = 0; j < kBands; ++j) {
    band_parcels.clear();
    for (int k = 0; k < kParcelsPerBand; ++k) {
      const int number = j * kParcelsPerBand + k + 1;
      const int64_t id = sheet * 1000 + number;
      polygon p = t.parcel(j, k);
      const velmo::extent box = velmo::polygon_bbox(p);
      w.insert("INSERT INTO particelle VALUES(?1, ?2, ?3, 'V001', ?4, ?5, ?6, ?7, ?8, ?9)",
               with_box({id, 500000 + id, int64_t(sheet), std::to_string(number), polygon_blob(p)},
                        box));
      // Soil: every third parcel in two parts, split at its middle.
      std::vector<polygon> parts;
      if (number % 3 == 0) {
        const double xm = cm((box.x1 + box.x2) / 2);
        parts.push_back(velmo::geometry_clip(velmo::clip_op::intersection, p,
                                             rectangle(box.x1 - 1, box.y1 - 1, xm, box.y2 + 1)));
        parts.push_back(velmo::geometry_clip(velmo::clip_op::intersection, p,
                                             rectangle(xm, box.y1 - 1, box.x2 + 1, box.y2 + 1)));
      } else {
        parts.push_back(p);
      }
      for (size_t q = 0; q < parts.size(); ++q) {
        const variety& v = kVarieties[(number * 7 + int(q) * 3 + sheet) % 6];
        const std::string since =
            date_text(kYears[(number + int(q)) % 2], 1 + number % 12, 1 + number % 28);
        const int64_t state = 1 + (number + int64_t(q)) % 2;
        const velmo::extent pbox = velmo::polygon_bbox(parts[q]);
        // Some soil polygons carry no start date (the soil theme's undated class).
        ++n.soil;
        const sql_value soil_since = n.soil % 7 == 3 ? sql_value(nullptr) : sql_value(since);
        w.insert("INSERT INTO suolo VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
                 with_box({n.soil, id, 500000 + id, int64_t(q + 1), v.code, soil_since, state,
                           polygon_blob(parts[q])},
                          pbox));
        if (!v.olive) continue;
        // Trees on a grid with gaps, a crown's width inside the border.
        vertex_list trees;
        const double ox = pbox.x1 + 3.5, oy = pbox.y1 + 3.5;
        for (double y = oy; y < pbox.y2 - 3; y += kTreeSpacing)
          for (double x = ox; x < pbox.x2 - 3; x += kTreeSpacing) {
            const geo_point at{cm(x), cm(y)};
            if (rnd.pick(10) == 0) continue;  // a missing tree
            bool inside = velmo::polygon_contains_point(parts[q], at);
            for (geo_point probe : {geo_point{at.x - 3, at.y}, geo_point{at.x + 3, at.y},
                                    geo_point{at.x, at.y - 3}, geo_point{at.x, at.y + 3}})
              inside = inside && velmo::polygon_contains_point(parts[q], probe);
            if (inside) trees.points.push_back(at);
          }
        if (trees.empty()) continue;
        velmo::extent tbox = velmo::vertex_list_bbox(trees);
        w.insert("INSERT INTO piante VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
                 with_box({++n.plant, id, 500000 + id, int64_t(q + 1), v.code, since, state,
                           points_blob(trees)},
                          tbox));
      }
      band_parcels.push_back(std::move(p));
      // Work lists: every fourth parcel of the sheet, in each year.
      if (number % 4 == 1)
        for (int64_t list : {11, 12, 13, 14})
          w.insert(
              "INSERT INTO lavorazione_particelle VALUES(?1, ?2, ?3, ?4, ?5)",
              {list, id, std::string(number % 8 == 1 ? "S" : "N"),
               std::string(number % 12 == 1 ? "S" : "N"), std::string(kIslandTypes[number % 3])});
    }
    // The band as one continuous-soil polygon.
    const polygon band = rectangle(t.x0, t.bottom(j), t.x1, t.top(j));
    w.insert("INSERT INTO suolo_continuo VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
             with_box({int64_t(sheet * 100 + j), kVarieties[j % 6].code, polygon_blob(band)},
                      velmo::polygon_bbox(band)));
    // Islands: runs of three or four parcels of the band's first half.
    for (int k = 0; k < kParcelsPerBand / 2;) {
      const int run = 3 + rnd.pick(2);
      polygon island = band_parcels[size_t(k)];
      for (int m = k + 1; m < std::min(k + run, kParcelsPerBand); ++m)
        island = velmo::geometry_clip(velmo::clip_op::unite, island, band_parcels[size_t(m)]);
      const int64_t id = sheet * 1000 + (++n.island);
      const int i = int(n.island);
      const velmo::extent box = velmo::polygon_bbox(island);
      const char* tray = i % 5 == 0 ? "demo" : (i % 7 == 0 ? "verdi" : nullptr);
      w.insert(
          "INSERT INTO isole VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 'VL', ?11, ?12, "
          "?13, ?14, ?15, ?16, ?17, ?18, ?19)",
          with_box({id, int64_t(kYears[i % 2]), int64_t(sheet),
                    cm(velmo::polygon_area(island) / 10000.0 * 100) / 100,
                    "IT" + std::to_string(100000 + id), std::string(kWorkKinds[(i / 9) % 3]),
                    std::string(kIslandTypes[(i / 3) % 3]), std::string(kWorked[i % 3]),
                    std::string(i % 2 ? "AMM" : "COND"), int64_t(i), int64_t(1 + i % 3),
                    std::string(kHolders[i % 6]),
                    tray ? sql_value(std::string(tray)) : sql_value(nullptr),
                    date_text(kYears[i % 2], 3 + i % 6, 1 + i % 28), polygon_blob(island)},
                   box));
      // Overlay elements: every fourth island, going round the overlays,
      // each with a code of its overlay's list and now and then a detail.
      if (i % 4 == 0) {
        const overlay_def& o = kOverlays[size_t(n.other % std::size(kOverlays))];
        const size_t c = size_t(n.other / int64_t(std::size(kOverlays))) % o.codes.size();
        const sql_value detail = c < o.details.size() && n.other % 2 == 0
                                     ? sql_value(std::string(o.details[c].first))
                                     : sql_value(nullptr);
        w.insert("INSERT INTO overlay_elementi VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                 with_box({++n.other, o.id, std::string(o.codes[c].first), detail, id,
                           polygon_blob(island)},
                          box));
      }
      k += run;
    }
  }
  // Suspensions, field polygons, photos and vineyard cards inside parcels of
  // the upper half.
  for (int s = 0; s < 8; ++s) {
    const int j = 8 + s % 6, k = 2 + 2 * s;
    const velmo::extent box = velmo::polygon_bbox(t.parcel(j, k));
    const double cx = cm((box.x1 + box.x2) / 2), cy = cm((box.y1 + box.y2) / 2);
    const polygon square = rectangle(cx - 8, cy - 8, cx + 8, cy + 8);
    const int64_t id = sheet * 100 + s;
    w.insert("INSERT INTO sospensioni VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
             with_box({id, int64_t(11 + s % 4), std::string(s % 2 ? "S01" : "S02"),
                       "Sospensione " + std::to_string(id), polygon_blob(square)},
                      velmo::polygon_bbox(square)));
    polygon field;
    field.add_contour({{{cx - 12, cy - 6},
                        {cx + 10, cy - 9},
                        {cx + 14, cy + 4},
                        {cx, cy + 12},
                        {cx - 13, cy + 5}}},
                      0);
    w.insert("INSERT INTO gps_poligoni VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
             with_box({id, "Rilievo GPS " + std::to_string(id), kVarieties[s % 3].code,
                       std::string(s % 2 ? "T001" : "T002"), date_text(2026, 4, 1 + s),
                       int64_t(s % 2), polygon_blob(field)},
                      velmo::polygon_bbox(field)));
    const geo_point shot{cx + 15, cy};
    const velmo::extent pt{shot.x, shot.y, shot.x, shot.y};
    w.insert("INSERT INTO scatti VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
             with_box({id, std::string("T001"), date_text(2026, 5, 1 + s), int64_t(s * 45),
                       point_blob(shot)},
                      pt));
    w.insert("INSERT INTO foto_campo VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
             with_box({id, int64_t(99001), "foto_" + std::to_string(id) + ".jpg",
                       int64_t((s * 45 + 90) % 360), point_blob(shot)},
                      pt));
    if (s < 4) {
      polygon vine = t.parcel(j, k + 1);
      w.insert(
          "INSERT INTO schede_vino(iden_sche, data_camp, codi_tecn, codi_ente, data_iniz, "
          "sest_traf, geom, minx, miny, maxx, maxy) "
          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
          with_box({id, date_text(2026, 6, 1 + s), std::string("T003"), int64_t(50),
                    date_text(2019, 3, 1), int64_t(250 + s * 10), polygon_blob(vine)},
                   velmo::polygon_bbox(vine)));
    }
  }
}

// The CXF map of sheet 1: its parcels in the map's own frame, shifted from
// the grid, and the three control points that place it.
void put_cxf(writer& w) {
  constexpr double dx = -12.5, dy = 8.25;
  auto shifted = [&](polygon p) {
    for (auto& c : p.contour)
      for (auto& q : c.points) q = {q.x + dx, q.y + dy};
    return p;
  };
  demo_random rnd(1);  // the same tiling as sheet 1
  const sheet_tiling t(1, rnd);
  w.insert("INSERT INTO cxf_mappe VALUES(1, 1, 'Foglio 1 - mappa CXF 2019', ?1)",
           {polygon_blob(shifted(rectangle(t.x0, kSheetSouth, t.x1, kSheetSouth + kSheetHeight)))});
  for (int k = 0; k < kParcelsPerBand; ++k)
    w.insert("INSERT INTO cxf_particelle VALUES(?1, 1, ?2, ?3, ?4)",
             {int64_t(1001 + k), std::to_string(k + 1), k % 5 ? sql_value(nullptr) : sql_value("A"),
              polygon_blob(shifted(t.parcel(0, k)))});
  w.insert("INSERT INTO calibrazioni VALUES(1, 1, 1, 4, 'demo', NULL)", {});
  const geo_point corners[] = {
      {t.x0, kSheetSouth}, {t.x1, kSheetSouth}, {t.x0, kSheetSouth + kSheetHeight}};
  for (int i = 0; i < 3; ++i)
    w.insert("INSERT INTO cali_punti VALUES(?1, 1, ?2, ?3, ?4, ?5, ?6)",
             {int64_t(i + 1), int64_t(i + 1), corners[i].x + dx, corners[i].y + dy, corners[i].x,
              corners[i].y});
}

}  // namespace

bool build_demo_municipality(gis_database& db, std::string& why) {
  if (!db.exec("BEGIN") || !create_entity_tables(db)) {
    why = db.error();
    return false;
  }
  writer w(db);
  put_users(db, w);
  put_tables(w);
  const polygon whole = rectangle(kSheetWest, kSheetSouth, kSheetWest + kSheetCount * kSheetWidth,
                                  kSheetSouth + kSheetHeight);
  w.insert("INSERT INTO comuni VALUES(1, 'Valdoliva', 'VL', ?1)", {polygon_blob(whole)});
  sheet_counts n;
  for (int sheet = 1; sheet <= kSheetCount; ++sheet) {
    demo_random rnd{uint64_t(sheet)};
    put_sheet(w, sheet, rnd, n);
  }
  put_cxf(w);
  if (w.ok() && !put_search_demo(db, kMainApplication)) w.fail(db.error());
  if (w.ok() && !put_entity_services(db, kMainApplication)) w.fail(db.error());
  std::string units_why;
  if (w.ok() && !build_demo_tree_units(db, kMainApplication, units_why)) w.fail(units_why);
  if (w.ok() && !db.exec("COMMIT")) w.fail(db.error());
  if (!w.ok()) {
    db.exec("ROLLBACK");
    why = w.why();
  }
  return w.ok();
}

}  // namespace gisserver
