// The GIS server's reader of the upload plug-in's request "carica_dati"
// (gisserver/upload_services.h): the input is the request's parameter
// block, decoded by its layout and, when it decodes, checked and stored in
// a database in memory, inside a transaction that is rolled back.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "gisserver/database.h"
#include "gisserver/entity_tables.h"
#include "gisserver/strict_params.h"
#include "gisserver/upload_services.h"

using namespace gisserver;

namespace {

gis_database* database() {
  static gis_database* db = [] {
    auto* d = new gis_database;
    std::string why;
    if (!d->open(":memory:", true) || !create_entity_tables(*d) ||
        !d->exec("INSERT INTO utenti_dati VALUES('demo', 7001)") ||
        !put_upload_services(*d, "tvlt", "tolmviewv2", why))
      __builtin_trap();
    return d;
  }();
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  strict_params p;
  std::string why;
  if (!decode_strict(kUploadLayout, in.rest(), p, why)) {
    velmo_fuzz::touch(why);
    return 0;
  }
  gis_database& db = *database();
  db.exec("BEGIN");
  const service_result r = find_upload_action("upload")(db, p, "demo", 3);
  velmo_fuzz::touch(r.payload);
  db.exec("ROLLBACK");
  return 0;
}
