#include "gisserver/demo_campo.h"

#include <sqlite3.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/files.h"
#include "core/geometry_blob.h"
#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "core/layer_file.h"
#include "core/recordset.h"
#include "gisserver/campo_schemas.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

using velmo::geometry_kind;
using velmo::geometry_value;
using velmo::polygon;
using velmo::record;
using velmo::recordset;

constexpr int kIslandYear = 2026;
constexpr int kDeclaredSheet = 1;
const char* const kWorkCodes[] = {"L", "N", "S", nullptr};

struct parcel {
  int32_t id = 0;
  int32_t sheet = 0;
  std::string number;
  std::string sub;
  std::optional<std::string> holder;
  double area = 0;
  polygon shape;
};

std::optional<geometry_value> blob_geometry(statement& st, int column) {
  const void* p = sqlite3_column_blob(st.get(), column);
  const int n = sqlite3_column_bytes(st.get(), column);
  geometry_kind kind = geometry_kind::none;
  geometry_value g;
  if (!p || !velmo::geometry_from_blob(static_cast<const uint8_t*>(p), size_t(n), kind, g))
    return std::nullopt;
  return g;
}

// A new record of the recordset: the geometry (none for a table) under
// the next id.
record& add(recordset& rs, geometry_value g = {}) {
  const int32_t id = rs.insert_geometry(0, std::move(g));
  return *rs.record_at(rs.slot_of(id));
}

void set_optional(record& r, const char* column, const std::optional<std::string>& text) {
  if (text) r.set_text(column, *text);
}

class campo_writer {
 public:
  campo_writer(gis_database& db, std::string folder) : db_(db), folder_(std::move(folder)) {}

  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

  void save(recordset& rs, const std::string& name) {
    if (!ok_) return;
    if (!velmo::layer_file_save(rs, velmo::add_trailing_backslash(folder_) + name)) {
      ok_ = false;
      why_ = "cannot write " + name + " in " + folder_;
    }
  }
  void fail(const std::string& why) {
    if (ok_) why_ = why;
    ok_ = false;
  }
  sqlite3* handle() { return db_.handle(); }

 private:
  gis_database& db_;
  std::string folder_;
  bool ok_ = true;
  std::string why_;
};

std::string file_of(const char* kind) {
  return std::string(kDemoMunicipalityCode) + "_" + kind + ".slt";
}

// The 2026 islands: the holder of each, by outline.
std::vector<std::pair<polygon, std::string>> islands_of_year(campo_writer& w) {
  std::vector<std::pair<polygon, std::string>> out;
  statement st(w.handle(), "SELECT titolare, geom FROM isole WHERE anno = ?1 ORDER BY id_ilo");
  st.bind(1, int64_t(kIslandYear));
  while (st.step() == SQLITE_ROW)
    if (auto g = blob_geometry(st, 1))
      if (auto* p = std::get_if<polygon>(&*g)) out.emplace_back(std::move(*p), st.text(0));
  return out;
}

std::vector<parcel> read_parcels(campo_writer& w) {
  const auto islands = islands_of_year(w);
  std::vector<parcel> out;
  statement st(
      w.handle(),
      "SELECT p.id_particella, f.numero, p.particella, p.geom FROM particelle p JOIN fogli "
      "f USING(id_foglio) WHERE p.comune = ?1 ORDER BY p.id_particella");
  st.bind(1, std::string(kDemoMunicipalityCode));
  while (st.step() == SQLITE_ROW) {
    auto g = blob_geometry(st, 3);
    if (!g || !std::holds_alternative<polygon>(*g)) continue;
    parcel p;
    p.id = int32_t(st.integer(0));
    p.sheet = int32_t(st.integer(1));
    p.number = st.text(2);
    p.sub = out.size() % 40 == 39 ? "2" : " ";
    p.shape = std::get<polygon>(std::move(*g));
    p.area = velmo::polygon_area(p.shape);
    // An island holds the parcel when it holds the centre of its box.
    const velmo::extent box = velmo::polygon_bbox(p.shape);
    const velmo::geo_point centre{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
    for (const auto& [outline, holder] : islands)
      if (velmo::polygon_contains_point(outline, centre)) {
        p.holder = holder;
        break;
      }
    out.push_back(std::move(p));
  }
  return out;
}

void write_parcels(campo_writer& w, const std::vector<parcel>& parcels) {
  recordset rs(geometry_kind::polygon, "tolmpart", kParcelColumns);
  for (const parcel& p : parcels) {
    record& r = add(rs, p.shape);
    r.set_long("FOGLIO", p.sheet);
    r.set_text("PARTICELLA", p.number);
    r.set_text("SUB", p.sub);
    r.set_long("ID_PARTICELLA", p.id);
    set_optional(r, "cuaa", p.holder);
    r.set_text("tipo_particella", "T");
  }
  w.save(rs, file_of("tolmpart"));
}

// Soil polygons or plant groups of the municipality, with their parcel's
// identity; soil groups are numbered by the soil record itself.
void write_land(campo_writer& w, const std::map<int32_t, const parcel*>& by_id, bool soil) {
  recordset rs(soil ? geometry_kind::polygon : geometry_kind::multipoint,
               soil ? "tolmsuolo" : "tolmpiante", soil ? kSoilColumns : kPlantColumns);
  statement st(w.handle(), soil ? "SELECT id, id_particella, prog_poligono, cod_varieta, geom FROM "
                                  "suolo ORDER BY id"
                                : "SELECT id, id_particella, prog_poligono, cod_varieta, geom FROM "
                                  "piante ORDER BY id");
  while (st.step() == SQLITE_ROW) {
    const auto at = by_id.find(int32_t(st.integer(1)));
    auto g = blob_geometry(st, 4);
    if (at == by_id.end() || !g) continue;
    const parcel& p = *at->second;
    record& r = add(rs, std::move(*g));
    r.set_long("FOGLIO", p.sheet);
    r.set_text("PARTICELLA", p.number);
    r.set_text("SUB", p.sub);
    r.set_long("ID_PARTICELLA", p.id);
    if (sqlite3_column_type(st.get(), 3) != SQLITE_NULL)
      r.set_long("cod_varieta", int32_t(st.integer(3)));
    r.set_long("prog_poligono", int32_t(st.integer(2)));
    if (soil) r.set_long("gruppo", int32_t(st.integer(0)));
  }
  w.save(rs, file_of(soil ? "tolmsuolo" : "tolmpiante"));
}

void write_sheets(campo_writer& w) {
  recordset rs(geometry_kind::polygon, "fogli", kSheetColumns);
  statement st(w.handle(), "SELECT numero, tavola, geom FROM fogli ORDER BY numero");
  while (st.step() == SQLITE_ROW) {
    auto g = blob_geometry(st, 2);
    if (!g) continue;
    record& r = add(rs, std::move(*g));
    r.set_long("FOGLIO", int32_t(st.integer(0)));
    r.set_long("tavola", int32_t(st.integer(1)));
  }
  w.save(rs, file_of("fogli"));
}

// The work list, the declarations of sheet 1 and their crops.
void write_work(campo_writer& w, const std::vector<parcel>& parcels) {
  recordset work(geometry_kind::none, "lavorazioni", kWorkColumns);
  recordset declared(geometry_kind::none, "dich_part", kDeclaredColumns);
  recordset crops(geometry_kind::none, "dich_colt", kCropColumns);
  std::map<std::string, int32_t> holders;  // a subject number per holder
  size_t turn = 0;
  for (const parcel& p : parcels) {
    if (!p.holder) continue;
    record& l = add(work);
    l.set_long("foglio", p.sheet);
    l.set_long("id_particella", p.id);
    l.set_text("tipo_particella", "T");
    l.set_text("cod_lavorazione", kWorkCodes[turn++ % 4]);
    if (p.sheet != kDeclaredSheet) continue;
    record& d = add(declared);
    d.set_long("FOGLIO", p.sheet);
    d.set_text("PARTICELLA", p.number);
    d.set_text("SUB", p.sub);
    d.set_long("ID_PARTICELLA_TOLM", p.id);
    d.set_text("codi_barr", "DP" + std::to_string(100000 + p.id));
    d.set_long("id_soggetto",
               holders.emplace(*p.holder, 7001 + int32_t(holders.size())).first->second);
    d.set_text("codi_fisc", "IT" + std::to_string(100000 + p.id));
    record& c = add(crops);
    c.set_long("id_particella", p.id);
    c.set_text("cod_regi", p.id % 3 ? "OL01" : "SE01");
    c.set_long("supe_colt", int32_t(std::floor(p.area)));
  }
  w.save(work, file_of("lavorazioni"));
  w.save(declared, file_of("dich_part"));
  w.save(crops, file_of("dich_colt"));
}

// One tree unit for the first olive soil polygon of every third declared
// parcel, linked to it by its group.
void write_units(campo_writer& w, const std::vector<parcel>& parcels) {
  std::set<int32_t> declared;
  for (const parcel& p : parcels)
    if (p.holder && p.sheet == kDeclaredSheet) declared.insert(p.id);
  recordset rs(geometry_kind::none, "tolmunar", kUnitColumns);
  statement st(w.handle(),
               "SELECT s.id, s.id_particella, s.prog_poligono, s.cod_varieta, "
               "(SELECT COUNT(*) FROM piante t WHERE t.id_particella = s.id_particella AND "
               "t.prog_poligono = s.prog_poligono) FROM suolo s JOIN varieta v ON v.cod_vari = "
               "s.cod_varieta WHERE v.id_utilizzo = 1 ORDER BY s.id_particella, s.prog_poligono");
  std::set<int32_t> done;
  int32_t unit = 0;
  while (st.step() == SQLITE_ROW) {
    const int32_t id = int32_t(st.integer(1));
    if (!declared.count(id) || done.count(id) || id % 3 != 0) continue;
    done.insert(id);
    record& r = add(rs);
    r.set_long("unar", ++unit);
    r.set_long("tipo_unar", 1);
    r.set_long("gruppo", int32_t(st.integer(0)));
    r.set_long("sesto_su_fila", 7);
    r.set_long("sesto_tra_file", 7);
    r.set_long("anno_impi", 1990 + unit % 30);
    r.set_text("forma_all", unit % 2 ? "V" : "M");
    r.set_long("flag_irri", unit % 2);
    r.set_long("cod_tipo_colt", 1);
    r.set_text("cod_varieta", std::to_string(st.integer(3)));
    r.set_long("num_pian_prod", int32_t(st.integer(4)));
    r.set_long("id_particella", id);
    r.set_long("prog_poligono", int32_t(st.integer(2)));
    r.set_long("campagna", kIslandYear);
  }
  w.save(rs, file_of("tolmunar"));
}

// The first two shooting points inside sheet 1.
void write_shots(campo_writer& w) {
  recordset rs(geometry_kind::point, "tv2_scatti", kShotColumns);
  std::optional<polygon> sheet;
  statement outline(w.handle(), "SELECT geom FROM fogli WHERE numero = ?1");
  outline.bind(1, int64_t(kDeclaredSheet));
  if (outline.step() == SQLITE_ROW)
    if (auto g = blob_geometry(outline, 0))
      if (auto* p = std::get_if<polygon>(&*g)) sheet = std::move(*p);
  statement st(w.handle(),
               "SELECT id_scatto, cod_tecnico, data_rec, rotation, geom FROM scatti ORDER BY "
               "id_scatto");
  while (sheet && rs.count() < 2 && st.step() == SQLITE_ROW) {
    auto g = blob_geometry(st, 4);
    const velmo::geo_point* at = g ? std::get_if<velmo::geo_point>(&*g) : nullptr;
    if (!at || !velmo::polygon_contains_point(*sheet, *at)) continue;
    record& r = add(rs, std::move(*g));
    r.set_long("id_scatto", int32_t(st.integer(0)));
    r.set_text("cod_tecnico", st.text(1));
    r.set_text("data_rec", st.text(2));
    r.set_long("rotation", int32_t(st.integer(3)));
  }
  w.save(rs, file_of("tv2_scatti"));
}

void write_municipality(campo_writer& w) {
  recordset rs(geometry_kind::none, "deco_comuni", kMunicipalityColumns);
  statement st(w.handle(), "SELECT id_comune, nome, provincia FROM comuni ORDER BY id_comune");
  while (st.step() == SQLITE_ROW) {
    record& r = add(rs);
    r.set_text("COD_NAZIONALE", kDemoMunicipalityCode);
    r.set_text("NOME", st.text(1));
    r.set_text("SIGLA_PROV", st.text(2));
    r.set_long("FLAG_CATA", 1);
    r.set_long("ID_COMUNE", int32_t(st.integer(0)));
    r.set_long("ID_SEZIONE", 0);
  }
  w.save(rs, "comuni.slt");
}

// Varieties, their couplings and usages.
void write_variety_tables(campo_writer& w) {
  recordset varieties(geometry_kind::none, "decvari", kVarietyColumns);
  recordset couplings(geometry_kind::none, "decelva", kCouplingColumns);
  std::vector<std::pair<int32_t, int32_t>> coded;  // variety, usage
  statement st(w.handle(), "SELECT cod_vari, descr, id_utilizzo FROM varieta ORDER BY cod_vari");
  while (st.step() == SQLITE_ROW) {
    record& r = add(varieties);
    r.set_long("cod_vari", int32_t(st.integer(0)));
    r.set_text("descrizione", st.text(1));
    coded.emplace_back(int32_t(st.integer(0)), int32_t(st.integer(2)));
  }
  // Every variety but the last is coupled or decoupled in turn.
  for (size_t i = 0; i + 1 < coded.size(); ++i) {
    record& r = add(couplings);
    r.set_long("cod_ele", int32_t(i + 1));
    r.set_long("cod_util", coded[i].second);
    r.set_long("cod_vari", coded[i].first);
    r.set_text("accoppiato", i % 2 ? "DIS" : "ACC");
  }
  recordset usages(geometry_kind::none, "decutil", kUsageColumns);
  for (const auto& [code, name] : kDemoUsages) {
    record& r = add(usages);
    r.set_long("cod_util", code);
    r.set_text("descrizione", name);
  }
  w.save(varieties, "cods_vari.slt");
  w.save(couplings, "cods_elva.slt");
  w.save(usages, "cods_util.slt");
}

void write_decode_tables(campo_writer& w) {
  recordset conditions(geometry_kind::none, "deccond", kConditionColumns);
  statement cond(w.handle(),
                 "SELECT codice, descrizione FROM decodifiche WHERE nome LIKE 'DETAIL %' ORDER BY "
                 "codice");
  while (cond.step() == SQLITE_ROW) {
    record& r = add(conditions);
    r.set_text("codice", cond.text(0));
    r.set_text("descrizione", cond.text(1));
  }
  recordset units(geometry_kind::none, "tolmunar_deco", kUnitDecodeColumns);
  for (const auto& [code, name] : kDemoUnitTypes) {
    record& r = add(units);
    r.set_long("tipo_unar", 0);
    r.set_text("nome_campo", "TIPO_UNAR");
    r.set_text("codice", code);
    r.set_text("descrizione", name);
    r.set_text("flag", "0");
  }
  statement st(w.handle(),
               "SELECT tipo_unar, nome_campo, codice, descrizione, flag FROM unar_deco ORDER BY "
               "tipo_unar, nome_campo, codice, flag");
  while (st.step() == SQLITE_ROW) {
    record& r = add(units);
    r.set_long("tipo_unar", int32_t(st.integer(0)));
    r.set_text("nome_campo", st.text(1));
    r.set_text("codice", st.text(2));
    r.set_text("descrizione", st.text(3));
    r.set_text("flag", st.text(4));
  }
  w.save(conditions, "cods_cond.slt");
  w.save(units, "cods_unar.slt");
}

}  // namespace

bool write_demo_campo(gis_database& db, const std::string& folder, std::string& why) {
  if (!velmo::make_path(folder)) {
    why = "cannot make the folder " + folder;
    return false;
  }
  campo_writer w(db, folder);
  const std::vector<parcel> parcels = read_parcels(w);
  if (parcels.empty()) w.fail("the demo municipality has no parcels");
  std::map<int32_t, const parcel*> by_id;
  for (const parcel& p : parcels) by_id[p.id] = &p;
  write_parcels(w, parcels);
  write_land(w, by_id, true);
  write_land(w, by_id, false);
  write_sheets(w);
  write_work(w, parcels);
  write_units(w, parcels);
  write_shots(w);
  write_municipality(w);
  write_variety_tables(w);
  write_decode_tables(w);
  if (!w.ok()) why = w.why();
  return w.ok();
}

}  // namespace gisserver
