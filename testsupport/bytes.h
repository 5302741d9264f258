// Byte builders for the tests' golden frames and records: fixed-width
// numbers as the bytes they travel as (over core/coding.h), counted texts,
// and the bytes a value store holds. Pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bin_store.h"
#include "core/coding.h"

namespace velmo::testing {

inline std::string le16(uint16_t v) { return fixed16_bytes(v); }
inline std::string le32(uint32_t v) { return fixed32_bytes(v); }
inline std::string be32(uint32_t v) { return fixed32_be_bytes(v); }
// The little-endian u32 at byte `at` of s (which holds it).
inline uint32_t le32_at(std::string_view s, size_t at) { return decode_fixed32(s.data() + at); }
// u16 length and the bytes, as counted texts travel.
inline std::string counted(std::string_view t) {
  return le16(static_cast<uint16_t>(t.size())) + std::string(t);
}
inline std::string bytes_of(const bin_store& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}
inline std::string bytes_of(const std::vector<uint8_t>& v) {
  return std::string(v.begin(), v.end());
}

}  // namespace velmo::testing
