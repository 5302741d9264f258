// The small web pages the demo's GIS parameters point at (TV2_TOLMURL,
// TV2_CONVOCAURL), answered by `gisserver serve` itself on GET:
//
//   /tolmcatasto/tolmviewer/storiapart.jsp?id_particella=N
//       the parcel's sheet, number, soil polygons and tree units
//   /tolmconvoca/isole/isola.action?op=datiGenerali&id_ilo=N
//       the island's general data
//
// A page reads the entity tables (entity_tables.h) on a connection of its
// own; an unknown id, a database without those tables or a malformed query
// gives no page (the HTTP front answers 404). Texts are escaped for HTML.
// Thread-safe: one page at a time, under the object's lock.
#pragma once

#include <mutex>
#include <string>

#include "gisserver/database.h"

namespace gisserver {

inline constexpr const char* kParcelPagePath = "/tolmcatasto/tolmviewer/storiapart.jsp";
inline constexpr const char* kIslandPagePath = "/tolmconvoca/isole/isola.action";

class demo_pages {
 public:
  // False when the database cannot be opened.
  bool open(const std::string& database);
  // The pages for a query text "k=v&k=v"; "" for none.
  std::string parcel_page(const std::string& query);
  std::string island_page(const std::string& query);

 private:
  std::mutex mu_;
  gis_database db_;
};

}  // namespace gisserver
