#include "core/geometry_blob.h"

#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/coding.h"

namespace velmo {
namespace {

// Little-endian writer over a buffer known to be large enough.
struct le_writer {
  uint8_t* at;
  void u8(uint8_t v) { *at++ = v; }
  void u32(uint32_t v) {
    encode_fixed32(at, v);
    at += 4;
  }
  void f64(double d) {
    encode_double(at, d);
    at += 8;
  }
  void point(const geo_point& p) {
    f64(p.x);
    f64(p.y);
  }
};

// Points are copied from blobs byte for byte.
static_assert(std::is_trivially_copyable_v<geo_point>);

// Little-endian reader that refuses to pass the end.
struct le_reader {
  const uint8_t* at;
  size_t left;
  bool take(size_t n) {
    if (left < n) return false;
    left -= n;
    return true;
  }
  uint8_t u8() { return *at++; }
  uint32_t u32() {
    uint32_t v = decode_fixed32(at);
    at += 4;
    return v;
  }
  double f64() {
    double d = decode_double(at);
    at += 8;
    return d;
  }
  // n points, after checking that 16n bytes are there.
  bool points(uint32_t n, std::vector<geo_point>& out) {
    if (left / 16 < n) return false;
    left -= size_t(16) * n;
    out.resize(n);
    if constexpr (std::endian::native == std::endian::little && sizeof(geo_point) == 16) {
      // The blob holds x, y doubles in the host's own order: one copy.
      if (n != 0) std::memcpy(out.data(), at, size_t(16) * n);
      at += size_t(16) * n;
    } else {
      for (geo_point& p : out) {
        p.x = f64();
        p.y = f64();
      }
    }
    return true;
  }
};

// Blob size, 0 when the value cannot be written.
uint64_t blob_size(geometry_kind kind, const geometry_value& value) {
  switch (kind) {
    case geometry_kind::point:
      return std::holds_alternative<geo_point>(value) ? 17 : 0;
    case geometry_kind::multipoint:
    case geometry_kind::line: {
      const auto* v = std::get_if<vertex_list>(&value);
      return v ? 5 + 16 * uint64_t(v->points.size()) : 0;
    }
    case geometry_kind::polygon: {
      const auto* p = std::get_if<polygon>(&value);
      if (!p || p->hole.size() != p->contour.size()) return 0;
      uint64_t size = 5;
      for (const vertex_list& c : p->contour) {
        if (c.points.empty()) return 0;
        size += 5 + 16 * (uint64_t(c.points.size()) + 1);
      }
      return size;
    }
    default:
      return 0;
  }
}

void write_ring(le_writer& w, const vertex_list& c, int32_t flag) {
  const bool outer = flag == 0;
  const double a2 = ring_signed_area2(c);
  const bool forward = outer ? a2 >= 0 : a2 < 0;
  const size_t n = c.points.size();
  w.u8(static_cast<uint8_t>(flag & 0xFF));
  w.u32(static_cast<uint32_t>(n + 1));
  for (size_t i = 0; i < n; ++i) w.point(c.points[forward ? i : n - 1 - i]);
  w.point(c.points[forward ? 0 : n - 1]);
}

void write_blob(geometry_kind kind, const geometry_value& value, uint8_t* out) {
  le_writer w{out};
  switch (kind) {
    case geometry_kind::point:
      w.u8(1);
      w.point(std::get<geo_point>(value));
      break;
    case geometry_kind::multipoint:
    case geometry_kind::line: {
      const vertex_list& v = std::get<vertex_list>(value);
      w.u8(kind == geometry_kind::multipoint ? 2 : 3);
      w.u32(static_cast<uint32_t>(v.points.size()));
      for (const geo_point& p : v.points) w.point(p);
      break;
    }
    case geometry_kind::polygon: {
      const polygon& p = std::get<polygon>(value);
      w.u8(4);
      w.u32(static_cast<uint32_t>(p.contour.size()));
      for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < p.contour.size(); ++i)
          if ((p.hole[i] == 0) == (pass == 0)) write_ring(w, p.contour[i], p.hole[i]);
      break;
    }
    default:
      break;
  }
}

}  // namespace

bool geometry_to_blob_holder(geometry_kind kind, geometry_value& value, blob_buffer& buffer) {
  buffer.size = 0;
  if (kind == geometry_kind::polygon)
    if (auto* p = std::get_if<polygon>(&value)) polygon_drop_closing_points(*p);
  const uint64_t size = blob_size(kind, value);
  if (size == 0 || size > std::numeric_limits<uint32_t>::max()) return false;
  if (buffer.capacity < size || !buffer.data) {
    buffer.data.reset();
    buffer.data = std::make_unique_for_overwrite<uint8_t[]>(size);
    buffer.capacity = static_cast<uint32_t>(size);
  }
  write_blob(kind, value, buffer.data.get());
  buffer.size = static_cast<uint32_t>(size);
  return true;
}

std::vector<uint8_t> geometry_to_new_blob(geometry_kind kind, geometry_value& value) {
  blob_buffer buffer;
  if (!geometry_to_blob_holder(kind, value, buffer)) return {};
  return std::vector<uint8_t>(buffer.data.get(), buffer.data.get() + buffer.size);
}

bool geometry_from_blob(const uint8_t* blob, size_t size, geometry_kind& kind,
                        geometry_value& value) {
  value = std::monostate{};
  le_reader r{blob, size};
  if (!blob || !r.take(1)) return false;
  const int8_t tag = static_cast<int8_t>(r.u8());
  switch (tag) {
    case 1: {
      if (!r.take(16)) return false;
      geo_point p;
      p.x = r.f64();
      p.y = r.f64();
      value = p;
      kind = geometry_kind::point;
      return true;
    }
    case 2:
    case 3: {
      vertex_list v;
      if (!r.take(4) || !r.points(r.u32(), v.points)) return false;
      value = std::move(v);
      kind = tag == 2 ? geometry_kind::multipoint : geometry_kind::line;
      return true;
    }
    case 4: {
      if (!r.take(4)) return false;
      const uint32_t contours = r.u32();
      // Every contour record takes at least 5 bytes: refuse before reserving.
      if (r.left / 5 < contours) return false;
      polygon p;
      p.hole.reserve(contours);
      p.contour.reserve(contours);
      for (uint32_t i = 0; i < contours; ++i) {
        if (!r.take(5)) return false;
        const int32_t flag = r.u8();
        vertex_list c;
        if (!r.points(r.u32(), c.points)) return false;
        p.add_contour(std::move(c), flag);
      }
      value = std::move(p);
      kind = geometry_kind::polygon;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace velmo
