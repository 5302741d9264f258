#include "gisserver/entity_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "core/text_utils.h"
#include "gisserver/catalogue_format.h"
#include "gisserver/download_services.h"
#include "gisserver/field_work_services.h"
#include "gisserver/lock_services.h"
#include "gisserver/peoplebook_services.h"
#include "gisserver/save_services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/strict_params.h"
#include "gisserver/upload_services.h"
#include "gisserver/unar_services.h"
#include "gisserver/vino_services.h"
#include "gisserver/wine_list_services.h"
#include "gisserver/worklist_services.h"

namespace gisserver {

void bind_value(sqlite3_stmt* st, int at, const strict_value& v) {
  switch (v.type) {
    case strict_value::kind::null:
      sqlite3_bind_null(st, at);
      break;
    case strict_value::kind::integer:
      sqlite3_bind_int64(st, at, v.integer);
      break;
    case strict_value::kind::number:
      sqlite3_bind_double(st, at, v.number);
      break;
    case strict_value::kind::text:
      sqlite3_bind_text(st, at, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
      break;
    case strict_value::kind::block:
      sqlite3_bind_blob(st, at, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
      break;
  }
}

namespace {

// Status codes of the replies (as service_runner's).
constexpr uint32_t kBadParameters = 22;
constexpr uint32_t kSqlFailed = 5;
constexpr uint32_t kNoHandler = 38;

constexpr const char* kPrefix = "strict:";

// The window test of the tables kept with boxes, for a box in ?1..?4 or
// ?2..?5 (min x, min y, max x, max y): a record meets the window when its box
// does. The table's R-tree (gisserver/table_indexes.h) gives the candidates.
#define VELMO_BOX_TEST_1 " maxx >= ?1 AND maxy >= ?2 AND minx <= ?3 AND miny <= ?4"
#define VELMO_BOX_TEST_2 " maxx >= ?2 AND maxy >= ?3 AND minx <= ?4 AND miny <= ?5"
#define VELMO_WINDOW_1(table) \
  " rowid IN (SELECT id FROM " table "_boxes WHERE" VELMO_BOX_TEST_1 ") AND" VELMO_BOX_TEST_1
#define VELMO_WINDOW_2(table) \
  " rowid IN (SELECT id FROM " table "_boxes WHERE" VELMO_BOX_TEST_2 ") AND" VELMO_BOX_TEST_2

const char* const kTolmpart =
    "id_particella long, se_row_id long, comune string, particella string";
const char* const kTolmsuolo =
    "id_particella long, se_row_id long, prog_poligono long, cod_varieta long, "
    "data_inizio_val string,stato_colt int";
const char* const kIloAzienda =
    "id_ilo long,superficie double,cod_nazionale string,TIPO_LAVORAZIONE string,"
    "TIPO_ISOLA string,lavorata string,controllo string,label int";
const char* const kIsoleColumns =
    "geom, id_ilo, superficie, cod_nazionale, tipo_lavorazione, tipo_isola, lavorata, "
    "controllo, label";
const char* const kGps =
    "polygon_id int,description string,cod_vari int,cod_tecnico string,data_rec string";
// The parcels of a work list on a sheet: list, three mode flags (the main
// program's work-area modes 1, 2 and 3: 2 those still to work, 1 and 3 all
// the list's parcels, 3 being its "Tutte le particelle"), sheet, year.
const char* const kWorkArea =
    " FROM lavorazione_particelle l JOIN particelle p USING(id_particella) "
    "WHERE l.id_lav = ?1 AND p.id_foglio = ?5 AND EXISTS (SELECT 1 FROM lavorazioni w "
    "WHERE w.id_lav = ?1 AND w.anno = ?6) AND (?2 = 1 OR (?3 = 1 AND l.lav = 'N') OR "
    "?4 = 1)";

struct entity_service {
  const char* name;
  int32_t kind;
  const char* layout;
  const char* action;  // "" for SQL
  bool geometry;       // the destination has geometry: column 0 is the blob
  const char* definition;
  std::string sql;
  int32_t rights;
};

std::string isole_sql(const char* where) {
  return std::string("SELECT ") + kIsoleColumns + " FROM isole WHERE " + where + " ORDER BY id_ilo";
}

// The islands of a sheet: year, sheet, "N" (only not worked) twice, sector
// (0 any) twice, province ("" any), kind of work (null any) twice.
const char* const kIsoleFoglio =
    "anno = ?1 AND id_foglio = ?2 AND (?3 IS NULL OR lavorata = ?3) AND ?4 IS ?3 "
    "AND (?5 = 0 OR settore = ?5) AND ?6 = ?5 AND (?7 = '' OR provincia = ?7) "
    "AND (?8 IS NULL OR tipo_lavorazione = ?8) AND ?9 IS ?8";

const std::vector<entity_service>& services() {
  static const std::vector<entity_service> kServices = {
      // Municipality, sheets, parcels, soil and plants.
      {"gis_comu", 1, "i", "", true, "ID_COMUNE long",
       "SELECT geom, id_comune FROM comuni WHERE id_comune = ?1", kRightRead},
      {"gis_tavo_foglio", 1, "i", "", true, "ID_FOGLIO long,ID_TAVO long,TAVOLA long",
       "SELECT geom, id_foglio, id_tavo, tavola FROM fogli WHERE id_foglio = ?1", kRightRead},
      {"load_tolmpart", 1, "bTT", "", true, kTolmpart,
       "SELECT geom, id_particella, se_row_id, comune, particella FROM particelle "
       "WHERE" VELMO_WINDOW_1("particelle") " AND ?5 IS ?6 ORDER BY id_particella",
       kRightRead},
      {"load_tolmsuolo", 1, "bTT", "", true, kTolmsuolo,
       "SELECT geom, id_particella, se_row_id, prog_poligono, cod_varieta, data_inizio_val, "
       "stato_colt FROM suolo WHERE" VELMO_WINDOW_1("suolo") " AND ?6 IS ?5 ORDER BY id",
       kRightRead},
      {"load_tolmpiante", 1, "bTT", "", true, kTolmsuolo,
       "SELECT geom, id_particella, se_row_id, prog_poligono, cod_varieta, data_inizio_val, "
       "stato_colt FROM piante WHERE" VELMO_WINDOW_1("piante") " AND ?6 IS ?5 ORDER BY id",
       kRightRead},
      {"load_tolmpart_foglio", 1, "i", "", true, kTolmpart,
       "SELECT geom, id_particella, se_row_id, comune, particella FROM particelle "
       "WHERE id_foglio = ?1 ORDER BY id_particella",
       kRightRead},
      {"load_tolmpart_by_id", 1, "i", "", true, "",
       "SELECT geom FROM particelle WHERE id_particella = ?1", kRightRead},
      {"get_ip_from_idp", 1, "i", "", false, "value string",
       "SELECT p.comune || '/' || f.numero || '/' || p.particella FROM particelle p "
       "JOIN fogli f USING(id_foglio) WHERE p.id_particella = ?1",
       kRightRead},
      {"elenco_particelle_foglio", 1, "i", "", false, "codice int,descrizione string",
       "SELECT id_particella, 'Particella:' || particella FROM particelle WHERE id_foglio = ?1 "
       "ORDER BY id_particella",
       kRightRead},
      {"elenco_cxf", 1, "i", "", false, "codice int,descrizione string",
       "SELECT id_cxf, descrizione FROM cxf_mappe WHERE id_foglio = ?1 ORDER BY id_cxf",
       kRightRead},
      {"segnala_bo", 2, "itt", "", false, "",
       "INSERT INTO segnalazioni(id_foglio, nota, firma, utente) SELECT ?1, ?2, ?3, :user "
       "WHERE EXISTS (SELECT 1 FROM fogli WHERE id_foglio = ?1)",
       kRightRead | kRightWrite},
      {"load_isole", 1, "o", "", true, kIloAzienda,
       isole_sql("instr(lower(titolare), lower(coalesce(?1, ''))) > 0"), kRightRead},
      {"load_sospensioni", 1, "ib", "", true,
       "id_sospensione int,codice_sospensione string,nota string",
       "SELECT geom, id_sospensione, codice_sospensione, nota FROM sospensioni "
       "WHERE id_lav = ?1 AND" VELMO_WINDOW_2("sospensioni") " ORDER BY id_sospensione",
       kRightRead},
      // Sequences: taking a number moves the sequence, so it is a change.
      {"get_sequence", 1, "t", "", false, "value int",
       "UPDATE sequences SET value = value + 1 WHERE name = ?1 RETURNING value",
       kRightRead | kRightWrite},
      {"get_seq_val", 13, "*[t]", "seq_values", false, "seqval int", "", kRightRead | kRightWrite},
      // Decode tables.
      {"ultima_modifica_decodifiche_unar", 1, "", "", false, "value string",
       "SELECT value FROM meta WHERE key = 'unar_modified'", kRightRead},
      {"decode_overlay", 1, "t", "", false, "codice string,descrizione string,ovrid int",
       "SELECT codice, descrizione, NULL FROM decodifiche WHERE nome = ?1 ORDER BY codice",
       kRightRead},
      {"get_tolmcods_piante", 1, "", "", false,
       "cod_vari int,raggio_ext double,raggio_int double, trascura_buco int, sup_isolata int, "
       "analisi_vicinanza int",
       "SELECT cod_vari, raggio_ext, raggio_int, trascura_buco, sup_isolata, analisi_vicinanza "
       "FROM varieta ORDER BY cod_vari",
       kRightRead},
      {"decodifiche_unar", 1, "", "", false,
       "tipo_unar int,nome_campo string,codice string,descrizione string,flag string",
       // The type list starts with a placeholder, which no unit takes.
       "SELECT tipo_unar, nome_campo, codice, descrizione, flag FROM (SELECT 0 AS tipo_unar, "
       "'TIPO_UNAR' AS nome_campo, '0' AS codice, 'Selezionare tipo' AS descrizione, '0' AS flag "
       "UNION ALL SELECT tipo_unar, nome_campo, codice, descrizione, flag FROM unar_deco) "
       "ORDER BY tipo_unar, nome_campo, codice",
       kRightRead},
      {"elenco_filtri_vari", 1, "i", "", false, "cod_vari int",
       "SELECT cod_vari FROM varieta WHERE filtro = ?1 ORDER BY cod_vari", kRightRead},
      // "{server}" in a value is the address this server answers at.
      {"get_gisparams", 1, "", "", false, "variabile string,valore string",
       "SELECT variabile, replace(valore, '{server}', :server) FROM gis_params "
       "ORDER BY variabile",
       kRightRead},
      {"get_tolmfotf", 1, "", "", false, "id_path int,tile_path string",
       "SELECT id_path, tile_path FROM ortofoto ORDER BY id_path", kRightRead},
      // Overlays.
      {"elenco_overlays", 1, "i", "", false, "ovr_id int,descrizione string,table_name string",
       "SELECT ovr_id, descrizione, table_name FROM overlays WHERE anno = ?1 ORDER BY ovr_id",
       kRightRead},
      {"load_overlay", 1, "ib", "", true,
       "pkid int,codice string,codice_dettaglio string,id_ilo int",
       "SELECT geom, pkid, codice, codice_dettaglio, id_ilo FROM overlay_elementi "
       "WHERE ovr_id = ?1 AND" VELMO_WINDOW_2("overlay_elementi") " ORDER BY pkid",
       kRightRead},
      // Work area, continuous soil and islands.
      {"load_area_lav_foglio_elenco", 1, "isssii", "", false,
       "comune string,particella string,id_particella long,lav string(1),sosp string(1),"
       "tipo_isola string",
       std::string("SELECT p.comune, p.particella, p.id_particella, l.lav, l.sosp, l.tipo_isola") +
           kWorkArea + " ORDER BY p.id_particella",
       kRightRead},
      {"load_area_lav_foglio_gis", 1, "isssii", "", true, "id_particella long",
       std::string("SELECT p.geom, p.id_particella") + kWorkArea + " ORDER BY p.id_particella",
       kRightRead},
      {"load_suolo_continuo", 1, "ib", "", true, "id_suolo long,codice long",
       "SELECT geom, id_suolo, codice FROM suolo_continuo WHERE ?1 = 1 AND" VELMO_WINDOW_2(
           "suolo_continuo") " ORDER BY id_suolo",
       kRightRead},
      {"load_isole_vista", 1, "ib", "", true, kIloAzienda,
       isole_sql("anno = ?1 AND" VELMO_WINDOW_2("isole")), kRightRead},
      {"load_isole_foglio_prif", 1, "iiTTiitTT", "", true, kIloAzienda, isole_sql(kIsoleFoglio),
       kRightRead},
      {"load_isole_foglio_vassoio", 1, "iiTTiitTTt", "", true, kIloAzienda,
       isole_sql((std::string(kIsoleFoglio) + " AND ?10 = :user AND vassoio = :user").c_str()),
       kRightRead},
      // Field survey layers.
      {"get_poligoni_gps", 1, "b", "", true, kGps,
       "SELECT geom, polygon_id, description, cod_vari, cod_tecnico, data_rec FROM gps_poligoni "
       "WHERE condiz = 0 AND" VELMO_WINDOW_1("gps_poligoni") " ORDER BY polygon_id",
       kRightRead},
      {"get_poligoni_CONDIZ_gps", 1, "b", "", true, kGps,
       "SELECT geom, polygon_id, description, cod_vari, cod_tecnico, data_rec FROM gps_poligoni "
       "WHERE condiz = 1 AND" VELMO_WINDOW_1("gps_poligoni") " ORDER BY polygon_id",
       kRightRead},
      {"get_scatti", 1, "b", "", true,
       "id_scatto int,cod_tecnico string,data_rec string,rotation int",
       "SELECT geom, id_scatto, cod_tecnico, data_rec, rotation FROM scatti WHERE" VELMO_WINDOW_1(
           "scatti") " ORDER BY id_scatto",
       kRightRead},
      {"get_fotocampo", 1, "b", "", true, "SE_ROW_ID int,ISTATP int,NOME_FOTO string,rotation int",
       "SELECT geom, se_row_id, istatp, nome_foto, rotation FROM foto_campo WHERE" VELMO_WINDOW_1(
           "foto_campo") " ORDER BY se_row_id",
       kRightRead},
      {"get_rili_sche_vino", 1, "b", "", true,
       "iden_sche int, data_camp string, codi_tecn string, codi_ente int, data_iniz string, "
       "sest_traf int",
       "SELECT geom, iden_sche, data_camp, codi_tecn, codi_ente, data_iniz, sest_traf "
       "FROM schede_vino WHERE scaduta = 0 AND" VELMO_WINDOW_1("schede_vino") " ORDER BY iden_sche",
       kRightRead},
      // CXF maps and calibration.
      {"gis_part_cxf", 1, "i", "", true,
       "id_particella int,id_cxf int,particella string,sub string",
       "SELECT geom, id_particella, id_cxf, particella, sub FROM cxf_particelle "
       "WHERE id_cxf = ?1 ORDER BY id_particella",
       kRightRead},
      {"gis_fog_cxf", 1, "i", "", true, "id_cxf int",
       "SELECT geom, id_cxf FROM cxf_mappe WHERE id_cxf = ?1", kRightRead},
      {"get_calib_points", 1, "iinn", "", false,
       "id_cali int,tarnocode int,pid int,x_orig double,y_orig double,x_dest double,y_dest double",
       "SELECT c.id_cali, c.tarnocode, p.pid, p.x_orig, p.y_orig, p.x_dest, p.y_dest "
       "FROM calibrazioni c JOIN cali_punti p USING(id_cali) WHERE ?1 = 4 AND c.id_cali = "
       "(SELECT max(id_cali) FROM calibrazioni WHERE id_cxf = ?2) ORDER BY p.id_punto",
       kRightRead},
      {"inserisci_cali", 4, "[nti][iiiint]*[iiidddd]", "calibration", false, "", "",
       kRightRead | kRightWrite},
      // The login road.
      {"get_id_indirizzo", 1, "", "", false, "id_indirizzo int",
       "SELECT id_indirizzo FROM utenti_dati WHERE utente = :user", kRightRead},
      {"anno_lavori", 1, "tn", "", false, "anno int",
       "SELECT DISTINCT anno FROM lavorazioni WHERE ?1 = :user AND utente = :user ORDER BY anno",
       kRightRead},
      {"elenco_lavorazione", 1, "ti", "", false, "id_lav int,provrif string(20),descrizione string",
       "SELECT id_lav, provrif, descrizione FROM lavorazioni WHERE anno = ?2 AND ?1 = :user "
       "AND utente = :user ORDER BY id_lav",
       kRightRead},
      {"elenco_lavori", 1, "ti", "", false, "id_lavoro int,anno int,descrizione string",
       "SELECT id_lavoro, anno, descrizione FROM lavori WHERE anno = ?2 AND ?1 = :user "
       "AND utente = :user ORDER BY id_lavoro",
       kRightRead},
      {"elenco_tecnici", 1, "i", "", false, "COD_TECNICO string(20),descrizione string",
       "SELECT t.cod_tecnico, t.descrizione FROM lavorazione_tecnici l JOIN tecnici t "
       "USING(cod_tecnico) WHERE l.id_lav = ?1 ORDER BY t.cod_tecnico",
       kRightRead},
      {"set_rilievo_campo", 3, "tt", "", false, "value int",
       "INSERT INTO rilievi(cod_tecnico, data, utente) SELECT ?1, ?2, :user WHERE length(?2) = 8 "
       "AND EXISTS (SELECT 1 FROM tecnici WHERE cod_tecnico = ?1) RETURNING id",
       kRightRead | kRightWrite},
      {"data_lav_isola", 1, "ii", "", false, "data_lav string",
       "SELECT i.data_lavorazione FROM isole i WHERE i.id_ilo = ?2 AND EXISTS (SELECT 1 FROM "
       "lavorazioni w WHERE w.id_lav = ?1 AND w.anno = i.anno)",
       kRightRead},
      // Prints and the island tree-unit dialog: the parcels of an island (those
      // whose box centre lies in the island's box, on its sheet) and a
      // sheet's title.
      {"part_ilo_desc", 1, "i", "", false, "id_particella int,particella string",
       "SELECT p.id_particella, p.particella FROM particelle p JOIN isole i ON i.id_ilo = ?1 "
       "AND p.id_foglio = i.id_foglio WHERE (p.minx + p.maxx) / 2 BETWEEN i.minx AND i.maxx "
       "AND (p.miny + p.maxy) / 2 BETWEEN i.miny AND i.maxy ORDER BY p.id_particella",
       kRightRead},
      {"describe_foglio", 1, "i", "", false, "description string",
       "SELECT upper(c.nome) || '  -  Foglio ' || f.numero FROM fogli f JOIN comuni c "
       "USING(id_comune) WHERE f.id_foglio = ?1",
       kRightRead},
  };
  return kServices;
}

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

service_result sql_failure(gis_database& db) {
  return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
}

// Changes made by an action are kept whole or not at all.
class savepoint {
 public:
  explicit savepoint(gis_database& db) : db_(db) { ok_ = db_.exec("SAVEPOINT entity_action"); }
  ~savepoint() {
    if (ok_ && !done_) db_.exec("ROLLBACK TO entity_action; RELEASE entity_action");
  }
  bool ok() const { return ok_; }
  bool commit() { return done_ = db_.exec("RELEASE entity_action"); }

 private:
  gis_database& db_;
  bool ok_ = false;
  bool done_ = false;
};

// The highest N of the ?N parameters in the SQL text (its texts hold no "?").
int highest_positional(const std::string& sql) {
  int top = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    if (sql[i] != '?') continue;
    int n = 0;
    while (i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9')
      n = n * 10 + (sql[++i] - '0');
    top = std::max(top, n);
  }
  return top;
}

service_result run_sql(gis_database& db, const service_row& s, const strict_params& p,
                       const std::vector<field_entry>& columns, const service_call& call) {
  if (s.sql.empty()) return failure(kNoHandler, "Servizio senza risposta");
  statement st(db.handle(), s.sql.c_str());
  if (!st.ok()) return sql_failure(db);
  // A name met in the text before ?N takes slot N, and ?N would then read
  // :user or :rights: such a service is refused rather than answered wrong.
  const int used = highest_positional(s.sql);
  for (int at = 1; at <= used; ++at) {
    const char* name = sqlite3_bind_parameter_name(st.get(), at);
    if (name != nullptr && name[0] != '?')
      return failure(kNoHandler, std::string("Servizio mal definito: ") + name + " al posto di ?" +
                                     std::to_string(at));
  }
  for (size_t i = 0; i < p.values.size() && int(i) < used; ++i)
    bind_value(st.get(), int(i) + 1, p.values[i]);
  bind_caller(st, call);
  row_packer rows;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) {
    for (size_t c = 0; c < columns.size(); ++c)
      put_value(rows.row(), columns[c].type, st.get(), static_cast<int>(c));
    rows.end_row();
  }
  if (rc != SQLITE_DONE) return sql_failure(db);
  return rows.finish();
}

// One item per value wanted, each naming its sequence.
service_result seq_values(gis_database& db, const strict_params& p) {
  savepoint sp(db);
  if (p.lists.size() != 1) return failure(kNoHandler, "Servizio mal definito: lista delle sequenze");
  if (!sp.ok()) return failure(kSqlFailed, db.error());
  velmo::bin_store rows(0);
  uint32_t count = 0;
  for (const auto& item : p.lists[0]) {
    statement st(db.handle(),
                 "UPDATE sequences SET value = value + 1 WHERE name = ?1 RETURNING value");
    st.bind(1, item[0].text);
    if (st.step() != SQLITE_ROW)
      return failure(kBadParameters, "Sequenza sconosciuta: " + item[0].text);
    rows.put_byte(1);
    rows.put_int(static_cast<int32_t>(st.integer(0)));
    ++count;
  }
  if (!sp.commit()) return failure(kSqlFailed, db.error());
  return pack_rows(rows, count);
}

// Header (null, user, calibration replaced), the calibration (id, object
// kind 4, map, transform type, null, user) and its points (id, calibration
// id, pid, origin x y, destination x y). An empty block is refused: it
// names no calibration, and its sender must not take it as stored.
service_result calibration(gis_database& db, const strict_params& p, const std::string& user) {
  // 0 null, 1 user, 2 old id; 3 id, 4 kind, 5 map, 6 type, 7 null, 8 user.
  const auto& v = p.values;
  if (v.size() != 9 || p.lists.size() != 1 || (!p.lists[0].empty() && p.lists[0][0].size() != 7))
    return failure(kNoHandler, "Servizio mal definito: parametri della calibrazione");
  if (v[4].integer != 4) return failure(kBadParameters, "Parametri non validi: tipo oggetto non 4");
  savepoint sp(db);
  if (!sp.ok()) return failure(kSqlFailed, db.error());
  {
    statement st(db.handle(),
                 "INSERT INTO calibrazioni(id_cali, tarnocode, id_cxf, tipo, utente, sostituisce) "
                 "SELECT ?1, ?2, ?3, 4, ?4, nullif(?5, 0) WHERE EXISTS (SELECT 1 FROM cxf_mappe "
                 "WHERE id_cxf = ?3)");
    st.bind(1, v[3].integer).bind(2, v[6].integer).bind(3, v[5].integer).bind(4, user);
    st.bind(5, v[2].integer);
    if (st.step() != SQLITE_DONE) return sql_failure(db);
    if (sqlite3_changes(db.handle()) != 1)
      return failure(kBadParameters, "Mappa CXF sconosciuta: " + std::to_string(v[5].integer));
  }
  for (const auto& pt : p.lists[0]) {
    if (pt[1].integer != v[3].integer)
      return failure(kBadParameters, "Parametri non validi: punto di un'altra calibrazione");
    statement st(db.handle(),
                 "INSERT INTO cali_punti(id_punto, id_cali, pid, x_orig, y_orig, x_dest, y_dest) "
                 "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (int i = 0; i < 7; ++i) bind_value(st.get(), i + 1, pt[size_t(i)]);
    if (st.step() != SQLITE_DONE) return sql_failure(db);
  }
  if (!sp.commit()) return failure(kSqlFailed, db.error());
  return pack_rows(velmo::bin_store(0), 0);
}

}  // namespace

bool is_strict_handler(const std::string& handler) { return handler.rfind(kPrefix, 0) == 0; }

service_result run_strict_service(gis_database& db, const service_row& s, std::string_view params,
                                  const service_call& call) {
  const std::string spec = s.handler.substr(std::string_view(kPrefix).size());
  const size_t colon = spec.find(':');
  const std::string layout = spec.substr(0, colon);
  const std::string action = colon == std::string::npos ? "" : spec.substr(colon + 1);
  std::vector<field_entry> columns;
  if (!parse_fields(s.columns, columns)) return failure(kBadParameters, "Servizio mal definito");
  strict_params p;
  std::string why;
  if (!decode_strict(layout, params, p, why)) return failure(kBadParameters, why);
  if (action.empty()) return run_sql(db, s, p, columns, call);
  if (action == "seq_values") return seq_values(db, p);
  if (action == "calibration") return calibration(db, p, call.user);
  if (lock_action run = find_lock_action(action)) return run(db, p, call.user, call.rights);
  if (save_action run = find_save_action(action)) return run(db, p, call.user, call.rights);
  if (download_action run = find_download_action(action)) return run(db, p, call.user, call.rights);
  if (upload_action run = find_upload_action(action)) return run(db, p, call.user, call.rights);
  if (field_work_action run = find_field_work_action(action))
    return run(db, p, call.user, call.rights);
  if (save_action run = find_vino_action(action)) return run(db, p, call.user, call.rights);
  if (peoplebook_action run = find_peoplebook_action(action))
    return run(db, p, call.user, call.rights);
  if (save_action run = find_wine_list_action(action)) return run(db, p, call.user, call.rights);
  if (worklist_action run = find_worklist_action(action)) return run(db, p, call.user, call.rights);
  if (unar_action run = find_unar_action(action)) return run(db, p, call.user, call.rights);
  return failure(kNoHandler, "Gestore sconosciuto: " + action);
}

std::string reply_columns(bool geometry, std::string_view definition) {
  std::string out = geometry ? "geom:6" : "";
  for (const std::string& raw : velmo::split(definition, ",")) {
    std::string entry = velmo::trim(raw);
    if (entry.empty()) continue;
    const size_t blank = entry.find(' ');
    const std::string name = entry.substr(0, blank);
    const std::string type = velmo::to_lower(velmo::trim(entry.substr(blank + 1)));
    std::string code;
    if (type == "int" || type == "long") code = "2";
    else if (type == "double") code = "5";
    else if (type == "string") code = "3:255";
    else if (size_t open = type.find('('); open != std::string::npos)
      code = "3:" + type.substr(open + 1, type.find(')') - open - 1);
    out += (out.empty() ? "" : ",") + name + ":" + code;
  }
  return out;
}

bool put_strict_service(gis_database& db, const std::string& application, std::string_view name,
                        int32_t kind, std::string_view layout, std::string_view action,
                        bool geometry, std::string_view definition, std::string_view sql,
                        int32_t rights) {
  const std::string handler = std::string(kPrefix) + std::string(layout) +
                              (action.empty() ? "" : ":") + std::string(action);
  std::string why;
  return put_strict_services(db, application,
                             {{std::string(name), kind, handler, reply_columns(geometry, definition),
                               std::string(sql), rights}},
                             why);
}

bool put_entity_services(gis_database& db, const std::string& application) {
  for (const entity_service& e : services())
    if (!put_strict_service(db, application, e.name, e.kind, e.layout, e.action, e.geometry,
                            e.definition, e.sql, e.rights))
      return false;
  return true;
}

bool put_strict_services(gis_database& db, const std::string& application,
                         const std::vector<strict_service>& rows, std::string& why) {
  for (const strict_service& r : rows) {
    service_row s;
    s.application = application;
    s.name = r.name;
    s.title = r.name;
    s.kind = r.kind;
    s.columns = r.columns;
    s.handler = r.handler;
    s.sql = r.sql;
    s.rights = r.rights;
    if (!db.put_service(s)) {
      why = db.error();
      return false;
    }
  }
  return true;
}

}  // namespace gisserver
