// Layer file bytes written out by hand, as core/layer_file.h describes
// them, for the tests of the format and of its users.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace velmo::testing {

struct layer_file_golden {
  std::string bytes;
  layer_file_golden& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += char((v >> (8 * i)) & 0xFF);
    return *this;
  }
  layer_file_golden& u8(uint8_t v) {
    bytes += char(v);
    return *this;
  }
  layer_file_golden& f64(double v) {
    char b[8];
    std::memcpy(b, &v, 8);
    bytes.append(b, 8);
    return *this;
  }
  // The geometry blob of one point: length 17, kind 1, x, y.
  layer_file_golden& point_blob(double x, double y) { return u32(17).u8(1).f64(x).f64(y); }
};

}  // namespace velmo::testing
