#include "gisserver/download_services.h"

#include <sqlite3.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "core/value_types.h"
#include "gisserver/campo_schemas.h"
#include "gisserver/catalogue_format.h"
#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

// Status codes of the replies (as service_runner's).
constexpr uint32_t kSqlFailed = 5;
constexpr uint32_t kNoHandler = 38;

// The tables the services read beside the entity tables; the demo fills
// them (demo_download.h).
constexpr const char* kDownloadTables = R"sql(
CREATE TABLE IF NOT EXISTS tvlt_soggetti(id_soggetto INTEGER PRIMARY KEY, codi_fisc TEXT NOT NULL,
  cognome TEXT NOT NULL, nome TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tvlt_dich_particelle(id_lav INTEGER NOT NULL,
  id_particella INTEGER NOT NULL, id_soggetto INTEGER NOT NULL, codi_barr TEXT NOT NULL,
  PRIMARY KEY(id_lav, id_particella, id_soggetto));
CREATE TABLE IF NOT EXISTS tvlt_dich_colture(id_lav INTEGER NOT NULL,
  id_particella INTEGER NOT NULL, cod_regi TEXT NOT NULL, supe_colt INTEGER NOT NULL,
  PRIMARY KEY(id_lav, id_particella, cod_regi));
CREATE TABLE IF NOT EXISTS tvlt_utilizzi(cod_util INTEGER PRIMARY KEY, descrizione TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tvlt_tipi_unar(ordine INTEGER PRIMARY KEY, codice TEXT NOT NULL,
  descrizione TEXT NOT NULL);
)sql";

struct download_service {
  const char* name;
  int32_t kind;
  const char* layout;
  const char* action;  // "" for SQL
  bool geometry;       // a geometry column first
  const char* columns;
  const char* sql;
};

// A parcel's identity in the work files: sheet number, parcel, SUB.
#define VELMO_PARCEL " f.numero, p.particella, ' ', "
#define VELMO_OF_MUNICIPALITY \
  " JOIN particelle p USING(id_particella) JOIN fogli f USING(id_foglio)"

constexpr download_service kServices[] = {
    {"scaricaDecodificheELVA", 1, "", "", false, kCouplingColumns,
     // Every variety but the last, coupled and decoupled in turn.
     "SELECT row_number() OVER w, id_utilizzo, cod_vari, CASE row_number() OVER w % 2 WHEN 1 "
     "THEN 'ACC' ELSE 'DIS' END FROM varieta WHERE cod_vari < (SELECT max(cod_vari) FROM "
     "varieta) WINDOW w AS (ORDER BY cod_vari) ORDER BY cod_vari"},
    {"scaricaDecodificheVARI", 1, "", "", false, kVarietyColumns,
     "SELECT cod_vari, descr FROM varieta ORDER BY cod_vari"},
    {"scaricaDecodificheUTIL", 1, "", "", false, kUsageColumns,
     "SELECT cod_util, descrizione FROM tvlt_utilizzi ORDER BY cod_util"},
    {"decodifiche_unar", 1, "", "", false, kUnitDecodeColumns,
     "SELECT t, n, c, d, f FROM (SELECT 0 AS g, ordine AS k, 0 AS t, 'TIPO_UNAR' AS n, codice AS "
     "c, descrizione AS d, '0' AS f FROM tvlt_tipi_unar UNION ALL SELECT 1, 0, tipo_unar, "
     "nome_campo, codice, descrizione, flag FROM unar_deco) ORDER BY g, k, t, n, c, f"},
    {"scaricaSoggetti", 1, "t", "", false,
     "id_soggetto int,codi_fisc string(16),cognome string,nome string",
     "SELECT DISTINCT s.id_soggetto, s.codi_fisc, s.cognome, s.nome FROM tvlt_soggetti s JOIN "
     "tvlt_dich_particelle d USING(id_soggetto) WHERE CAST(d.id_lav AS TEXT) = ?1 ORDER BY "
     "s.id_soggetto"},
    {"dich_part", 1, "tt", "", false, kDeclaredColumns,
     "SELECT" VELMO_PARCEL "p.id_particella, d.codi_barr, s.id_soggetto, s.codi_fisc FROM "
     "tvlt_dich_particelle d" VELMO_OF_MUNICIPALITY " JOIN tvlt_soggetti s USING(id_soggetto) "
     "WHERE CAST(d.id_lav AS TEXT) = ?1 AND p.comune = ?2 ORDER BY p.id_particella, "
     "s.id_soggetto"},
    // Worked parcels ("S") are "L", with the day and technician of the work.
    {"lavorazioni", 1, "tt", "", false, kWorkColumns,
     "SELECT f.numero, p.id_particella, l.tipo_isola, CASE l.lav WHEN 'S' THEN 'L' ELSE 'N' END, "
     "CASE l.lav WHEN 'S' THEN w.anno || '0615' END, CASE l.lav WHEN 'S' THEN 'T001' END FROM "
     "lavorazione_particelle l JOIN lavorazioni w USING(id_lav)" VELMO_OF_MUNICIPALITY
     " WHERE CAST(l.id_lav AS TEXT) = ?1 AND p.comune = ?2 ORDER BY p.id_particella"},
    {"dich_colt", 1, "tt", "", false, kCropColumns,
     "SELECT c.id_particella, c.cod_regi, c.supe_colt FROM tvlt_dich_colture c JOIN particelle p "
     "USING(id_particella) WHERE CAST(c.id_lav AS TEXT) = ?1 AND p.comune = ?2 ORDER BY "
     "c.id_particella, c.cod_regi"},
    {"tolmpart", 1, "tt", "", true, kParcelColumns,
     "SELECT p.geom," VELMO_PARCEL "p.id_particella, NULL, NULL FROM particelle p JOIN fogli f "
     "USING(id_foglio) WHERE p.comune = ?1 ORDER BY p.id_particella"},
    {"tolmsuolo", 1, "tt", "", true, kSoilColumns,
     "SELECT s.geom," VELMO_PARCEL "p.id_particella, s.cod_varieta, s.id, s.prog_poligono FROM "
     "suolo s" VELMO_OF_MUNICIPALITY " WHERE p.comune = ?1 ORDER BY s.id"},
    {"tolmpiante", 1, "tt", "", true, kPlantColumns,
     "SELECT t.geom," VELMO_PARCEL "p.id_particella, t.cod_varieta, t.prog_poligono FROM piante "
     "t" VELMO_OF_MUNICIPALITY " WHERE p.comune = ?1 ORDER BY t.id"},
    // The server's own tree units of the declared parcels, as the office
    // sees them: a unit edited in the field and sent back is the same unit.
    {"tolmunar", 1, "tt", "", false, kUnitColumns,
     "SELECT u.unar, u.tipo_unar, u.gruppo, u.area, u.sesto_su_fila, u.sesto_tra_file, "
     "u.num_ceppi, u.anno_impi, u.forma_all, u.flag_irri, u.cod_dest_prod, u.cod_tipo_colt, "
     "u.cod_varieta, u.num_pian_prod, u.cod_tipo_vari, u.cod_tipo_vign, u.tipo_impi, u.iden_regi, "
     "u.supplementari, u.id_particella, u.prog_poligono, u.campagna FROM tolmunar u JOIN "
     "particelle p USING(id_particella) JOIN lavorazioni w ON CAST(w.id_lav AS TEXT) = ?2 WHERE "
     "p.comune = ?1 AND EXISTS (SELECT 1 FROM tvlt_dich_particelle d WHERE d.id_lav = w.id_lav "
     "AND d.id_particella = u.id_particella) ORDER BY u.id_particella, u.unar"},
    {"fogli", 1, "tt", "", true, kSheetColumns,
     "SELECT f.geom, f.numero, f.tavola FROM fogli f WHERE EXISTS (SELECT 1 FROM particelle p "
     "WHERE p.id_foglio = f.id_foglio AND p.comune = ?1) ORDER BY f.numero"},
    {"scaricaDecodificheComu", 13, "*[t]", "municipalities", false, kMunicipalityColumns, ""},
    {"decode_overlay", 1, "t", "", false, kConditionColumns,
     "SELECT codice, descrizione FROM decodifiche WHERE nome = ?1 ORDER BY codice"},
    {"centroidi_isole", 1, "iit", "island_centroids", true, "id_ilo int,cuaa string(16)", ""},
};

#undef VELMO_PARCEL
#undef VELMO_OF_MUNICIPALITY

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

service_result sql_failure(gis_database& db) {
  return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
}

// The value types of a reply's columns, as the catalogue gives them.
std::vector<int> column_types(bool geometry, const char* definition) {
  std::vector<field_entry> fields;
  parse_fields(reply_columns(geometry, definition), fields);
  std::vector<int> types;
  for (const field_entry& f : fields) types.push_back(f.type);
  return types;
}

// One row per code asked, the first time it is asked.
service_result municipalities(gis_database& db, const strict_params& p, const std::string&,
                              int32_t) {
  if (p.lists.size() != 1) return failure(kNoHandler, "Servizio mal definito: lista dei comuni");
  const std::vector<int> types = column_types(false, kMunicipalityColumns);
  velmo::bin_store rows(0);
  uint32_t count = 0;
  std::set<std::string> done;
  for (const auto& item : p.lists[0]) {
    const std::string& code = item[0].text;
    if (!done.insert(code).second) continue;
    statement st(db.handle(),
                 "SELECT p.comune, c.nome, c.provincia, 1, c.id_comune, 0 FROM particelle p JOIN "
                 "fogli f USING(id_foglio) JOIN comuni c USING(id_comune) WHERE p.comune = ?1 "
                 "LIMIT 1");
    st.bind(1, code);
    const int rc = st.step();
    if (rc == SQLITE_ROW) {
      for (size_t c = 0; c < types.size(); ++c) put_value(rows, types[c], st.get(), int(c));
      ++count;
    } else if (rc != SQLITE_DONE) {
      return sql_failure(db);
    }
  }
  return pack_rows(rows, count);
}

// The area centroid of the polygon (holes taken away); the centre of its
// box when it has no area. Worked out from the box's corner, so the grid's
// large coordinates lose no precision in the products.
velmo::geo_point centroid(const velmo::polygon& shape) {
  const velmo::extent box = velmo::polygon_bbox(shape);
  double area = 0, sx = 0, sy = 0;
  for (size_t i = 0; i < shape.contour.size(); ++i) {
    const std::vector<velmo::geo_point>& v = shape.contour[i].points;
    double a = 0, cx = 0, cy = 0;
    for (size_t k = 0; k < v.size(); ++k) {
      const velmo::geo_point p{v[k].x - box.x1, v[k].y - box.y1};
      const velmo::geo_point q{v[(k + 1) % v.size()].x - box.x1, v[(k + 1) % v.size()].y - box.y1};
      const double cross = p.x * q.y - q.x * p.y;
      a += cross;
      cx += (p.x + q.x) * cross;
      cy += (p.y + q.y) * cross;
    }
    // A ring's centroid counts with its unsigned area, a hole's against.
    const double sign = (a < 0 ? -1.0 : 1.0) * (shape.hole[i] != 0 ? -1.0 : 1.0);
    area += sign * a / 2;
    sx += sign * cx / 6;
    sy += sign * cy / 6;
  }
  if (std::fabs(area) > 1e-9) return {box.x1 + sx / area, box.y1 + sy / area};
  return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

// The islands of a sector, year and province, each as its centroid.
service_result island_centroids(gis_database& db, const strict_params& p, const std::string&,
                                int32_t) {
  if (p.values.size() != 3) return failure(kNoHandler, "Servizio mal definito: centroidi");
  statement st(db.handle(),
               "SELECT id_ilo, cod_nazionale, geom FROM isole WHERE settore = ?1 AND anno = ?2 AND "
               "provincia = ?3 ORDER BY id_ilo");
  st.bind(1, p.values[0].integer).bind(2, p.values[1].integer).bind(3, p.values[2].text);
  velmo::bin_store rows(0);
  uint32_t count = 0;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) {
    const void* blob = sqlite3_column_blob(st.get(), 2);
    velmo::geometry_kind kind = velmo::geometry_kind::none;
    velmo::geometry_value shape;
    if (!blob ||
        !velmo::geometry_from_blob(static_cast<const uint8_t*>(blob),
                                   size_t(sqlite3_column_bytes(st.get(), 2)), kind, shape) ||
        !std::holds_alternative<velmo::polygon>(shape))
      continue;
    velmo::geometry_value at = centroid(std::get<velmo::polygon>(shape));
    const std::vector<uint8_t> point = velmo::geometry_to_new_blob(velmo::geometry_kind::point, at);
    rows.put_byte(1);
    rows.put_blob(point.data(), uint32_t(point.size()));
    put_value(rows, velmo::vt_int, st.get(), 0);
    put_value(rows, velmo::vt_text, st.get(), 1);
    ++count;
  }
  if (rc != SQLITE_DONE) return sql_failure(db);
  return pack_rows(rows, count);
}

}  // namespace

download_action find_download_action(std::string_view name) {
  if (name == "municipalities") return &municipalities;
  if (name == "island_centroids") return &island_centroids;
  return nullptr;
}

bool put_download_services(gis_database& db, const std::string& application) {
  if (!db.exec(kDownloadTables)) return false;
  for (const download_service& d : kServices)
    if (!put_strict_service(db, application, d.name, d.kind, d.layout, d.action, d.geometry,
                            d.columns, d.sql, kRightRead))
      return false;
  return true;
}

}  // namespace gisserver
