#include "gisserver/worklist_services.h"

#include <string>
#include <vector>

#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

constexpr uint32_t kBadParameters = 22;
constexpr uint32_t kSqlFailed = 5;

const char* const kTables = R"sql(
CREATE TABLE province(id_prov INTEGER PRIMARY KEY, istatp TEXT NOT NULL, deno_prov TEXT NOT NULL,
  sigla TEXT NOT NULL UNIQUE);
CREATE TABLE comuni_provincia(id_comune INTEGER PRIMARY KEY, id_prov INTEGER NOT NULL);
CREATE TABLE elenco_isole(id_lav INTEGER NOT NULL, id_ilo INTEGER NOT NULL,
  settore INTEGER NOT NULL, PRIMARY KEY(id_lav, id_ilo));
CREATE TABLE lavorate_prima(id_lav INTEGER NOT NULL, id_particella INTEGER NOT NULL,
  quando TEXT NOT NULL, utente TEXT NOT NULL, PRIMARY KEY(id_lav, id_particella));
CREATE TABLE note_plav(id INTEGER PRIMARY KEY, id_lav INTEGER NOT NULL,
  id_particella INTEGER NOT NULL, nota TEXT NOT NULL, utente TEXT NOT NULL);
)sql";

// Province 8 has the catalogue's second municipality, which has no islands.
const char* const kDemoRows = R"sql(
INSERT INTO province VALUES(7, '007', 'Valle dell''Olivo', 'VL'), (8, '008', 'Monti Falchi', 'MF');
INSERT INTO comuni_provincia VALUES(1, 7), (2, 8);
INSERT INTO elenco_isole SELECT w.id_lav, i.id_ilo,
  (SELECT min(j.id_lavoro) FROM lavori j WHERE j.anno = i.anno) + i.id_ilo / 2 % 2
  FROM isole i JOIN lavorazioni w ON w.anno = i.anno;
INSERT INTO segnalazioni(id_foglio, nota, firma, utente)
  VALUES(2, 'Confini da verificare', 'Verdi Anna', 'verdi');
INSERT INTO lavorate_prima
  SELECT id_lav, id_particella,
    CASE WHEN id_particella % 3 = 0 THEN '20250310' ELSE '20250415093000' END, 'demo'
  FROM lavorazione_particelle WHERE lav = 'S' AND id_lav IN (11, 13);
)sql";

// The island filters every level shares (island alias i): year ?1, sector
// ?2 = ?3, status ?4 = ?5, kind ?7 = ?8.
#define VELMO_ISLAND_FILTER                                                    \
  " i.anno = ?1 AND ?3 = ?2 AND (?4 IS NULL OR i.lavorata = ?4) AND ?5 IS ?4 " \
  "AND (?7 IS NULL OR i.tipo_lavorazione = ?7) AND ?8 IS ?7 "
// The island is in the user's work list `list` (in that sector unless 0).
std::string in_work_list(const char* list) {
  return std::string(
             " AND EXISTS (SELECT 1 FROM elenco_isole e JOIN lavorazioni w USING(id_lav) "
             "WHERE e.id_ilo = i.id_ilo AND e.id_lav = ") +
         list + " AND w.utente = :user AND (?2 = 0 OR e.settore = ?2)) ";
}
// The island is in the tray of the user named by `name`. SQLite numbers a
// named parameter after the highest ?N before it, so every clause names its
// ?N before :user.
std::string in_tray(bool tray, const char* name) {
  return tray ? std::string(" AND ") + name + " = :user AND i.vassoio = :user " : "";
}

std::string provinces_sql(bool tray) {
  return "SELECT p.id_prov, p.istatp, p.deno_prov, (SELECT count(*) FROM isole i WHERE "
         "i.provincia = p.sigla AND" VELMO_ISLAND_FILTER +
         in_tray(tray, "?9") + in_work_list("?6") + ") FROM province p ORDER BY p.id_prov";
}

std::string municipalities_sql(bool tray) {
  return "SELECT s.id_sezione, c.cod_comune, s.sezione, c.nome, (SELECT count(*) FROM isole i "
         "JOIN cata_fogli f ON f.id_foglio = i.id_foglio WHERE f.id_comune = s.id_comune AND "
         "f.sezione = s.sezione AND" VELMO_ISLAND_FILTER +
         in_tray(tray, "?10") + in_work_list("?9") +
         ") FROM cata_sezioni s JOIN cata_comuni c USING(id_comune) JOIN comuni_provincia cp "
         "USING(id_comune) WHERE cp.id_prov = ?6 ORDER BY c.cod_comune, s.sezione";
}

// Parcels count by their box centre inside a matching island's box.
std::string sheets_sql(bool tray) {
  return "SELECT f.id_comune, f.id_foglio, f.foglio, (SELECT count(*) FROM particelle p WHERE "
         "p.id_foglio = f.id_foglio AND EXISTS (SELECT 1 FROM isole i WHERE i.id_foglio = "
         "p.id_foglio AND (p.minx + p.maxx) / 2 BETWEEN i.minx AND i.maxx AND (p.miny + p.maxy) "
         "/ 2 BETWEEN i.miny AND i.maxy AND" VELMO_ISLAND_FILTER
         "AND (?2 = 0 OR EXISTS (SELECT 1 FROM elenco_isole e WHERE e.id_ilo = i.id_ilo AND "
         "e.settore = ?2))" +
         in_tray(tray, "?9") +
         ")), EXISTS (SELECT 1 FROM segnalazioni b WHERE b.id_foglio = f.id_foglio) "
         "FROM cata_fogli f JOIN cata_sezioni s ON s.id_comune = f.id_comune AND s.sezione = "
         "f.sezione WHERE s.id_sezione = ?6 ORDER BY f.foglio";
}

// The work list's parcels: ?1 also worked (1 or null), ?2 fiscal code or
// null, ?3 1 for no code, ?4 work list, ?5 the tray's user or null.
const char* const kParcelsSql =
    "SELECT printf('%03d%03d', pr.id_prov, c.id_comune), c.cod_comune, "
    "printf('IT%05d', c.id_comune), f.numero, p.particella, NULL, "
    "coalesce((SELECT pl.quando FROM particelle_lavorate pl WHERE pl.id_lav = l.id_lav AND "
    "pl.id_particella = l.id_particella ORDER BY pl.id DESC LIMIT 1), b.quando), "
    "coalesce((SELECT pl.utente FROM particelle_lavorate pl WHERE pl.id_lav = l.id_lav AND "
    "pl.id_particella = l.id_particella ORDER BY pl.id DESC LIMIT 1), b.utente), p.id_particella "
    "FROM lavorazione_particelle l JOIN lavorazioni w ON w.id_lav = l.id_lav "
    "JOIN particelle p ON p.id_particella = l.id_particella JOIN fogli f ON f.id_foglio = "
    "p.id_foglio JOIN cata_comuni c ON c.id_comune = f.id_comune JOIN comuni_provincia cp ON "
    "cp.id_comune = c.id_comune JOIN province pr ON pr.id_prov = cp.id_prov LEFT JOIN "
    "lavorate_prima b ON b.id_lav = l.id_lav AND b.id_particella = l.id_particella "
    "WHERE (?5 IS NULL OR (?5 = :user AND EXISTS (SELECT 1 FROM isole i WHERE i.id_foglio = "
    "p.id_foglio AND i.vassoio = :user AND "
    "(p.minx + p.maxx) / 2 BETWEEN i.minx AND i.maxx AND (p.miny + p.maxy) / 2 BETWEEN i.miny "
    "AND i.maxy))) AND l.id_lav = ?4 AND w.utente = :user AND (?1 = 1 OR l.lav = 'N') AND "
    "((?3 = 1 AND ?2 IS NULL) OR (?3 = 0 AND c.cod_comune = ?2)) ORDER BY p.id_particella";

service_result empty_tray(gis_database& db, const strict_params& p, const std::string& user,
                          int32_t) {
  if (p.values.size() != 1 || p.values[0].text != user)
    return {2, status_block(kBadParameters, "Utente diverso da quello collegato")};
  statement st(db.handle(), "UPDATE isole SET vassoio = NULL WHERE vassoio = ?1");
  st.bind(1, user);
  if (st.step() != SQLITE_DONE) return {2, status_block(kSqlFailed, db.error())};
  return pack_rows(velmo::bin_store(0), 0);
}

}  // namespace

// A note on a parcel of the server, in one of the session user's work lists.
service_result assign_note(gis_database& db, const strict_params& p, const std::string& user,
                           int32_t) {
  if (p.values.size() != 3) return {2, status_block(kBadParameters, "Parametri errati")};
  const int64_t parcel = p.values[1].integer, list = p.values[2].integer;
  statement known(db.handle(),
                  "SELECT (SELECT count(*) FROM lavorazioni WHERE id_lav = ?1 AND utente = ?2), "
                  "(SELECT count(*) FROM particelle WHERE id_particella = ?3)");
  known.bind(1, list).bind(2, user).bind(3, parcel);
  if (known.step() != SQLITE_ROW) return {2, status_block(kSqlFailed, db.error())};
  if (known.integer(0) == 0)
    return {2, status_block(kBadParameters, "Elenco di lavorazione di un altro utente")};
  if (known.integer(1) == 0) return {2, status_block(kBadParameters, "Particella sconosciuta")};
  statement st(db.handle(),
               "INSERT INTO note_plav(id_lav, id_particella, nota, utente) VALUES(?1, ?2, ?3, ?4)");
  st.bind(1, list).bind(2, parcel).bind(3, p.values[0].text).bind(4, user);
  if (st.step() != SQLITE_DONE) return {2, status_block(kSqlFailed, db.error())};
  return pack_rows(velmo::bin_store(0), 0);
}

worklist_action find_worklist_action(std::string_view name) {
  if (name == "empty_tray") return &empty_tray;
  if (name == "assign_note") return &assign_note;
  return nullptr;
}

bool put_worklist_demo(gis_database& db, const std::string& application, std::string& why) {
  if (!db.exec(kTables) || !db.exec(kDemoRows)) {
    why = db.error();
    return false;
  }
  const char* const kProvinces = "ID_PROV int,ISTATP string,DENO_PROV string,QUANTI int";
  const char* const kSections =
      "id_sezione int,ISTATC string,SEZIONE string,nome string,QUANTI int";
  const char* const kSheets = "id_comune int,id_foglio int,foglio int,QUANTI int,bo int";
  const char* const kParcels =
      "istat string,codi_fisc_luna string,cod_nazionale string,foglio int,particella string,"
      "sub string,data_lav string,utente string,id_particella int";
  struct row {
    const char* name;
    int32_t kind;
    const char* layout;
    const char* definition;
    std::string sql;
    int32_t rights;
  };
  const std::vector<row> rows = {
      {"tolmplav_provincie_iso_tl", 1, "iiiTTiTT", kProvinces, provinces_sql(false), kRightRead},
      {"tolmplav_provincie_vassoio", 1, "iiiTTiTTt", kProvinces, provinces_sql(true), kRightRead},
      {"tolmplav_comuni_iso_tl", 1, "iiiTTiTTi", kSections, municipalities_sql(false), kRightRead},
      {"tolmplav_comuni_vassoio", 1, "iiiTTiTTit", kSections, municipalities_sql(true), kRightRead},
      {"tolmplav_fogli_iso_tl", 1, "iiiTTiTT", kSheets, sheets_sql(false), kRightRead},
      {"tolmplav_fogli_vassoio", 1, "iiiTTiTTt", kSheets, sheets_sql(true), kRightRead},
      {"elenco_di_lav_particella", 1, "sTsiT|nTsiT", kParcels, kParcelsSql, kRightRead},
      {"delete_vassoio_user", 2, "t:empty_tray", "", "", kRightRead | kRightWrite},
      {"assegna_nota_plav", 2, "tii:assign_note", "", "", kRightRead | kRightWrite},
  };
  std::vector<strict_service> services;
  for (const row& r : rows)
    services.push_back({r.name, r.kind, std::string("strict:") + r.layout,
                        reply_columns(false, r.definition), r.sql, r.rights});
  return put_strict_services(db, application, services, why);
}

}  // namespace gisserver
