// Record images read into a record of every column type, through the store
// and the stream forms. Input: u8 (bit 0: stream form), then the image
// (u32 length and payload). The image written back from what was read must
// read back to the same image.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/bin_store.h"
#include "core/record.h"
#include "core/record_schema.h"
#include "fuzz/fuzz_input.h"

using namespace velmo;

namespace {

std::string image_of(const record& r) {
  bin_store out(0);
  r.write_binary(out);
  return std::string(reinterpret_cast<const char*>(out.data()), out.size());
}

void read_every_column(const record& r) {
  for (int32_t c = 0; c < r.schema()->column_count(); ++c) {
    r.is_null_at(c);
    r.get_long_at(c);
    r.get_double_at(c);
    velmo_fuzz::touch(r.get_text_at(c));
    velmo_fuzz::touch(r.get_wtext_at(c));
    auto b = r.get_bin_at(c);
    velmo_fuzz::touch(b.data(), b.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static record_schema schema("L LONG,D DOUBLE,S STRING(20),C CHAR,W WSTRING,B BIN,T TEXT");
  velmo_fuzz::fuzz_input in(data, size);
  const bool stream_form = in.u8() & 1;
  const std::string_view image = in.rest();
  record r(&schema);
  if (stream_form) {
    std::istringstream is{std::string(image)};
    r.read_binary(is);
  } else {
    bin_store s(0);
    s.attach(image.data(), uint32_t(image.size()));
    r.read_binary(s);
  }
  read_every_column(r);
  const std::string once = image_of(r);
  record again(&schema);
  bin_store s(0);
  s.attach(once.data(), uint32_t(once.size()));
  if (!again.read_binary(s) || image_of(again) != once) std::abort();
  return 0;
}
