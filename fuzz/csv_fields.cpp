// The registry program's CSV field lines and field checks. Input: one
// line. A split line joined and split again gives the same number of
// fields; the checks answer without reading past the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "registry/csv_fields.h"
#include "registry/field_checks.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> fields = csv_split(line);
  if (!fields.empty() && csv_split(csv_join(fields)).size() != fields.size()) std::abort();
  velmo_fuzz::touch(check_tax_code(line));
  velmo_fuzz::touch(check_date_text(line) ? "d" : "");
  velmo_fuzz::touch(check_municipality_code(line) ? "m" : "");
  return 0;
}
