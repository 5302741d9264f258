// The archive service's requests as gisserver reads them: the first byte
// picks the call (odd: fetch, kind 10; even: store, kind 9), the rest is the
// request as it arrived after expansion. Stores go into an in-memory
// database, so later fetches of the same run may find them.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "gisserver/database.h"
#include "gisserver/map_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static gisserver::gis_database db;
  static const bool opened = db.open(":memory:", true);
  if (!opened) return 0;
  static const gisserver::map_handler handler = gisserver::find_map_handler("archive");
  gisserver::service_row service;
  service.name = "storage:fotocampo";
  velmo_fuzz::fuzz_input in(data, size);
  const int32_t kind = (in.u8() & 1) ? 10 : 9;
  const std::string_view params = in.rest();
  static const gisserver::service_settings settings;
  static const std::string user = "fuzz";
  gisserver::service_result r = handler(db, service, kind, params, {user, ~0, settings});
  velmo_fuzz::touch(r.payload.data(), r.payload.size());
  return 0;
}
