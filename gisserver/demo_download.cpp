#include "gisserver/demo_download.h"

#include <sqlite3.h>

#include <cmath>
#include <variant>

#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "gisserver/campo_schemas.h"
#include "gisserver/download_services.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

struct holder {
  int64_t id;
  const char* tax_code;
  const char* surname;
  const char* name;
};
constexpr holder kHolders[] = {
    {7101, "RSSMRA60A01F839X", "Rossi", "Mario"},
    {7102, "VRDNNA72B41L219K", "Verdi", "Anna"},
    {7103, "BNCLCU65C12H501T", "Bianchi", "Luca"},
    {7104, "FRRGPP58D20D969R", "Ferrari", "Giuseppe"},
    {7105, "CLMSFO80E55A662M", "Colombo", "Sofia"},
    {7106, "RCCPLA75H10G273W", "Ricci", "Paolo"},
};

constexpr const char* kConditionDecodes = "DETAIL Condiz. 2025";
const char* const kConditions[][2] = {{"CG01", "Terreno mantenuto in buone condizioni"},
                                      {"CG02", "Terreno incolto"},
                                      {"CG03", "Terrazzamenti da ripristinare"}};

constexpr int64_t kDeclaredSheet = 1;

bool run(statement& st, gis_database& db, std::string& why) {
  if (st.step() == SQLITE_DONE) return true;
  why = sqlite3_errmsg(db.handle());
  return false;
}

// The declarations and crops of the work list's parcels on the declared
// sheet, in parcel order.
bool put_declarations(gis_database& db, std::string& why) {
  const int64_t list = std::stoll(kDemoWorkList);
  statement parcels(db.handle(),
                    "SELECT l.id_particella, p.geom FROM lavorazione_particelle l JOIN particelle "
                    "p USING(id_particella) WHERE l.id_lav = ?1 AND p.id_foglio = ?2 ORDER BY "
                    "l.id_particella");
  parcels.bind(1, list).bind(2, kDeclaredSheet);
  size_t turn = 0;
  while (parcels.step() == SQLITE_ROW) {
    const int64_t id = parcels.integer(0);
    const void* blob = sqlite3_column_blob(parcels.get(), 1);
    velmo::geometry_kind kind = velmo::geometry_kind::none;
    velmo::geometry_value shape;
    double area = 0;
    if (blob &&
        velmo::geometry_from_blob(static_cast<const uint8_t*>(blob),
                                  size_t(sqlite3_column_bytes(parcels.get(), 1)), kind, shape))
      if (const auto* p = std::get_if<velmo::polygon>(&shape)) area = velmo::polygon_area(*p);
    // The first parcel has two holders.
    const size_t holders = turn == 0 ? 2 : 1;
    for (size_t k = 0; k < holders; ++k) {
      statement d(db.handle(), "INSERT INTO tvlt_dich_particelle VALUES(?1, ?2, ?3, ?4)");
      d.bind(1, list).bind(2, id).bind(3, kHolders[(turn + k) % std::size(kHolders)].id);
      d.bind(4, "DP" + std::to_string(100000 + id));
      if (!run(d, db, why)) return false;
    }
    statement c(db.handle(), "INSERT INTO tvlt_dich_colture VALUES(?1, ?2, ?3, ?4)");
    c.bind(1, list).bind(2, id).bind(3, std::string(id % 3 ? "OL01" : "SE01"));
    c.bind(4, int64_t(std::floor(area)));
    if (!run(c, db, why)) return false;
    ++turn;
  }
  if (turn == 0) why = "the demo work list has no parcels on sheet 1";
  return turn > 0;
}

}  // namespace

bool build_demo_download(gis_database& db, const std::string& application, std::string& why) {
  if (!put_download_services(db, application)) {
    why = db.error();
    return false;
  }
  for (const holder& h : kHolders) {
    statement st(db.handle(), "INSERT INTO tvlt_soggetti VALUES(?1, ?2, ?3, ?4)");
    st.bind(1, h.id).bind(2, std::string(h.tax_code)).bind(3, std::string(h.surname));
    st.bind(4, std::string(h.name));
    if (!run(st, db, why)) return false;
  }
  for (const auto& [code, name] : kDemoUsages) {
    statement st(db.handle(), "INSERT INTO tvlt_utilizzi VALUES(?1, ?2)");
    st.bind(1, int64_t(code)).bind(2, std::string(name));
    if (!run(st, db, why)) return false;
  }
  int64_t order = 0;
  for (const auto& [code, name] : kDemoUnitTypes) {
    statement st(db.handle(), "INSERT INTO tvlt_tipi_unar VALUES(?1, ?2, ?3)");
    st.bind(1, ++order).bind(2, std::string(code)).bind(3, std::string(name));
    if (!run(st, db, why)) return false;
  }
  for (const auto& [code, text] : kConditions) {
    statement st(db.handle(), "INSERT INTO decodifiche VALUES(?1, ?2, ?3)");
    st.bind(1, std::string(kConditionDecodes)).bind(2, std::string(code));
    st.bind(3, std::string(text));
    if (!run(st, db, why)) return false;
  }
  return put_declarations(db, why);
}

std::string demo_download_catalogue() {
  auto command = [](const char* name, const char* description, const char* fid,
                    std::initializer_list<const char*> steps) {
    std::string text = std::string("<command>\n  <name>") + name + "</name>\n  <description>" +
                       description + "</description>\n  <function>" + name +
                       "</function>\n  <fid>" + fid +
                       "</fid>\n  <group>Scarico</group>\n  <client>tvlt_scarica</client>\n";
    for (const char* s : steps)
      text += std::string("  <step>\n    <name>") + s + "</name>\n  </step>\n";
    return text +
           "  <req>\n    <type>path</type>\n    <description>Cartella di scarico</description>\n"
           "  </req>\n</command>\n";
  };
  return "<group>\n  <name>Scarico</name>\n  <description>Scarico</description>\n</group>\n"
         "<client>\n  <name>tvlt_scarica</name>\n  <description>Scarico dei dati per il "
         "campo</description>\n  <file>tvlt_scarica.dll</file>\n</client>\n" +
         command("scarica_particelle", "Scarico di un elenco di lavorazione", "1",
                 {"chiedi_anno", "chiedi_prov_rif", "chiedi_cod_nazionale", "scarica_tutto",
                  "operazione_terminata"}) +
         command("scarica_cent_isole", "Scarico dei centroidi delle isole", "2",
                 {"chiedi_campagna", "chiedi_settore", "chiedi_prov_rif", "scarica_cent_isole",
                  "operazione_terminata"});
}

}  // namespace gisserver
