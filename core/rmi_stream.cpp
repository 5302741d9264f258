// The raster proxy value stream: typed values of the raster and archive
// proxy calls, written into and read from a bin_store without markers.
//
// Every value is one type byte and its payload, multi-byte numbers
// big-endian:
//   0    text        u32 n, n bytes (Windows-1252, no terminator)
//   3    int         s32
//   4    float       IEEE 754 binary32
//   5    long        s64
//   6    double      IEEE 754 binary64
//   7    boolean     1 byte, non-zero for true             (replies)
//   51   byte array  u32 n, n bytes
//   100  none        nothing                               (replies)
//   246  error       u32 n, n bytes of message text        (replies)
// A request is text(service), text(method), int(argument count) and that
// many values; a reply is exactly one value, whose type byte the caller reads
// with get_byte.
#include <array>
#include <bit>

#include "core/bin_store.h"
#include "core/coding.h"

namespace velmo {
namespace {

std::array<uint8_t, 4> be4(uint32_t v) {
  std::array<uint8_t, 4> b;
  encode_fixed32_be(b.data(), v);
  return b;
}
std::array<uint8_t, 8> be8(uint64_t v) {
  std::array<uint8_t, 8> b;
  encode_fixed64_be(b.data(), v);
  return b;
}

}  // namespace

void bin_store::put_be(uint8_t type, const void* v, uint32_t n) {
  uint8_t* out = reserve(1 + n);
  out[0] = type;
  std::memcpy(out + 1, v, n);
}

void bin_store::put_rmi_string(std::string_view text) {
  uint32_t n = uint32_t(text.size());
  put_be(0, be4(n).data(), 4);
  uint8_t* out = reserve(n);
  if (n != 0) std::memcpy(out, text.data(), n);
}

void bin_store::put_rmi_call(std::string_view service, std::string_view method,
                             int32_t arg_count) {
  put_rmi_string(service);
  put_rmi_string(method);
  put_rmi_int(arg_count);
}

void bin_store::put_rmi_int(int32_t v) {
  put_be(3, be4(uint32_t(v)).data(), 4);
}

void bin_store::put_rmi_float(float v) {
  put_be(4, be4(std::bit_cast<uint32_t>(v)).data(), 4);
}

void bin_store::put_rmi_long(int64_t v) {
  put_be(5, be8(uint64_t(v)).data(), 8);
}

void bin_store::put_rmi_double(double v) {
  put_be(6, be8(std::bit_cast<uint64_t>(v)).data(), 8);
}

void bin_store::put_rmi_bytes(const void* p, uint32_t n) {
  put_be(51, be4(n).data(), 4);
  uint8_t* out = reserve(n);
  if (n != 0) std::memcpy(out, p, n);
}

uint32_t bin_store::get_be_length() {
  uint8_t be[4];
  if (!get_fixed(be, 4)) return 0;
  return decode_fixed32_be(be);
}

std::string bin_store::get_rmi_string() {
  uint32_t n = get_be_length();
  const uint8_t* p = get_bytes(n);
  if (p == nullptr) return std::string();
  const void* nul = n != 0 ? std::memchr(p, 0, n) : nullptr;
  size_t len = nul ? size_t(static_cast<const uint8_t*>(nul) - p) : n;
  return std::string(reinterpret_cast<const char*>(p), len);
}

uint32_t bin_store::get_rmi_bytes_to_file(const std::string& path) {
  uint32_t n = get_be_length();
  const uint8_t* p = get_bytes(n);
  if (p == nullptr) return 0;
  return write_file(path, p, n) ? n : 0;
}

uint32_t bin_store::copy_rmi_bytes(bin_store& dest) {
  uint32_t n = get_be_length();
  const uint8_t* p = get_bytes(n);
  if (p == nullptr) return 0;
  if (&dest == this) {
    // Appending may move this store's bytes: copy them out first.
    std::string copy(reinterpret_cast<const char*>(p), n);
    dest.put_int(int32_t(n));
    dest.put_bytes(copy.data(), n);
  } else {
    dest.put_int(int32_t(n));
    dest.put_bytes(p, n);
  }
  return n;
}

}  // namespace velmo
