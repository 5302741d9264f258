#include "gisserver/demo_pages.h"

#include <sqlite3.h>

#include <map>

#include "core/text_utils.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

std::map<std::string, std::string> query_values(const std::string& query) {
  std::map<std::string, std::string> out;
  for (const std::string& item : velmo::split(query, "&")) {
    const size_t eq = item.find('=');
    if (eq != std::string::npos) out[item.substr(0, eq)] = item.substr(eq + 1);
  }
  return out;
}

// The positive id a query names, or 0.
int64_t id_of(const std::string& query, const char* key) {
  const auto values = query_values(query);
  auto it = values.find(key);
  if (it == values.end() || !velmo::is_integer(it->second)) return 0;
  return std::max(0, velmo::string_to_int(it->second));
}

std::string html(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\"><title>" + html(title) +
         "</title></head>\n<body><h1>" + html(title) + "</h1>\n" + body + "</body></html>\n";
}

std::string row(const std::string& name, const std::string& value) {
  return "<tr><th>" + html(name) + "</th><td>" + html(value) + "</td></tr>\n";
}

}  // namespace

bool demo_pages::open(const std::string& database) {
  std::lock_guard<std::mutex> lock(mu_);
  return db_.open(database, false);
}

std::string demo_pages::parcel_page(const std::string& query) {
  const int64_t id = id_of(query, "id_particella");
  std::lock_guard<std::mutex> lock(mu_);
  if (id == 0 || db_.handle() == nullptr) return {};
  statement st(db_.handle(),
               "SELECT p.comune, f.numero, p.particella FROM particelle p JOIN fogli f "
               "USING(id_foglio) WHERE p.id_particella = ?1");
  st.bind(1, id);
  if (st.step() != SQLITE_ROW) return {};
  std::string body = "<table>\n" + row("Comune", st.text(0)) + row("Foglio", st.text(1)) +
                     row("Particella", st.text(2)) + "</table>\n<h2>Poligoni di suolo</h2>\n<ul>\n";
  statement soil(db_.handle(),
                 "SELECT s.prog_poligono, v.descr, s.data_inizio_val FROM suolo s "
                 "LEFT JOIN varieta v ON v.cod_vari = s.cod_varieta WHERE s.id_particella = ?1 "
                 "ORDER BY s.prog_poligono");
  soil.bind(1, id);
  while (soil.step() == SQLITE_ROW) {
    const std::string since = soil.text(2);
    body += "<li>" +
            html(soil.text(0) + ": " + soil.text(1) + ", " +
                 (since.empty() ? std::string("senza data") : "dal " + since)) +
            "</li>\n";
  }
  body += "</ul>\n";
  statement units(db_.handle(), "SELECT count(*) FROM tolmunar WHERE id_particella = ?1");
  units.bind(1, id);
  if (units.step() == SQLITE_ROW) body += "<p>Unit&agrave; arboree: " + units.text(0) + "</p>\n";
  return page("Storia della particella " + std::to_string(id), body);
}

std::string demo_pages::island_page(const std::string& query) {
  const int64_t id = id_of(query, "id_ilo");
  std::lock_guard<std::mutex> lock(mu_);
  if (id == 0 || db_.handle() == nullptr) return {};
  statement st(db_.handle(),
               "SELECT anno, cod_nazionale, titolare, superficie, tipo_isola, lavorata, "
               "tipo_lavorazione FROM isole WHERE id_ilo = ?1");
  st.bind(1, id);
  if (st.step() != SQLITE_ROW) return {};
  const std::string body = "<table>\n" + row("Anno", st.text(0)) +
                           row("Codice nazionale", st.text(1)) + row("Titolare", st.text(2)) +
                           row("Superficie (ha)", st.text(3)) + row("Tipo isola", st.text(4)) +
                           row("Lavorata", st.text(5)) + row("Tipo lavorazione", st.text(6)) +
                           "</table>\n";
  return page("Dati generali dell'isola " + std::to_string(id), body);
}

}  // namespace gisserver
