#include "core/record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

#include "core/bin_store.h"
#include "core/coding.h"
#include "core/text_utils.h"
#include "platform/base/numtext.h"

namespace velmo {
namespace {

constexpr uint32_t kMaxImageText = 0xFFFF;

// Truncation toward zero; values outside the 32-bit range saturate and NaN
// gives 0, so a wild double can never make an undefined conversion.
int32_t truncate_to_i32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

int8_t low_byte(int32_t v) { return int8_t(uint8_t(uint32_t(v) & 0xFF)); }

}  // namespace

record::record(record_schema* schema, string_pool* pool) : pool_(pool) {
  if (pool_ == nullptr) {
    extras_ = std::make_unique<extras>();
    extras_->own_pool = std::make_unique<string_pool>();
    pool_ = extras_->own_pool.get();
  }
  if (schema != nullptr) attach_schema(schema);
  modified_ = false;  // a new record is not a change
}

record::~record() { clear(); }

void record::attach_schema(record_schema* schema) {
  clear();
  schema_ = schema;
  if (schema_ != nullptr && schema_->column_count() > 0)
    values_ = std::make_unique<uint8_t[]>(size_t(schema_->row_size()));
}

void record::clear(bool keep_geometry_boxes) {
  if (extras_) extras_->holders.clear();
  values_.reset();
  if (!keep_geometry_boxes) {
    has_bbox_ = false;
    has_label_ = false;
  }
  modified_ = true;
}

void record::set_null_at(int32_t col) {
  uint8_t t = type_of(col);
  if (t == col_virtual || presence(col) == 0) return;
  if (t == col_wstring || t == col_binary) free_holder(col);
  presence(col) = 0;
}

// ---- owned values ----

std::vector<std::unique_ptr<record::holder>>& record::holders() {
  if (!extras_) extras_ = std::make_unique<extras>();
  return extras_->holders;
}

uint32_t record::new_holder() {
  auto& h = holders();
  for (size_t i = 0; i < h.size(); ++i) {
    if (!h[i]) {
      h[i] = std::make_unique<holder>();
      return uint32_t(i);
    }
  }
  h.push_back(std::make_unique<holder>());
  return uint32_t(h.size() - 1);
}

void record::free_holder(int32_t col) {
  uint32_t idx = decode_fixed32(slot(col));
  if (extras_ && idx < extras_->holders.size()) extras_->holders[idx].reset();
}

std::u16string& record::owned_wide(int32_t col) {
  if (presence(col) != 0) {
    if (holder* h = const_cast<holder*>(holder_of(col))) return h->wide;
  }
  uint32_t idx = new_holder();
  encode_fixed32(slot(col), idx);
  return extras_->holders[idx]->wide;
}

std::vector<uint8_t>& record::owned_block(int32_t col) {
  if (presence(col) != 0) {
    if (holder* h = const_cast<holder*>(holder_of(col))) return h->block;
  }
  uint32_t idx = new_holder();
  encode_fixed32(slot(col), idx);
  return extras_->holders[idx]->block;
}

const record::holder* record::holder_of(int32_t col) const {
  uint32_t idx = decode_fixed32(slot(col));
  const auto* h = held();
  return h && idx < h->size() ? (*h)[idx].get() : nullptr;
}

const std::string* record::pool_text(int32_t col) const {
  uint32_t idx = decode_fixed32(slot(col));
  return idx < pool_->size() ? &(*pool_)[idx] : nullptr;
}

void record::store_pool_text(int32_t col, std::string_view text) {
  if (presence(col) != 0) {
    uint32_t idx = decode_fixed32(slot(col));
    if (idx < pool_->size()) {
      std::string& held = (*pool_)[idx];
      // Re-reading a table mostly rewrites a text with one of the same
      // length: overwrite the bytes in place (memmove: the text may be a
      // view of this very entry).
      if (held.size() == text.size()) {
        if (!text.empty()) std::memmove(held.data(), text.data(), text.size());
      } else {
        held.assign(text);
      }
      return;
    }
  }
  pool_->emplace_back(text);
  encode_fixed32(slot(col), uint32_t(pool_->size() - 1));
}

// ---- getters ----

int32_t record::get_long_at(int32_t col) const {
  uint8_t t = type_of(col);
  if (t == col_virtual || presence(col) == 0) return 0;
  switch (t) {
    case col_long:
      return int32_t(decode_fixed32(slot(col)));
    case col_double:
      return truncate_to_i32(decode_double(slot(col)));
    case col_string: {
      const std::string* s = pool_text(col);
      return s ? string_to_int(*s) : 0;
    }
    case col_char:
      return int8_t(*slot(col));
    case col_wstring:
      return string_to_int(to_narrow(get_wtext_at(col)));
    default:
      return 0;
  }
}

double record::get_double_at(int32_t col) const {
  uint8_t t = type_of(col);
  if (t == col_virtual || presence(col) == 0) return 0.0;
  switch (t) {
    case col_long:
      return int32_t(decode_fixed32(slot(col)));
    case col_double:
      return decode_double(slot(col));
    case col_string: {
      const std::string* s = pool_text(col);
      return s ? text_to_double(*s) : 0.0;
    }
    case col_char:
      return int8_t(*slot(col));
    case col_wstring:
      return wtext_to_double(get_wtext_at(col));
    default:
      return 0.0;
  }
}

std::string record::get_text_at(int32_t col) const {
  uint8_t t = type_of(col);
  if (t == col_virtual || presence(col) == 0) return std::string();
  switch (t) {
    case col_long:
      return int_to_string(int32_t(decode_fixed32(slot(col))));
    case col_double:
      return platform::format_double(decode_double(slot(col)));
    case col_string: {
      const std::string* s = pool_text(col);
      return s ? *s : std::string();
    }
    case col_char:
      return int_to_string(int8_t(*slot(col)));
    case col_wstring:
      return to_narrow(get_wtext_at(col));
    default:
      return std::string();
  }
}

std::u16string record::get_wtext_at(int32_t col) const {
  uint8_t t = type_of(col);
  if (t == col_virtual || presence(col) == 0) return std::u16string();
  switch (t) {
    case col_long:
      return int_to_wstring(int32_t(decode_fixed32(slot(col))));
    case col_double:
      return double_to_wtext(decode_double(slot(col)));
    case col_string: {
      const std::string* s = pool_text(col);
      return s ? to_wide(*s) : std::u16string();
    }
    case col_char:
      return int_to_wstring(int8_t(*slot(col)));
    case col_wstring: {
      const holder* h = holder_of(col);
      return h ? h->wide : std::u16string();
    }
    default:
      return std::u16string();
  }
}

std::span<const uint8_t> record::get_bin_at(int32_t col) const {
  if (type_of(col) != col_binary || presence(col) == 0) return {};
  const holder* h = holder_of(col);
  if (h == nullptr) return {};
  return h->block;
}

void record::put_bin_at(int32_t col, bin_store& store) const {
  if (type_of(col) != col_binary || presence(col) == 0) return;
  std::span<const uint8_t> block = get_bin_at(col);
  store.put_blob(block.data(), uint32_t(block.size()));
}

// ---- setters ----

void record::set_long_at(int32_t col, int32_t v) {
  switch (type_of(col)) {
    case col_long:
      encode_fixed32(slot(col), uint32_t(v));
      break;
    case col_double:
      encode_double(slot(col), double(v));
      break;
    case col_string:
      store_pool_text(col, int_to_string(v));
      break;
    case col_char:
      *slot(col) = uint8_t(low_byte(v));
      break;
    case col_wstring:
      owned_wide(col) = int_to_wstring(v);
      break;
    default:
      return;  // binary, reserved and missing columns take no number
  }
  presence(col) = 1;
  modified_ = true;
}

void record::set_double_at(int32_t col, double v) {
  switch (type_of(col)) {
    case col_long:
      encode_fixed32(slot(col), uint32_t(truncate_to_i32(v)));
      break;
    case col_double:
      encode_double(slot(col), v);
      break;
    case col_string:
      store_pool_text(col, platform::format_double(v));
      break;
    case col_char:
      *slot(col) = uint8_t(low_byte(truncate_to_i32(v)));
      break;
    case col_wstring:
      owned_wide(col) = double_to_wtext(v);
      break;
    default:
      return;
  }
  presence(col) = 1;
  modified_ = true;
}

void record::set_text_at(int32_t col, const char* text) {
  set_text_at(col, text ? std::string_view(text) : std::string_view());
}

void record::set_text_at(int32_t col, std::string_view text) {
  uint8_t t = type_of(col);
  if (t == col_virtual) return;
  if (text.empty()) {
    set_null_at(col);
    modified_ = true;
    return;
  }
  switch (t) {
    case col_long:
      encode_fixed32(slot(col), uint32_t(string_to_int(text)));
      break;
    case col_double:
      encode_double(slot(col), text_to_double(text));
      break;
    case col_string:
      store_pool_text(col, text);
      break;
    case col_char:
      *slot(col) = uint8_t(low_byte(string_to_int(text)));
      break;
    case col_wstring:
      owned_wide(col) = to_wide(text);
      break;
    default:
      return;
  }
  presence(col) = 1;
  modified_ = true;
}

void record::set_wtext_at(int32_t col, const char16_t* text) {
  set_wtext_at(col, text ? std::u16string_view(text) : std::u16string_view());
}

void record::set_wtext_at(int32_t col, std::u16string_view text) {
  // Only a wide column keeps the UTF-16 text as given; every other column
  // reads the narrow form, as set_text_at does.
  if (type_of(col) != col_wstring || text.empty()) {
    set_text_at(col, to_narrow(text));
    return;
  }
  owned_wide(col).assign(text);
  presence(col) = 1;
  modified_ = true;
}

void record::set_bin_at(int32_t col, const void* bytes, uint32_t length) {
  if (type_of(col) != col_binary) return;
  std::vector<uint8_t>& block = owned_block(col);
  const auto* p = static_cast<const uint8_t*>(bytes);
  if (p != nullptr && length != 0)
    block.assign(p, p + length);
  else
    block.clear();
  presence(col) = 1;
  modified_ = true;
}

// ---- boxes ----

void record::set_bbox(const double* box) {
  has_bbox_ = box != nullptr;
  if (box) std::copy(box, box + 4, bbox_.begin());
}

void record::set_label_point(const double* point) {
  has_label_ = point != nullptr;
  if (point) std::copy(point, point + 2, label_.begin());
}

// ---- copies ----

void record::copy_value(const record& source, int32_t from, int32_t to) {
  switch (source.schema_->column_type(from)) {
    case col_long:
    case col_char:
      set_long_at(to, source.get_long_at(from));
      break;
    case col_double:
      set_double_at(to, source.get_double_at(from));
      break;
    case col_string:
      set_text_at(to, source.get_text_at(from));
      break;
    case col_wstring:
      set_wtext_at(to, source.get_wtext_at(from));
      break;
    case col_binary: {
      std::span<const uint8_t> block = source.get_bin_at(from);
      set_bin_at(to, block.data(), uint32_t(block.size()));
      break;
    }
    default:
      break;
  }
}

void record::assign(const record& source) {
  if (&source == this) return;
  clear(true);
  schema_ = source.schema_;
  if (schema_ != nullptr && schema_->column_count() > 0)
    values_ = std::make_unique<uint8_t[]>(size_t(schema_->row_size()));
  if (schema_ != nullptr) {
    for (int32_t c = 0; c < schema_->column_count(); ++c)
      if (!source.is_null_at(c)) copy_value(source, c, c);
  }
  modified_ = true;
}

void record::copy_matching(const record& source) {
  if (schema_ == nullptr || source.schema_ == nullptr) return;
  const record_schema& from = *source.schema_;
  for (int32_t c = 0; c < from.column_count(); ++c) {
    if (source.is_null_at(c)) continue;
    int32_t to = schema_->column_index(to_upper(from.column_name(c)));
    if (to < 0) continue;
    uint8_t st = from.column_type(c);
    uint8_t dt = schema_->column_type(to);
    bool same = st == dt && from.column_width(c) <= schema_->column_width(to);
    bool widen = dt == col_double && (st == col_long || st == col_char);
    if (same || widen) copy_value(source, c, to);
  }
}

// ---- record image ----

void record::encode_payload(bin_store& out) const {
  if (out.marker_mode()) *out.reserve(1) = 1;
  const uint32_t length_at = out.size();
  std::memset(out.reserve(4), 0, 4);
  const uint32_t start = out.size();
  const int32_t columns = values_ ? schema_->column_count() : 0;
  if (!values_ && schema_ != nullptr) {
    // No value buffer: every column absent.
    uint32_t n = uint32_t(schema_->column_count());
    if (n != 0) std::memset(out.reserve(n), 0, n);
  }
  const column_slot* slots = columns ? schema_->slots().data() : nullptr;
  const uint8_t* values = values_.get();
  for (int32_t c = 0; c < columns; ++c) {
    const column_slot& cs = slots[c];
    if (cs.presence < 0 || values[cs.presence] == 0) {
      *out.reserve(1) = 0;
      continue;
    }
    const uint8_t* v = values + cs.value;
    switch (cs.type) {
      case col_long: {
        uint8_t* p = out.reserve(5);
        p[0] = 1;
        std::memcpy(p + 1, v, 4);
        break;
      }
      case col_double: {
        uint8_t* p = out.reserve(9);
        p[0] = 1;
        std::memcpy(p + 1, v, 8);
        break;
      }
      case col_char: {
        uint8_t* p = out.reserve(2);
        p[0] = 1;
        p[1] = *v;
        break;
      }
      case col_string: {
        // The slot already in hand holds the pool index.
        const uint32_t idx = decode_fixed32(v);
        const std::string* s = idx < pool_->size() ? &(*pool_)[idx] : nullptr;
        uint32_t len = uint32_t(std::min<size_t>(s ? s->size() : 0, kMaxImageText));
        uint8_t* p = out.reserve(3 + len);
        p[0] = 1;
        encode_fixed16(p + 1, uint16_t(len));
        if (len != 0) std::memcpy(p + 3, s->data(), len);
        break;
      }
      case col_wstring: {
        const holder* h = holder_of(c);
        std::u16string_view w = h ? std::u16string_view(h->wide) : std::u16string_view();
        if (w.size() > (std::numeric_limits<uint32_t>::max() - 5) / 2) throw std::bad_alloc();
        uint32_t count = uint32_t(w.size());
        uint8_t* p = out.reserve(5 + 2 * count);
        p[0] = 1;
        encode_fixed32(p + 1, count);
        p += 5;
        for (char16_t u : w) {
          encode_fixed16(p, u);
          p += 2;
        }
        break;
      }
      case col_binary: {
        const holder* h = holder_of(c);
        uint32_t len = h ? uint32_t(h->block.size()) : 0;
        uint8_t* p = out.reserve(5 + len);
        p[0] = 1;
        encode_fixed32(p + 1, len);
        if (len != 0) std::memcpy(p + 5, h->block.data(), len);
        break;
      }
      default:  // reserved types: the presence byte alone
        *out.reserve(1) = 1;
        break;
    }
  }
  out.patch_u32(length_at, out.size() - start);
}

void record::write_binary(bin_store& out) const { encode_payload(out); }

void record::write_binary(std::ostream& out) const {
  bin_store image(0);
  encode_payload(image);
  out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
}

void record::read_payload(const uint8_t* payload, uint32_t length) {
  if (!values_) return;  // no value buffer: nothing can be set
  const column_slot* slots = schema_->slots().data();
  const int32_t columns = schema_->column_count();
  // The payload is walked in place; `at` never passes `length`.
  uint32_t at = 0;
  auto fits = [&](uint64_t n) { return length - at >= n; };
  for (int32_t c = 0; c < columns; ++c) {
    const column_slot& cs = slots[c];
    if (at == length || payload[at++] == 0) {
      set_null_at(c);
      continue;
    }
    switch (cs.type) {
      case col_long: {
        int32_t v = 0;  // 0 when cut, as the long setter stores it
        if (fits(4)) {
          v = int32_t(decode_fixed32(payload + at));
          at += 4;
        }
        store_own(cs, v);
        break;
      }
      case col_char: {
        uint8_t v = 0;
        if (fits(1)) v = payload[at++];
        store_own(cs, v);
        break;
      }
      case col_double: {
        double v = 0.0;
        if (fits(8)) {
          v = decode_double(payload + at);
          at += 8;
        }
        store_own(cs, v);
        break;
      }
      case col_string: {
        uint32_t n = 0;
        if (fits(2)) {
          n = decode_fixed16(payload + at);
          at += 2;
        }
        if (n != 0 && fits(n)) {
          store_pool_text(c, std::string_view(reinterpret_cast<const char*>(payload + at), n));
          at += n;
          values_[size_t(cs.presence)] = 1;
        } else {
          set_null_at(c);  // empty or cut: absent
        }
        modified_ = true;
        break;
      }
      case col_wstring: {
        uint32_t n = 0;
        if (fits(4)) {
          n = decode_fixed32(payload + at);
          at += 4;
        }
        if (!fits(2 * uint64_t(n))) {
          set_null_at(c);
          modified_ = true;
          break;
        }
        std::u16string w(n, u'\0');
        for (uint32_t i = 0; i < n; ++i)
          w[i] = char16_t(decode_fixed16(payload + at + 2 * i));
        at += 2 * n;
        set_wtext_at(c, w);
        break;
      }
      case col_binary: {
        uint32_t n = 0;
        if (fits(4)) {
          n = decode_fixed32(payload + at);
          at += 4;
        }
        if (fits(n)) {
          set_bin_at(c, payload + at, n);
          at += n;
        } else {
          set_null_at(c);
        }
        break;
      }
      default:
        break;
    }
  }
}

bool record::read_binary(bin_store& in) {
  uint32_t n = 0;
  const uint8_t* len = in.get_bytes(4);
  if (len != nullptr) n = decode_fixed32(len);
  uint32_t available = std::min(n, in.remaining());
  const uint8_t* payload = in.get_bytes(available);
  read_payload(payload, available);
  return len != nullptr && available == n;
}

bool record::read_binary(std::istream& in) {
  uint8_t len[4];
  in.read(reinterpret_cast<char*>(len), 4);
  uint32_t n = in.gcount() == 4 ? decode_fixed32(len) : 0;
  bool whole = in.gcount() == 4;
  // Grow with what actually arrives, never by the announced length alone.
  std::vector<uint8_t> payload;
  constexpr uint32_t kChunk = 65536;
  while (payload.size() < n && in) {
    size_t want = std::min<size_t>(kChunk, n - payload.size());
    size_t at = payload.size();
    payload.resize(at + want);
    in.read(reinterpret_cast<char*>(payload.data() + at), std::streamsize(want));
    payload.resize(at + size_t(in.gcount()));
  }
  if (payload.size() < n) whole = false;
  read_payload(payload.data(), uint32_t(payload.size()));
  return whole;
}

}  // namespace velmo
