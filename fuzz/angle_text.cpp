// The field viewer's angle texts and the conversion of positions to the
// national grid. Input: a u8 selecting the zone code (0, 32, 33 or the byte
// itself), two u8-led texts (longitude, latitude) normalised, parsed and
// converted, then 16 bytes read as two doubles (latitude and longitude in
// radians, little-endian) written as texts and converted as a point.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fieldviewer/datum_grid.h"
#include "fieldviewer/grid_conversion.h"
#include "fuzz/fuzz_input.h"
#include "platform/base/codepage.h"

using namespace velmo::fieldviewer;

namespace {

void parse_each(std::string_view text) {
  for (angle_kind kind : {angle_kind::longitude, angle_kind::latitude, angle_kind::full_circle}) {
    const std::string normal = normalise_angle_text(text, kind);
    velmo_fuzz::touch(normal);
    try {
      volatile double a = parse_angle_text(normal, kind);
      (void)a;
    } catch (const conversion_failure&) {
    }
  }
}

double take_double(velmo_fuzz::fuzz_input& in) {
  const std::string_view b = in.take(8);
  double v = 0;
  std::memcpy(&v, b.data(), b.size());
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  const uint8_t z = in.u8();
  const int32_t zone = z % 4 == 0 ? 0 : z % 4 == 1 ? kZoneWest : z % 4 == 2 ? kZoneEast : z;
  const std::string_view lon = in.piece(), lat = in.piece();
  parse_each(lon);
  parse_each(lat);
  const text_conversion r =
      convert_text(platform::cp1252_to_utf16(lon), platform::cp1252_to_utf16(lat), zone);
  velmo_fuzz::touch(r.east);
  velmo_fuzz::touch(r.north);
  velmo_fuzz::touch(r.error);
  double latitude = take_double(in), longitude = take_double(in);
  velmo_fuzz::touch(longitude_text(longitude * 180 / kPi));
  velmo_fuzz::touch(latitude_text(latitude * 180 / kPi));
  const std::u16string zones[] = {u"", u"E", u"W"};
  convert_point(latitude, longitude, zones[z % 3]);
  return 0;
}
