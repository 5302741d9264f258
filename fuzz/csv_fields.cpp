// The registry program's CSV field lines, field checks and the import's
// line checks and records. Input: one line. A split line joined and split
// again gives the same number of fields; the checks answer without reading
// past the text; every table's check of the line ends with the user, and
// its record holds at least the line's fields.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/bin_store.h"
#include "fuzz/fuzz_input.h"
#include "registry/csv_fields.h"
#include "registry/field_checks.h"
#include "registry/import_records.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> fields = csv_split(line);
  if (!fields.empty() && csv_split(csv_join(fields)).size() != fields.size()) std::abort();
  velmo_fuzz::touch(check_tax_code(line));
  velmo_fuzz::touch(check_date_text(line) ? "d" : "");
  velmo_fuzz::touch(check_municipality_code(line) ? "m" : "");
  for (const char* table :
       {"soggetti", "schede utente", "profili utente", "comuni", "cap", "vie"}) {
    std::vector<std::string> checked = fields;
    velmo_fuzz::touch(check_registry_record(table, checked, "utente"));
    if (checked.size() != fields.size() + 1 || checked.back() != "utente") std::abort();
    bin_store stream(1);
    put_import_record(stream, table, checked);
    if (stream.size() < 2 + 3 * checked.size()) std::abort();
  }
  return 0;
}
