#include "fieldviewer/tools/gps_walk.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "core/layer_file.h"
#include "core/recordset.h"
#include "fieldviewer/grid_conversion.h"
#include "fieldviewer/nmea.h"
#include "fieldviewer/sheet/local_layer_tables.h"
#include "platform/base/fs.h"
#include "platform/base/numtext.h"

namespace velmo::fieldviewer {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

std::string padded(int64_t v, size_t width) {
  std::string s = platform::format_int(v);
  return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}

// Degrees and minutes with four decimals ("4154.0000"), the minutes rounded
// first so that 60 carries into the degrees.
std::string degrees_minutes(double degrees, size_t degree_digits) {
  int64_t whole = int64_t(std::floor(degrees));
  int64_t ten_thousandths = std::llround((degrees - double(whole)) * 60.0 * 10000.0);
  if (ten_thousandths >= 600000) {
    ++whole;
    ten_thousandths -= 600000;
  }
  return padded(whole, degree_digits) + padded(ten_thousandths / 10000, 2) + "." +
         padded(ten_thousandths % 10000, 4);
}

std::string sentence(const std::string& body) {
  static const char kHex[] = "0123456789ABCDEF";
  const uint8_t sum = nmea_checksum(body);
  return "$" + body + "*" + kHex[sum >> 4] + kHex[sum & 15] + "\r\n";
}

// The grid point of a position, or false.
bool to_grid(double latitude, double longitude, grid_point& p) {
  double north = latitude * kRadians, east = longitude * kRadians;
  if (!convert_point(north, east, u"")) return false;
  p = {east, north};
  return true;
}

}  // namespace

std::string gga_sentence(const walk_fix& f) {
  const int64_t hundredths = std::llround(f.utc_seconds * 100.0) % (86400 * 100);
  const int64_t s = hundredths / 100;
  const std::string time = padded(s / 3600, 2) + padded(s / 60 % 60, 2) + padded(s % 60, 2) + "." +
                           padded(hundredths % 100, 2);
  return sentence("GPGGA," + time + "," + degrees_minutes(f.latitude, 2) + ",N," +
                  degrees_minutes(f.longitude, 3) + ",E," + platform::format_int(f.quality) + "," +
                  padded(f.satellites, 2) + "," + platform::format_fixed(f.hdop, 1) + "," +
                  platform::format_fixed(f.altitude, 1) + ",M,47.0,M," +
                  (f.quality == 2 ? "1.0,0120" : ","));
}

std::string vtg_sentence(const walk_fix& f) {
  return sentence("GPVTG," + platform::format_fixed(f.course, 1) + ",T,,M," +
                  platform::format_fixed(f.speed_kmh / 1.852, 1) + ",N," +
                  platform::format_fixed(f.speed_kmh, 1) + ",K");
}

std::string gsa_sentence(const walk_fix& f) {
  std::string body = "GPGSA,A,3";
  for (int i = 0; i < 12; ++i) body += i < f.satellites ? "," + padded(2 * i + 3, 2) : ",";
  body += "," + platform::format_fixed(f.hdop * 1.6, 1) + "," + platform::format_fixed(f.hdop, 1) +
          "," + platform::format_fixed(f.hdop * 1.3, 1);
  return sentence(body);
}

std::string fix_sentences(const walk_fix& f) {
  return vtg_sentence(f) + gga_sentence(f) + gsa_sentence(f);
}

bool grid_to_wgs84(const grid_point& p, double& latitude, double& longitude) {
  // A start in the right zone (false eastings 1,500,000 and 2,520,000;
  // about 111 km a degree), then Newton steps with differences taken over
  // about 10 m, wide against the conversion's rounding.
  const bool east_zone = p.east > 2000000.0;
  latitude = p.north / 111132.0;
  longitude = (east_zone ? 15.0 : 9.0) + (p.east - (east_zone ? 2520000.0 : 1500000.0)) /
                                             (111320.0 * std::cos(latitude * kRadians));
  constexpr double kStep = 1e-4;  // degrees
  for (int round = 0; round < 12; ++round) {
    grid_point at, north_of, east_of;
    if (!to_grid(latitude, longitude, at) || !to_grid(latitude + kStep, longitude, north_of) ||
        !to_grid(latitude, longitude + kStep, east_of))
      return false;
    const double de = p.east - at.east, dn = p.north - at.north;
    if (std::hypot(de, dn) < 0.2) return true;
    // The Jacobian of (east, north) over (latitude, longitude).
    const double e_lat = (north_of.east - at.east) / kStep,
                 n_lat = (north_of.north - at.north) / kStep;
    const double e_lon = (east_of.east - at.east) / kStep,
                 n_lon = (east_of.north - at.north) / kStep;
    const double det = e_lat * n_lon - e_lon * n_lat;
    if (det == 0) return false;
    latitude += (de * n_lon - dn * e_lon) / det;
    longitude += (dn * e_lat - de * n_lat) / det;
  }
  grid_point at;
  return to_grid(latitude, longitude, at) && std::hypot(p.east - at.east, p.north - at.north) < 0.5;
}

std::vector<grid_point> walk_round(const std::vector<grid_point>& ring, double step, int stand) {
  std::vector<grid_point> v = ring;
  if (v.size() > 1 && v.front().east == v.back().east && v.front().north == v.back().north)
    v.pop_back();
  std::vector<grid_point> out;
  if (v.empty() || step <= 0) return out;
  for (size_t i = 0; i < v.size(); ++i) {
    const grid_point a = v[i], b = v[(i + 1) % v.size()];
    for (int k = 0; k < stand; ++k) out.push_back(a);
    const double length = std::hypot(b.east - a.east, b.north - a.north);
    const int steps = std::max(1, int(std::ceil(length / step)));
    for (int k = stand > 0 ? 1 : 0; k < steps; ++k)
      out.push_back(
          {a.east + (b.east - a.east) * k / steps, a.north + (b.north - a.north) * k / steps});
  }
  out.push_back(v.front());
  return out;
}

std::vector<grid_point> parcel_ring(const std::string& folder, int32_t id) {
  std::string_view columns;
  for (const local_schema_row& s : local_schemas())
    if (s.name == "tolmpart") columns = s.columns;
  for (const platform::folder_entry& e : platform::list_folder(folder)) {
    if (e.is_dir || !platform::wildcard_match(e.name, "*tolmpart*.slt")) continue;
    recordset rs(geometry_kind::polygon, "tolmpart", columns);
    if (!layer_file_load(rs, folder + "/" + e.name)) continue;
    for (rs.first(); !rs.eof(); rs.next()) {
      const record* r = rs.current_record();
      const geometry_value* g = rs.current_geometry();
      if (!r || !g || r->get_long("ID_PARTICELLA") != id || !std::holds_alternative<polygon>(*g))
        continue;
      const polygon& shape = std::get<polygon>(*g);
      if (shape.contour.empty()) continue;
      std::vector<grid_point> ring;
      for (const geo_point& p : shape.contour[0].points) ring.push_back({p.x, p.y});
      return ring;
    }
  }
  return {};
}

}  // namespace velmo::fieldviewer
