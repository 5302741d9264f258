#include "core/bin_store.h"

#include "core/coding.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

#include "core/date_text.h"
#include "core/hashes.h"
#include "core/value_types.h"
#include "platform/base/codepage.h"

namespace velmo {
namespace {


// UTF-16 units as little-endian bytes (the host order).
void store_utf16le(uint8_t* out, std::u16string_view text) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size() * 2);
}

// Paths are used as the file system spells them, as everywhere in the tree.
std::FILE* open_file(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

}  // namespace

bin_store::bin_store(int markers) : markers_(markers == 1) {}

bin_store::bin_store(bin_store&& other) noexcept { *this = std::move(other); }

bin_store& bin_store::operator=(bin_store&& other) noexcept {
  if (this == &other) return *this;
  reset();
  read_pos_ = other.read_pos_;
  data_ = other.data_;
  scratch_n_ = other.scratch_n_;
  scratch_w_ = other.scratch_w_;
  for (int i = 0; i < 2; ++i) {
    scratch_cap_[i] = other.scratch_cap_[i];
    scratch_len_[i] = other.scratch_len_[i];
    other.scratch_cap_[i] = other.scratch_len_[i] = 0;
  }
  owns_ = other.owns_;
  markers_ = other.markers_;
  size_ = other.size_;
  capacity_ = other.capacity_;
  other.data_ = nullptr;
  other.scratch_n_ = nullptr;
  other.scratch_w_ = nullptr;
  other.owns_ = false;
  other.read_pos_ = other.size_ = other.capacity_ = 0;
  return *this;
}

void bin_store::reset() {
  delete[] scratch_n_;
  delete[] scratch_w_;
  scratch_n_ = nullptr;
  scratch_w_ = nullptr;
  scratch_cap_[0] = scratch_cap_[1] = 0;
  scratch_len_[0] = scratch_len_[1] = 0;
  if (owns_) std::free(data_);
  data_ = nullptr;
  owns_ = false;
  read_pos_ = size_ = capacity_ = 0;
}

void bin_store::clear() {
  reset();
  markers_ = false;
}

void bin_store::attach(const void* buffer, uint32_t length) {
  reset();
  // Only read through: the first write copies the bytes into an owned buffer.
  data_ = static_cast<uint8_t*>(const_cast<void*>(buffer));
  size_ = capacity_ = buffer ? length : 0;
}

void bin_store::grow(uint32_t n) {
  if (n > std::numeric_limits<uint32_t>::max() - size_) throw std::bad_alloc();
  uint32_t needed = size_ + n;
  uint32_t capacity = capacity_;
  if (needed > capacity) {
    if (capacity == 0)
      capacity = 256;
    else
      capacity = capacity > std::numeric_limits<uint32_t>::max() / 2
                     ? std::numeric_limits<uint32_t>::max()
                     : capacity * 2;
    if (needed > capacity) capacity = needed;
  }
  // An owned buffer grows in place where the allocator can (for large
  // buffers a remap instead of a copy); a borrowed one is copied out.
  uint8_t* bytes;
  if (owns_) {
    bytes = static_cast<uint8_t*>(std::realloc(data_, capacity));
    if (bytes == nullptr) throw std::bad_alloc();
  } else {
    bytes = static_cast<uint8_t*>(std::malloc(capacity));
    if (bytes == nullptr) throw std::bad_alloc();
    if (data_ != nullptr && size_ != 0) std::memcpy(bytes, data_, size_);
  }
  data_ = bytes;
  owns_ = true;
  capacity_ = capacity;
}

void bin_store::put_marked_raw(const void* p, uint32_t n) {
  if (markers_) *reserve(1) = 1;
  uint8_t* out = reserve(n);
  if (n != 0) std::memcpy(out, p, n);
}

void bin_store::put_bytes(const void* p, uint32_t n) { put_marked_raw(p, n); }

void bin_store::put_wstring(std::u16string_view text, bool null_flag) {
  if (null_flag && text.empty()) {
    put_marker(0);
    return;
  }
  if (text.size() > (std::numeric_limits<uint32_t>::max() - 5) / 2) throw std::bad_alloc();
  uint32_t count = uint32_t(text.size());
  uint8_t* out = reserve((markers_ ? 5 : 4) + count * 2);
  if (markers_) *out++ = 1;
  std::memcpy(out, &count, 4);
  store_utf16le(out + 4, text);
}

void bin_store::put_wstring_mb(std::u16string_view text) {
  // The prefix counts the converted bytes: a character outside the code page
  // may convert to fewer bytes than it has units.
  std::string narrow = platform::utf16_to_cp1252(text);
  put_chars(narrow.data(), uint32_t(std::min<size_t>(narrow.size(), kMaxShortLength)));
}

void bin_store::put_blob(const void* p, uint32_t n) {
  if (n > std::numeric_limits<uint32_t>::max() - 5) throw std::bad_alloc();
  uint8_t* out = reserve((markers_ ? 5 : 4) + n);
  if (markers_) *out++ = 1;
  std::memcpy(out, &n, 4);
  if (n != 0) std::memcpy(out + 4, p, n);
}

bool bin_store::put_file(const std::string& path) {
  std::FILE* f = open_file(path, "rb");
  if (f == nullptr) {
    put_marker(0);
    return false;
  }
  uint32_t length_at = 0;
  uint64_t total = 0;
  uint8_t chunk[4096];
  for (;;) {
    size_t got = std::fread(chunk, 1, sizeof chunk, f);
    if (got == 0) break;
    if (total == 0) {
      if (markers_) *reserve(1) = 1;
      length_at = size_;
      std::memset(reserve(4), 0, 4);
    }
    std::memcpy(reserve(uint32_t(got)), chunk, got);
    total += got;
  }
  std::fclose(f);
  if (total == 0) {
    put_marker(0);
  } else {
    patch_u32(length_at, uint32_t(total));
  }
  return true;
}

void bin_store::put_bbox(double x1, double y1, double x2, double y2) {
  double box[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  std::memcpy(reserve(32), box, 32);
}

void bin_store::put_date(std::string_view compact) {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (compact.size() >= 8)
    parse_compact_date_fields(compact, year, month, day, hour, minute, second);
  if (markers_) *reserve(1) = 1;
  uint8_t* out = reserve(7);
  uint16_t y = uint16_t(year);
  std::memcpy(out, &y, 2);
  out[2] = uint8_t(month);
  out[3] = uint8_t(day);
  out[4] = uint8_t(hour);
  out[5] = uint8_t(minute);
  out[6] = uint8_t(second);
}

std::string bin_store::get_date() {
  // Each field sits at a fixed place; one that lies past the end reads as 0
  // (so a cut date never shifts a later byte into an earlier field).
  uint16_t year = 0;
  int32_t fields[5] = {0, 0, 0, 0, 0};
  if (get_fixed(&year, 2)) {
    for (int32_t& f : fields) f = get_byte();
  }
  return format_compact_datetime(year, fields[0], fields[1], fields[2], fields[3], fields[4]);
}

void bin_store::put_request_header() {
  uint8_t* out = reserve(11);
  out[0] = 't';
  out[1] = 'o';
  out[2] = 'l';
  // Not a secret: the server only checks the hash.
  for (int i = 3; i < 7; ++i) out[i] = uint8_t(std::rand() & 0xFF);
  uint32_t hash = elf_hash(out + 3, 4);
  std::memcpy(out + 7, &hash, 4);
}

const uint8_t* bin_store::get_bytes(uint32_t n) {
  if (size_ - read_pos_ < n) return nullptr;
  const uint8_t* p = data_ ? data_ + read_pos_ : kNoBytes;
  read_pos_ += n;
  return p;
}

namespace {

// A scratch buffer of at least length + 1 units; its old text is not kept.
template <class Unit>
Unit* grow_scratch(Unit*& buffer, int32_t& capacity, int32_t& used, uint32_t length) {
  if (uint64_t(capacity) < uint64_t(length) + 1) {
    if (length >= uint32_t(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
    delete[] buffer;
    buffer = nullptr;
    capacity = 0;
    buffer = new Unit[length + 1];
    capacity = int32_t(length + 1);
  }
  used = int32_t(length + 1);
  return buffer;
}

}  // namespace

char* bin_store::scratch_narrow(uint32_t length) {
  return grow_scratch(scratch_n_, scratch_cap_[0], scratch_len_[0], length);
}

char16_t* bin_store::scratch_wide(uint32_t length) {
  return grow_scratch(scratch_w_, scratch_cap_[1], scratch_len_[1], length);
}

const char* bin_store::get_text() {
  uint32_t n = 0;
  const uint8_t* p = take_counted(4, 1, &n);
  return p ? to_scratch(p, n) : nullptr;
}

const char16_t* bin_store::get_wstring() {
  uint32_t n = 0;
  const uint8_t* p = take_counted(4, 2, &n);
  if (p == nullptr) return nullptr;
  char16_t* out = scratch_wide(n);
  for (uint32_t i = 0; i < n; ++i) out[i] = char16_t(decode_fixed16(p + 2 * i));
  out[n] = u'\0';
  return out;
}

void bin_store::get_blob(const uint8_t** bytes, uint32_t* length) {
  uint32_t n = 0;
  const uint8_t* p = take_counted(4, 1, &n);
  *bytes = p;
  *length = p ? n : 0;
}

bool bin_store::get_file(const std::string& path) {
  uint32_t n = 0;
  const uint8_t* p = take_counted(4, 1, &n);
  if (p == nullptr) return false;
  return write_file(path, p, n);
}

bool bin_store::write_file(const std::string& path, const uint8_t* p, uint32_t n) {
  std::FILE* f = open_file(path, "wb");
  if (f == nullptr) return false;
  bool ok = n == 0 || std::fwrite(p, 1, n, f) == n;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

void bin_store::skip_value(int32_t type_code, uint8_t field_flags) {
  switch (type_code) {
    case vt_byte:
      if (get_present()) skip_fixed(1);
      break;
    case vt_short:
      if (get_present()) skip_fixed(2);
      break;
    case vt_int:
      if (get_present()) skip_fixed(4);
      break;
    case vt_text:
      if (get_present()) skip_counted(2, 1);
      break;
    case vt_double:
      if ((field_flags & 8) != 0 || get_present()) skip_fixed(8);
      break;
    case vt_long_text:
      if (get_present()) skip_counted(4, 1);
      break;
    case vt_text_list:
    case vt_wide_text_list:
      if (get_present()) {
        int16_t count = int16_t(get_short());
        for (int16_t i = 0; i < count; ++i) {
          if (!get_present()) continue;
          if (type_code == vt_text_list)
            skip_counted(2, 1);
          else
            skip_counted(4, 2);
        }
      }
      break;
    case vt_date:
      if (get_present()) {
        skip_fixed(2);
        for (int i = 0; i < 5; ++i) skip_fixed(1);
      }
      break;
    case vt_wide_text:
      if (get_present()) skip_counted(4, 2);
      break;
    case vt_box:
      for (int i = 0; i < 4; ++i) skip_fixed(8);
      break;
    case vt_block:
      if (get_present()) skip_counted(4, 1);
      break;
    default:  // 4, 11, 12, 14 and codes above 15 hold nothing
      break;
  }
}

}  // namespace velmo
