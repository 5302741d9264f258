// Schema specifications and the field expressions over them. Input: the
// column list text, then after the first NUL an expression text, which is
// parsed and evaluated over a record of the schema.
#include <cstdint>
#include <string_view>

#include "core/record.h"
#include "core/record_schema.h"
#include "fuzz/fuzz_input.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t nul = text.find('\0');
  const std::string_view spec = text.substr(0, nul);
  const std::string_view expression = nul == std::string_view::npos ? "" : text.substr(nul + 1);
  record_schema schema(spec);
  for (int32_t c = 0; c < schema.column_count(); ++c) schema.column_index(schema.column_name(c));
  record r(&schema);
  for (int32_t c = 0; c < schema.column_count(); ++c) r.set_text_at(c, "12");
  velmo_fuzz::touch(r.eval_expression(expression));
  velmo_fuzz::touch(r.eval_expression(spec));
  return 0;
}
