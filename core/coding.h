// Fixed-width integers as bytes: little-endian (the stores, records and the
// server protocol) and big-endian (the archive proxy's lengths).
//
// encode_* write into a buffer that holds the width, decode_* read from one,
// put_* append to a std::string; every call is byte by byte, so pointers need
// no alignment and the result does not depend on the host's order. Doubles
// travel as the little-endian bytes of their IEEE 754 bits. Pure functions:
// any thread may call them.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace velmo {

namespace coding_detail {

inline uint8_t* bytes(void* p) { return static_cast<uint8_t*>(p); }
inline const uint8_t* bytes(const void* p) { return static_cast<const uint8_t*>(p); }

template <typename T>
void encode_le(void* dst, T v) {
  uint8_t* d = bytes(dst);
  for (size_t i = 0; i < sizeof(T); ++i) d[i] = uint8_t(v >> (8 * i));
}

template <typename T>
T decode_le(const void* src) {
  const uint8_t* s = bytes(src);
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v = T(v | T(s[i]) << (8 * i));
  return v;
}

template <typename T>
void encode_be(void* dst, T v) {
  uint8_t* d = bytes(dst);
  for (size_t i = 0; i < sizeof(T); ++i) d[i] = uint8_t(v >> (8 * (sizeof(T) - 1 - i)));
}

template <typename T>
T decode_be(const void* src) {
  const uint8_t* s = bytes(src);
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v = T(v << 8 | T(s[i]));
  return v;
}

}  // namespace coding_detail

// Little-endian.
inline void encode_fixed16(void* dst, uint16_t v) { coding_detail::encode_le(dst, v); }
inline void encode_fixed32(void* dst, uint32_t v) { coding_detail::encode_le(dst, v); }
inline void encode_fixed64(void* dst, uint64_t v) { coding_detail::encode_le(dst, v); }
inline uint16_t decode_fixed16(const void* src) { return coding_detail::decode_le<uint16_t>(src); }
inline uint32_t decode_fixed32(const void* src) { return coding_detail::decode_le<uint32_t>(src); }
inline uint64_t decode_fixed64(const void* src) { return coding_detail::decode_le<uint64_t>(src); }
inline void encode_double(void* dst, double v) { encode_fixed64(dst, std::bit_cast<uint64_t>(v)); }
inline double decode_double(const void* src) { return std::bit_cast<double>(decode_fixed64(src)); }

// Big-endian.
inline void encode_fixed16_be(void* dst, uint16_t v) { coding_detail::encode_be(dst, v); }
inline void encode_fixed32_be(void* dst, uint32_t v) { coding_detail::encode_be(dst, v); }
inline void encode_fixed64_be(void* dst, uint64_t v) { coding_detail::encode_be(dst, v); }
inline uint16_t decode_fixed16_be(const void* src) {
  return coding_detail::decode_be<uint16_t>(src);
}
inline uint32_t decode_fixed32_be(const void* src) {
  return coding_detail::decode_be<uint32_t>(src);
}
inline uint64_t decode_fixed64_be(const void* src) {
  return coding_detail::decode_be<uint64_t>(src);
}

// Appending to a byte string.
namespace coding_detail {
template <typename T, void (*Encode)(void*, T)>
void append(std::string& out, T v) {
  out.resize(out.size() + sizeof(T));
  Encode(out.data() + out.size() - sizeof(T), v);
}
}  // namespace coding_detail
inline void put_fixed16(std::string& out, uint16_t v) {
  coding_detail::append<uint16_t, encode_fixed16>(out, v);
}
inline void put_fixed32(std::string& out, uint32_t v) {
  coding_detail::append<uint32_t, encode_fixed32>(out, v);
}
inline void put_fixed64(std::string& out, uint64_t v) {
  coding_detail::append<uint64_t, encode_fixed64>(out, v);
}
inline void put_fixed32_be(std::string& out, uint32_t v) {
  coding_detail::append<uint32_t, encode_fixed32_be>(out, v);
}

// The bytes alone, for building frames in one expression.
inline std::string fixed16_bytes(uint16_t v) { std::string s; put_fixed16(s, v); return s; }
inline std::string fixed32_bytes(uint32_t v) { std::string s; put_fixed32(s, v); return s; }
inline std::string fixed32_be_bytes(uint32_t v) { std::string s; put_fixed32_be(s, v); return s; }

}  // namespace velmo
