// Loading the rows of a server reply into a recordset.
//
// Row stream (little-endian; the store has no marker mode, yet every value
// carries its own presence byte):
//   when column 0 has type code 6 (geometry column), each row starts with
//     u8 presence (1: a geometry follows; anything else: none, row dropped)
//     [u32 n, n bytes geometry blob]
//   then, for each further column (from 1 with a geometry column, else 0):
//     u8 presence (0: null, nothing follows), and when present by type code:
//     0 u8 | 1 s16 | 2 s32 | 3 u16 n + n bytes text | 4 nothing | 5 f64 |
//     6 u32 n + n bytes (skipped) | 7 list of texts (skipped) |
//     8 u16 year, u8 month, day, hour, minute, second (stored as the
//       14-digit date-time text) | 9 u32 n + 2n bytes UTF-16LE |
//     10 list of wide texts (skipped) | 11, 12, 14 nothing |
//     13 4 x f64 (skipped) | 15 u32 n + n bytes block | above 15 nothing
//
// Column mapping: source column s goes to record column s - 1 with a
// geometry column, s without one; a mapping text of entries "t=s" or "t:s"
// (record column first) separated by ';', tab, CR or LF replaces that. A
// source column without a target, or whose target is not a column of the
// schema, is walked and not stored. Reading never runs past the payload:
// cut values read as 0 or are not stored, and rows that start after the
// last byte are not loaded. Memory taken up front follows the payload's
// bytes, never the announced row count.
//
// whole_reply_rows walks the same layout by lengths alone, and
// load_packed_rows (core/reply_rows.h) feeds read_bin_store the whole rows
// of each expanded piece.
#include "core/reply_rows.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "core/bin_store.h"
#include "core/coding.h"
#include "core/geometry_blob.h"
#include "core/recordset.h"
#include "core/text_utils.h"
#include "core/typed_value.h"
#include "core/value_types.h"
#include "core/zlib_buffer.h"

namespace velmo {

namespace {

// source column -> record column, from a mapping text.
std::map<int32_t, int32_t> parse_mapping(std::string_view text) {
  std::map<int32_t, int32_t> out;
  for (const auto& entry : split(text, ";\t\r\n")) {
    size_t sep = entry.find_first_of("=:");
    if (sep == std::string::npos) continue;  // one number only: no pair
    int32_t target = string_to_int(std::string_view(entry).substr(0, sep));
    int32_t source = string_to_int(std::string_view(entry).substr(sep + 1));
    out[source] = target;
  }
  return out;
}

std::u16string read_utf16le(const uint8_t* p, uint32_t n) {
  std::u16string out(n, u'\0');
  for (uint32_t i = 0; i < n; ++i) out[i] = char16_t(decode_fixed16(p + 2 * i));
  return out;
}

// Reads one present value of the type code and stores it into column col
// of r (col -1 or r null: read and dropped).
void read_value(bin_store& in, int32_t code, uint8_t flags, record* r, int32_t col) {
  if (!r || col < 0) {
    in.skip_value(code, flags);
    return;
  }
  switch (code) {
    case vt_byte:
      r->set_long_at(col, in.get_byte());
      break;
    case vt_short:
      r->set_long_at(col, int16_t(in.get_short()));
      break;
    case vt_int:
      r->set_long_at(col, in.get_int());
      break;
    case vt_text: {
      uint16_t n = in.get_short();
      if (const uint8_t* p = in.get_bytes(n))
        r->set_text_at(col, std::string_view(reinterpret_cast<const char*>(p), n));
      break;
    }
    case vt_double:
      r->set_double_at(col, in.get_double());
      break;
    case vt_long_text: {
      const uint8_t* p = nullptr;
      uint32_t n = 0;
      in.get_blob(&p, &n);
      break;
    }
    case vt_date:
      r->set_text_at(col, in.get_date());
      break;
    case vt_wide_text: {
      uint32_t n = uint32_t(in.get_int());
      if (uint64_t(n) * 2 <= in.remaining()) {
        if (const uint8_t* p = in.get_bytes(n * 2)) r->set_wtext_at(col, read_utf16le(p, n));
      }
      break;
    }
    case vt_text_list:
    case vt_wide_text_list:
    case vt_box:
      in.skip_value(code, flags);
      break;
    case vt_block: {
      const uint8_t* p = nullptr;
      uint32_t n = 0;
      in.get_blob(&p, &n);
      r->set_bin_at(col, p, p ? n : 0);
      break;
    }
    default:  // 4, 11, 12, 14 and above 15 hold nothing
      break;
  }
}

// Keeps a decoded value when its kind fits the recordset's.
bool fit_kind(geometry_kind want, geometry_kind got, geometry_value& g) {
  if (got == want) return true;
  if (want == geometry_kind::point && got == geometry_kind::multipoint) {
    auto* v = std::get_if<vertex_list>(&g);
    if (v && !v->empty()) {
      geo_point first = v->points.front();
      g = first;
      return true;
    }
  }
  return false;
}

}  // namespace

bool recordset::read_bin_store(bin_store& in, std::string_view mapping,
                               const std::vector<typed_value>& columns, uint32_t rows) {
  const int32_t ncols = int32_t(columns.size());
  // Rows of a reply without columns take no bytes: their count is all the
  // peer says, so it makes no records (else four billion empty ones).
  if (ncols == 0) return true;
  const bool geometry_column = ncols > 0 && columns[0].type == vt_long_text;
  const int32_t first_value = geometry_column ? 1 : 0;

  // Target record column of each source column (-1: not stored).
  std::vector<int32_t> target(size_t(ncols), -1);
  if (mapping.empty()) {
    for (int32_t s = first_value; s < ncols; ++s) target[size_t(s)] = geometry_column ? s - 1 : s;
  } else {
    for (const auto& [s, t] : parse_mapping(mapping))
      if (s >= 0 && s < ncols) target[size_t(s)] = t;
  }
  for (auto& t : target) t = schema_ ? schema_->check_column_index(t) : -1;

  const bool was_modified = modified_;
  // Room for every row up front, but never for more rows than the bytes
  // that arrived could hold (a row takes at least one byte): a cut payload
  // only wastes the spare room.
  const size_t rows_held = std::min<size_t>(rows, in.remaining());
  if (schema_) reserve_strings(rows_held);
  // A reply read a piece at a time grows its arrays geometrically.
  const size_t room = slot_ids_.size() + rows_held;
  if (room > slot_ids_.capacity())
    reserve(slot_ids_.empty() ? room : std::max(room, slot_ids_.capacity() * 3 / 2));
  const int32_t key0 = key_column(0), key1 = key_column(1);

  // Every row takes at least one byte. Once the payload is spent, the rows
  // left could only be dropped (or, without a geometry column, become empty
  // records): stop, so that a row count beyond the payload cannot make
  // millions of empty records.
  bool cut = false;
  for (uint32_t row = 0; row < rows; ++row) {
    if (in.remaining() == 0) {
      cut = true;
      break;
    }
    record* r = nullptr;
    int32_t id = 0;
    if (geometry_column) {
      if (in.remaining() == 0) {
        r = nullptr;  // not even the presence byte: dropped
      } else if (in.get_byte() == 1) {
        const uint8_t* blob = nullptr;
        uint32_t n = 0;
        in.get_blob(&blob, &n);
        geometry_kind got = geometry_kind::none;
        geometry_value g;
        if (blob && geometry_from_blob(blob, n, got, g) && fit_kind(kind_, got, g)) {
          id = insert_geometry(0, std::move(g));
          r = id ? current_record_ : nullptr;
        }
      }
    } else if (kind_ == geometry_kind::none) {
      // Rows without geometry fit only a recordset of kind none; for other
      // kinds they are dropped.
      id = insert_geometry(0, geometry_value{});
      r = id ? current_record_ : nullptr;
    }

    for (int32_t s = first_value; s < ncols; ++s) {
      if (in.remaining() == 0) {
        cut = true;
        continue;
      }
      if (in.get_byte() == 0) continue;  // null
      read_value(in, columns[size_t(s)].type, columns[size_t(s)].flags, r, target[size_t(s)]);
    }

    if (r) {
      if (!index0_.key_field.empty()) add_to_index(0, key0, *r, id);
      if (!index1_.key_field.empty()) add_to_index(1, key1, *r, id);
      notify();
      r->set_modified(false);
    }
  }
  modified_ = was_modified;
  notify();
  return !cut;
}

namespace {

// A reader of lengths: each step is taken only when its bytes are there.
class span_reader {
 public:
  span_reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  size_t at() const { return at_; }
  bool left() const { return at_ < n_; }
  bool take(size_t k) {
    if (n_ - at_ < k) return false;
    at_ += k;
    return true;
  }
  bool byte(uint8_t& v) {
    if (at_ >= n_) return false;
    v = p_[at_++];
    return true;
  }
  bool short16(int16_t& v) {
    if (n_ - at_ < 2) return false;
    v = int16_t(decode_fixed16(p_ + at_));
    at_ += 2;
    return true;
  }
  // A length prefix of `width` bytes, then that many units of `unit` bytes.
  bool counted(size_t width, size_t unit) {
    if (n_ - at_ < width) return false;
    const uint64_t len = width == 2 ? decode_fixed16(p_ + at_) : decode_fixed32(p_ + at_);
    at_ += width;
    return len <= (n_ - at_) / unit && take(size_t(len) * unit);
  }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
};

// One present value of the type, as read_value (or its skip) takes it.
bool value_span(span_reader& r, int32_t code) {
  switch (code) {
    case vt_byte:
      return r.take(1);
    case vt_short:
      return r.take(2);
    case vt_int:
      return r.take(4);
    case vt_text:
      return r.counted(2, 1);
    case vt_double:
      return r.take(8);
    case vt_long_text:
    case vt_block:
      return r.counted(4, 1);
    case vt_date:
      return r.take(7);
    case vt_wide_text:
      return r.counted(4, 2);
    case vt_box:
      return r.take(32);
    case vt_text_list:
    case vt_wide_text_list: {
      // s16 count, then the items (no presence bytes without markers).
      int16_t count = 0;
      if (!r.short16(count)) return false;
      for (int16_t i = 0; i < count; ++i)
        if (!(code == vt_text_list ? r.counted(2, 1) : r.counted(4, 2))) return false;
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

uint32_t whole_reply_rows(const uint8_t* data, size_t n, const std::vector<typed_value>& columns,
                          uint32_t max_rows, size_t& used) {
  used = 0;
  if (columns.empty()) return 0;
  const bool geometry_column = columns[0].type == vt_long_text;
  span_reader r(data, n);
  uint32_t whole = 0;
  while (whole < max_rows && r.left()) {
    bool ok = true;
    if (geometry_column) {
      uint8_t present = 0;
      ok = r.byte(present) && (present != 1 || r.counted(4, 1));
    }
    for (size_t s = geometry_column ? 1 : 0; ok && s < columns.size(); ++s) {
      uint8_t present = 0;
      ok = r.byte(present) && (present == 0 || value_span(r, columns[s].type));
    }
    if (!ok) break;
    ++whole;
    used = r.at();
  }
  return whole;
}

packed_rows_result load_packed_rows(recordset& rs, const uint8_t* packed, size_t n, uint32_t rows,
                                    std::string_view mapping,
                                    const std::vector<typed_value>& columns,
                                    std::vector<uint8_t>& window, size_t piece) {
  const size_t step = std::max<size_t>(piece, 1);
  const int32_t kept = rs.count();
  // Room for the rows up front, as far as the bytes that arrived go: a row
  // takes at least one packed byte in any real reply.
  rs.reserve(size_t(kept) + std::min<size_t>(rows, n));
  zlib_inflater z(packed, n);
  window.clear();
  int state = 0;
  uint32_t left = rows;
  bool whole = true;
  while (left > 0 && state == 0) {
    state = z.read(window, step);
    if (state < 0) break;
    size_t used = 0;
    const uint32_t ready =
        state == 1 ? left : whole_reply_rows(window.data(), window.size(), columns, left, used);
    if (state == 1) used = window.size();
    if (ready == 0) continue;  // a row longer than a piece: expand more
    bin_store in(0);
    in.attach(window.data(), uint32_t(used));
    whole = rs.read_bin_store(in, mapping, columns, ready) && whole;
    left -= ready;
    // The start of the next row moves to the front.
    window.erase(window.begin(), window.begin() + ptrdiff_t(used));
  }
  // The rest of the stream is checked whole, as a reply expanded at once.
  while (state == 0) {
    window.clear();
    state = z.read(window, step);
  }
  window.clear();
  if (state == 1) return whole ? packed_rows_result::loaded : packed_rows_result::cut;
  std::set<int32_t> made;
  for (int32_t slot = kept; slot < rs.count(); ++slot) made.insert(rs.id_of_slot(slot));
  if (!made.empty()) rs.remove(0, &made);
  return packed_rows_result::refused;
}

}  // namespace velmo
