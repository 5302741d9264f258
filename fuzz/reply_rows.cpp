// Reply rows loaded into a recordset, with and without a mapping text, and
// again deflated and loaded a piece at a time (core/reply_rows.h), which
// must make as many records.
// Input: u8 geometry kind of the recordset (mod 5), u8 flags (bit 0: key
// indexes on S; bits 1-7: the piece size, 1 + 37 times their value), u8-
// counted reply column type codes (possibly none; a type byte's bit 7 sets
// the column's flags to 0xFF), u8-counted mapping text (empty: none), u32
// announced rows, then the rows.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/bin_store.h"
#include "core/recordset.h"
#include "core/reply_rows.h"
#include "core/typed_value.h"
#include "core/zlib_buffer.h"
#include "fuzz/fuzz_input.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  const auto kind = geometry_kind(in.u8() % 5);
  const uint8_t flags = in.u8();
  const std::string_view types = in.piece();
  const std::string_view mapping = in.piece();
  const uint32_t rows = in.u32();
  const std::string_view payload = in.rest();
  std::vector<typed_value> columns;
  for (char t : types) {
    typed_value v(int32_t(uint8_t(t) & 0x7F));
    if (uint8_t(t) & 0x80) v.flags = 0xFF;
    columns.push_back(v);
  }
  recordset rs(kind, "fuzz", "S STRING(10),L LONG,D DOUBLE,C CHAR,W WSTRING,B BIN");
  if (flags & 1) {
    rs.set_index_field(0, "S");
    rs.set_index_field(1, "S");
  }
  bin_store store(0);
  store.attach(payload.data(), uint32_t(payload.size()));
  rs.read_bin_store(store, mapping, columns, rows);
  if (store.read_position() > payload.size()) std::abort();

  std::vector<uint8_t> packed;
  if (zlib_deflate_buffer(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), packed,
                          kZlibFastestLevel) != 0)
    return 0;
  recordset pieces(kind, "fuzz", "S STRING(10),L LONG,D DOUBLE,C CHAR,W WSTRING,B BIN");
  std::vector<uint8_t> window;
  load_packed_rows(pieces, packed.data() + 4, packed.size() - 4, rows, mapping, columns, window,
                   1 + 37 * size_t(flags >> 1));
  if (pieces.count() != rs.count()) std::abort();
  return 0;
}
