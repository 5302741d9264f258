// bin_store: the growable byte buffer through which typed values travel
// (service parameters, record images, layer file value blocks, reply rows,
// the request header). It is written at its end and read from a separate
// read position.
//
// Byte format (all multi-byte numbers little-endian). In marker mode almost
// every value is preceded by a presence byte: 1 = the value follows, 0 = null
// and nothing follows. Without marker mode no presence byte is written or
// read and every value counts as present.
//
//   byte / char      [m] 1 byte
//   short            [m] u16
//   int / long       [m] 32-bit
//   double           [m] IEEE 754 binary64
//   raw bytes        [m] n bytes, no length
//   text             [m] u16 n, n bytes (Windows-1252)        null: [0] alone
//   long text        [m] u32 n, n bytes                       (read only)
//   wide text        [m] u32 n, 2n bytes UTF-16LE              null: [0] alone
//   block            [m] u32 n, n bytes                        null: [0] alone
//   date             [m] u16 year, u8 month, day, hour, minute, second
//   box              4 doubles min x, min y, max x, max y      (never a marker)
//   list item mark   [m] byte 1;  list end mark  [m] byte 0
//   request header   "tol", 4 pseudo-random bytes, u32 ELF hash of those 4
//                    (never markers)
//
// Row value type codes (value_type, core/value_types.h) walked by skip_value
// (presence byte only in marker mode): 0 byte, 1 short, 2 int, 3 text,
// 5 double (no presence byte when the field flags have bit 8), 6 long text,
// 7 list of texts (s16 count, then per item a presence byte and a text),
// 8 date, 9 wide text, 10 list of wide texts, 13 box (no presence byte; each
// double only when all its 8 bytes remain), 15 block; 4, 11, 12, 14 and
// codes above 15 hold nothing.
//
// The raster proxy stream (type byte + big-endian payload) is written and
// read by the put_rmi_* / get_rmi_* members; its format is documented in
// core/rmi_stream.cpp.
//
// Readers never fail. A fixed-size value that does not fit before the end
// reads as 0 and leaves the position alone; a length prefix that cannot be
// read counts as 0; a text or block whose bytes do not all remain reads as
// null (prefix consumed, body not). No length taken from the buffer reads or
// allocates past it. Writers with a u16 prefix cut texts at 65535 bytes.
//
// Ownership: the store owns its bytes, except after attach(), where it reads
// the caller's buffer (which must outlive the reads) until a write moves the
// bytes into an owned buffer. Pointers returned by get_bytes/get_blob point
// into the store and stay valid until the next write or reset; texts returned
// by get_string/get_text/get_wstring stay valid until the next getter of the
// same kind, reset or destruction.
//
// Thread-safety: a store belongs to one thread; there are no locks.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace velmo {

// Numbers are copied in host order, which is the wire's little-endian order
// on every platform this builds for.
static_assert(std::endian::native == std::endian::little, "little-endian host expected");

class bin_store {
 public:
  // Marker mode is on only when `markers` is 1.
  explicit bin_store(int markers);
  // A store with marker mode on.
  static bin_store init_marked() { return bin_store(1); }
  // The same, under the name the side programs' parameter stores use.
  static bin_store init_with_markers() { return bin_store(1); }

  bin_store(bin_store&& other) noexcept;
  bin_store& operator=(bin_store&& other) noexcept;
  bin_store(const bin_store&) = delete;
  bin_store& operator=(const bin_store&) = delete;
  ~bin_store() { reset(); }

  // Frees the scratch texts and the owned bytes; size, capacity and read
  // position become 0. Marker mode does not change.
  void reset();
  // reset(), then marker mode off.
  void clear();
  // reset(), then read the caller's buffer without owning it.
  void attach(const void* buffer, uint32_t length);
  void rewind() { read_pos_ = 0; }
  // Ends writing and rewinds for reading.
  void finish() { rewind(); }

  uint32_t size() const { return size_; }
  uint32_t capacity() const { return capacity_; }
  uint32_t read_position() const { return read_pos_; }
  uint32_t remaining() const { return size_ - read_pos_; }
  const uint8_t* data() const { return data_; }
  bool marker_mode() const { return markers_; }
  bool owns_data() const { return owns_; }

  // Grows the buffer (256 bytes first, then doubling, or exactly what is
  // needed when doubling is not enough), counts n bytes as written and
  // returns where they go.
  uint8_t* reserve(uint32_t n) {
    if (capacity_ - size_ < n) grow(n);
    uint8_t* at = data_ + size_;
    size_ += n;
    return at;
  }

  // Overwrites 4 bytes already written at `offset` with a little-endian u32
  // (a length placeholder); nothing when they lie beyond the size.
  void patch_u32(uint32_t offset, uint32_t value) {
    if (offset <= size_ && size_ - offset >= 4 && owns_) std::memcpy(data_ + offset, &value, 4);
  }

  // ---- writers ----
  void put_byte(uint8_t v) { put_fixed(&v, 1); }
  void put_char(char v) { put_fixed(&v, 1); }
  void put_short(uint16_t v) { put_fixed(&v, 2); }
  void put_int(int32_t v) { put_fixed(&v, 4); }
  void put_long(int32_t v) { put_fixed(&v, 4); }
  void put_double(double v) { put_fixed(&v, 8); }
  void put_bytes(const void* p, uint32_t n);
  void put_chars(const char* p, uint32_t n) {
    if (n > kMaxShortLength) n = kMaxShortLength;
    uint8_t* out = reserve((markers_ ? 3 : 2) + n);
    if (markers_) *out++ = 1;
    out[0] = uint8_t(n & 0xFF);
    out[1] = uint8_t(n >> 8);
    copy_bytes(out + 2, p, n);
  }
  // A null flag with an empty text writes the null marker (marker mode) or
  // nothing; otherwise marker, u16 length, bytes.
  void put_string(std::string_view text, bool null_flag = false) {
    if (null_flag && text.empty()) {
      put_marker(0);
      return;
    }
    put_chars(text.data(), text.size() > kMaxShortLength ? kMaxShortLength : uint32_t(text.size()));
  }
  void put_wstring(std::u16string_view text, bool null_flag = false);
  // Marker, u16 byte count, the text converted to Windows-1252.
  void put_wstring_mb(std::u16string_view text);
  void put_blob(const void* p, uint32_t n);
  // The whole file as a block; false when it cannot be opened.
  bool put_file(const std::string& path);
  // A compact date (8 digits) or date-time (14 digits) text.
  void put_date(std::string_view compact);
  void put_bbox(double x1, double y1, double x2, double y2);
  // Any rectangle with members x1, y1, x2, y2 (the extent type).
  template <class Rect>
  void put_rect(const Rect& r) { put_bbox(r.x1, r.y1, r.x2, r.y2); }
  void put_marker(uint8_t v) {
    if (markers_) *reserve(1) = v;
  }
  // A null value: the presence byte 0 alone in marker mode, nothing
  // without it.
  void put_null() { put_marker(0); }
  void put_item_mark() { put_byte(1); }
  void put_end_mark() { put_byte(0); }
  void put_request_header();

  // ---- readers ----
  // Marker mode: reads one byte and returns whether it is non-zero (false
  // at the end, reading nothing). Without marker mode: true, reads nothing.
  bool get_present() {
    if (!markers_) return true;
    if (read_pos_ >= size_) return false;
    return data_[read_pos_++] != 0;
  }
  uint8_t get_byte() { uint8_t v = 0; get_fixed(&v, 1); return v; }
  char get_char() { char v = 0; get_fixed(&v, 1); return v; }
  uint16_t get_short() { uint16_t v = 0; get_fixed(&v, 2); return v; }
  int32_t get_int() { int32_t v = 0; get_fixed(&v, 4); return v; }
  int32_t get_long() { return get_int(); }
  double get_double() { double v = 0.0; get_fixed(&v, 8); return v; }
  // The next n bytes inside the store; null when fewer remain.
  const uint8_t* get_bytes(uint32_t n);
  // u16-length text into the narrow scratch; null when its bytes are cut.
  const char* get_string() {
    uint32_t n = 0;
    const uint8_t* p = take_counted(2, 1, &n);
    return p ? to_scratch(p, n) : nullptr;
  }
  // u32-length text into the narrow scratch; null when its bytes are cut.
  const char* get_text();
  // Length (without terminator) of the text last returned by get_string or
  // get_text, so texts holding NUL bytes can be read whole.
  uint32_t text_length() const { return scratch_len_[0] > 0 ? uint32_t(scratch_len_[0] - 1) : 0; }
  // u32-count wide text into the wide scratch; null when cut.
  const char16_t* get_wstring();
  uint32_t wstring_length() const { return scratch_len_[1] > 0 ? uint32_t(scratch_len_[1] - 1) : 0; }
  // u32-length block; *bytes points inside the store (null, 0 when cut).
  void get_blob(const uint8_t** bytes, uint32_t* length);
  // u32-length block written to a new file; false when the block is cut or
  // the file cannot be written (nothing is written for a cut block).
  bool get_file(const std::string& path);
  // u16 year and five bytes as the compact date-time text.
  std::string get_date();
  void skip_value(int32_t type_code, uint8_t field_flags);

  // ---- raster proxy stream (core/rmi_stream.cpp) ----
  void put_rmi_call(std::string_view service, std::string_view method, int32_t arg_count);
  void put_rmi_string(std::string_view text);
  void put_rmi_int(int32_t v);
  void put_rmi_float(float v);
  void put_rmi_long(int64_t v);
  void put_rmi_double(double v);
  void put_rmi_bytes(const void* p, uint32_t n);
  // u32 big-endian length and that many bytes, cut at the first NUL; empty
  // when the bytes do not all remain.
  std::string get_rmi_string();
  // u32 big-endian length and bytes into a new file (empty for length 0);
  // returns the length written, 0 and no file when the bytes do not all
  // remain or the file cannot be written.
  uint32_t get_rmi_bytes_to_file(const std::string& path);
  // u32 big-endian length and bytes appended to `dest` as put_int(length),
  // put_bytes(bytes); returns the length (0, nothing appended, when cut).
  uint32_t copy_rmi_bytes(bin_store& dest);

 private:
  static constexpr uint32_t kMaxShortLength = 0xFFFF;
  // Where an empty body "lies" in a store without bytes, so that a pointer
  // result is null only for a cut value.
  static constexpr uint8_t kNoBytes[1] = {0};

  void grow(uint32_t n);
  // memcpy of distinct ranges, inlined for the short texts that make up most
  // values: 16 to 64 bytes as four overlapping 16-byte moves whose places
  // depend on n without a branch, 8 to 15 as two 8-byte moves.
  static void copy_bytes(void* to, const void* from, uint32_t n) {
    auto* d = static_cast<uint8_t*>(to);
    const auto* s = static_cast<const uint8_t*>(from);
    if (n >= 16 && n <= 64) {
      const uint32_t a = n - 16 < 16 ? n - 16 : 16;  // within [0, n - 16]
      const uint32_t b = n > 32 ? n - 32 : 0;
      std::memcpy(d, s, 16);
      std::memcpy(d + a, s + a, 16);
      std::memcpy(d + b, s + b, 16);
      std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8 && n < 16) {
      std::memcpy(d, s, 8);
      std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n != 0) {
      std::memcpy(d, s, n);
    }
  }
  void put_fixed(const void* v, uint32_t n) {
    if (markers_) {
      uint8_t* p = reserve(n + 1);
      p[0] = 1;
      std::memcpy(p + 1, v, n);
    } else {
      std::memcpy(reserve(n), v, n);
    }
  }
  bool get_fixed(void* out, uint32_t n) {
    if (size_ - read_pos_ < n) return false;
    std::memcpy(out, data_ + read_pos_, n);
    read_pos_ += n;
    return true;
  }
  void put_marked_raw(const void* p, uint32_t n);
  // Reads a u16 or u32 prefix (0 when cut) and, when the body of `unit` *
  // prefix bytes remains, returns its start and advances past it; else null.
  const uint8_t* take_counted(uint32_t prefix_bytes, uint32_t unit, uint32_t* count) {
    uint32_t n = 0;
    if (prefix_bytes == 2) {
      n = get_short();
    } else {
      get_fixed(&n, 4);
    }
    *count = n;
    uint64_t body = uint64_t(n) * unit;
    if (uint64_t(size_ - read_pos_) < body) return nullptr;
    const uint8_t* p = data_ ? data_ + read_pos_ : kNoBytes;
    read_pos_ += uint32_t(body);
    return p;
  }
  // Copies n bytes and a NUL into the narrow scratch.
  const char* to_scratch(const uint8_t* p, uint32_t n) {
    char* out = uint64_t(scratch_cap_[0]) > n ? scratch_n_ : scratch_narrow(n);
    scratch_len_[0] = int32_t(n + 1);
    copy_bytes(out, p, n);
    out[n] = '\0';
    return out;
  }
  void skip_fixed(uint32_t n) {
    if (size_ - read_pos_ >= n) read_pos_ += n;
  }
  void skip_counted(uint32_t prefix_bytes, uint32_t unit) {
    uint32_t count = 0;
    take_counted(prefix_bytes, unit, &count);
  }
  // Writes n bytes to a new (or truncated) file; false on any failure.
  static bool write_file(const std::string& path, const uint8_t* p, uint32_t n);
  char* scratch_narrow(uint32_t length);
  char16_t* scratch_wide(uint32_t length);
  // Big-endian helpers of the raster proxy stream.
  void put_be(uint8_t type, const void* v, uint32_t n);
  uint32_t get_be_length();

  uint32_t read_pos_ = 0;
  uint8_t* data_ = nullptr;
  char* scratch_n_ = nullptr;
  char16_t* scratch_w_ = nullptr;
  int32_t scratch_cap_[2] = {0, 0};
  int32_t scratch_len_[2] = {0, 0};
  bool owns_ = false;
  bool markers_ = false;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

// Thrown by the store filler when a record lacks a requested field or holds
// a value that cannot be written into a bin_store: the field's name and a
// reason code. what() is std::exception's own.
class ex_store_filler : public std::exception {
 public:
  ex_store_filler(std::string field, int32_t code) : field_(std::move(field)), code_(code) {}
  const std::string& field() const { return field_; }
  int32_t code() const { return code_; }

 private:
  std::string field_;
  int32_t code_;
};

}  // namespace velmo
