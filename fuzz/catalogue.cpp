// The service catalogue at each level, as the client receives it: u8 (low
// bits: level mod 5; bit 7: the bytes are already unpacked), then the zlib
// stream (or the unpacked bytes). Each service's column specification must
// then parse as a schema.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/record_schema.h"
#include "core/zlib_buffer.h"
#include "fuzz/fuzz_input.h"
#include "server/service_catalogue.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  const uint8_t head = in.u8();
  const int32_t level = (head & 0x7F) % 5;
  std::string_view bytes = in.rest();
  std::vector<uint8_t> plain;
  if ((head & 0x80) == 0) {
    if (zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), plain) != 0)
      return 0;
    bytes = std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size());
  }
  service_catalogue c;
  if (!decode_catalogue(bytes, level, nullptr, c)) return 0;
  for (const auto& [name, service] : c.services) {
    [[maybe_unused]] record_schema schema(schema_text(*service, c.field_names));
  }
  return 0;
}
