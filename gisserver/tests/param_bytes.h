// Parameter blocks written byte by byte as the client's value store lays
// them out in marker mode (little-endian), for tests that must not use the
// encoders under test: int 01 + s32, short 01 + s16, text 01 + u16 n + n
// bytes, null 00, box four f64 without markers, list item 01 01, list end
// 01 00, double 01 + f64, date 01 + u16 year + five bytes; the compressed form of a block, and
// geometry blobs as their format lays them out.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/zlib_buffer.h"

namespace gisserver::testing {

struct params {
  std::string b;
  params& raw(std::string_view s) {
    b.append(s);
    return *this;
  }
  params& u8(uint8_t v) {
    b.push_back(char(v));
    return *this;
  }
  params& le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
    return *this;
  }
  params& f64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    return le(v, 8);
  }
  params& i(int32_t v) { return u8(1).le(uint32_t(v), 4); }
  params& s(int16_t v) { return u8(1).le(uint16_t(v), 2); }
  params& d(double v) { return u8(1).f64(v); }
  params& t(std::string_view text) { return u8(1).le(text.size(), 2).raw(text); }
  params& null() { return u8(0); }
  params& box(double x1, double y1, double x2, double y2) {
    return f64(x1).f64(y1).f64(x2).f64(y2);
  }
  // date 01 + u16 year + month, day, hour, minute, second
  params& date(int year, int month, int day, int h = 0, int mi = 0, int sec = 0) {
    return u8(1)
        .le(uint16_t(year), 2)
        .u8(uint8_t(month))
        .u8(uint8_t(day))
        .u8(uint8_t(h))
        .u8(uint8_t(mi))
        .u8(uint8_t(sec));
  }
  params& item() { return u8(1).u8(1); }
  params& end() { return u8(1).u8(0); }
};

// The client's compressed form (kinds 4, 9, 14, 18): u32 stream length,
// then the zlib stream.
inline std::string compressed(const std::string& plain) {
  std::vector<uint8_t> packed;
  velmo::zlib_deflate_buffer(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), packed);
  params p;
  p.le(packed.size() - 4, 4);
  p.raw(std::string_view(reinterpret_cast<const char*>(packed.data()) + 4, packed.size() - 4));
  return p.b;
}

// Geometry blobs and blocks written from their formats.
// A polygon blob of outer contours with the points as given (the caller
// closes the ring), `contours` times the same: kind 4, u32 contours, per
// contour u8 hole, u32 points, the points.
inline std::string ring_blob(const std::vector<std::pair<double, double>>& pts, int contours = 1) {
  params p;
  p.u8(4).le(uint32_t(contours), 4);
  for (int c = 0; c < contours; ++c) {
    p.u8(0).le(uint32_t(pts.size()), 4);
    for (auto [x, y] : pts) p.f64(x).f64(y);
  }
  return p.b;
}
// A multipoint blob: kind 2, u32 count, the points.
inline std::string points_blob(const std::vector<std::pair<double, double>>& pts) {
  params p;
  p.u8(2).le(uint32_t(pts.size()), 4);
  for (auto [x, y] : pts) p.f64(x).f64(y);
  return p.b;
}
// A value store block: marker 1, u32 length, the bytes.
inline std::string block(const std::string& bytes) {
  return params().u8(1).le(bytes.size(), 4).raw(bytes).b;
}

}  // namespace gisserver::testing
