#include "fieldviewer/nmea.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/base/numtext.h"

namespace velmo::fieldviewer {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Fields of the text before "*"; absent ones read as "".
class fields {
 public:
  explicit fields(std::string_view body) {
    size_t start = 0;
    for (;;) {
      const size_t comma = body.find(',', start);
      parts_.push_back(body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  std::string_view operator[](size_t k) const { return k < parts_.size() ? parts_[k] : std::string_view(); }
  double number(size_t k) const { return platform::parse_double((*this)[k]); }
  int32_t integer(size_t k) const { return clamp32(platform::parse_int((*this)[k])); }
  // The first `whole` characters as degrees, up to seven more as minutes.
  double angle(size_t k, size_t whole) const {
    const std::string_view f = (*this)[k];
    const double degrees = double(platform::parse_int(f.substr(0, whole)));
    const double minutes = whole < f.size() ? platform::parse_double(f.substr(whole, 7)) : 0;
    return degrees + minutes / 60;
  }

 private:
  static int32_t clamp32(int64_t v) {
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v);
  }
  std::vector<std::string_view> parts_;
};

GpsFixRecord fix_of(const fields& f) {
  GpsFixRecord r;
  r.time = f.number(1);
  r.latitude = f.angle(2, 2);
  r.longitude = f.angle(4, 3);
  r.quality = f.integer(6);
  r.satellites = f.integer(7);
  r.hdop = f.number(8);
  r.altitude = f.number(9);
  r.geoid_separation = f.number(11);
  r.dgps_age = f.number(13);
  r.dgps_station = f.integer(14);
  return r;
}

GpsCourseRecord course_of(const fields& f) {
  GpsCourseRecord r;
  r.course_true = f.number(1);
  r.course_magnetic = f.number(3);
  r.speed_knots = f.number(5);
  r.speed_kmh = f.number(7);
  return r;
}

GpsDopRecord dop_of(const fields& f) {
  GpsDopRecord r;
  // An empty field holds its blank.
  r.mode = f[1].empty() ? ' ' : f[1][0];
  r.fix_type = f.integer(2);
  for (int k = 0; k < 12; ++k) r.satellites[k] = f.integer(size_t(3 + k));
  r.pdop = f.number(15);
  r.hdop = f.number(16);
  r.vdop = f.number(17);
  return r;
}

GsvMessage gsv_of(const fields& f) {
  GsvMessage m;
  m.messages = f.integer(1);
  m.number = f.integer(2);
  m.in_view = f.integer(3);
  for (size_t k = 0; k < 4; ++k) {
    GpsSatellite& s = m.satellites[k];
    s.number = f.integer(4 + 4 * k);
    s.elevation = f.integer(5 + 4 * k);
    s.azimuth = f.integer(6 + 4 * k);
    s.snr = f.integer(7 + 4 * k);
  }
  return m;
}

bool is_talker(std::string_view t) {
  for (std::string_view known : {"GP", "GN", "GL", "GA", "GB", "GQ"})
    if (t == known) return true;
  return false;
}

}  // namespace

bool nmea_assembler::feed(char byte) {
  if (done_) {
    text_.clear();
    open_ = done_ = false;
  }
  if (byte == '$') {
    text_.assign(1, '$');
    open_ = true;
    return false;
  }
  if (!open_) return false;
  const auto c = static_cast<unsigned char>(byte);
  if ((c < 0x20 || c > 0x7E) && c != '\r' && c != '\n') {
    text_.clear();
    open_ = false;
    return false;
  }
  text_.push_back(byte);
  if (byte == '\n') return done_ = true;
  if (text_.size() >= kMaxSentenceBytes) {
    text_.clear();
    open_ = false;
  }
  return false;
}

uint8_t nmea_checksum(std::string_view text) {
  uint8_t sum = 0;
  for (char c : text) sum ^= static_cast<uint8_t>(c);
  return sum;
}

nmea_sentence decode_nmea(std::string_view s) {
  nmea_sentence out;
  if (s.empty() || s[0] != '$') return out;
  const size_t star = s.find('*');
  if (star == std::string_view::npos || s.size() < star + 3) return out;
  const int hi = hex_value(s[star + 1]), lo = hex_value(s[star + 2]);
  if (hi < 0 || lo < 0) return out;
  if (nmea_checksum(s.substr(1, star - 1)) != hi * 16 + lo) return out;

  const std::string_view body = s.substr(0, star);
  size_t filled = body.size();
  for (size_t k = 0; k + 1 < body.size(); ++k)
    if (body[k] == ',' && body[k + 1] == ',') ++filled;
  if (filled > kMaxFieldText) return out;

  const fields f(body);
  const std::string_view id = f[0];
  out.kind = nmea_kind::other;
  if (id.size() != 6 || !is_talker(id.substr(1, 2))) return out;
  const std::string_view kind = id.substr(3);
  if (kind == "GGA") {
    out.kind = nmea_kind::gga;
    out.fix = fix_of(f);
  } else if (kind == "VTG") {
    out.kind = nmea_kind::vtg;
    out.course = course_of(f);
  } else if (kind == "GSA") {
    out.kind = nmea_kind::gsa;
    out.dop = dop_of(f);
  } else if (kind == "GSV") {
    out.kind = nmea_kind::gsv;
    out.gsv = gsv_of(f);
  } else {
    return out;
  }
  out.talker[0] = id[1];
  out.talker[1] = id[2];
  return out;
}

bool gsv_cycle::take(const char (&talker)[2], const GsvMessage& m) {
  const std::string_view who(talker, 2);
  if (who != std::string_view(talker_, 2)) {
    // Another talker: the cycle in progress is cut off.
    record_ = {};
    talker_[0] = talker[0];
    talker_[1] = talker[1];
  }
  if (m.number == 1) {
    // A talker already in the run starts the next one.
    for (size_t k = 0; k + 1 < done_.size(); k += 2)
      if (std::string_view(done_).substr(k, 2) == who) {
        sum_ = {};
        done_.clear();
        break;
      }
    record_ = {};
    record_.size = int32_t(sizeof(GpsSatellitesRecord));
    record_.in_view = m.in_view;
    record_.last_message = 0;
  }
  if (record_.size == 0 || m.in_view != record_.in_view ||
      int64_t(m.number) != int64_t(record_.last_message) + 1)
    return false;
  record_.last_message = m.number;
  const int64_t limit = record_.in_view < kMaxSatellites ? record_.in_view : kMaxSatellites;
  for (int k = 0; k < 4; ++k) {
    const int64_t at = (int64_t(m.number) - 1) * 4 + k;
    if (at >= limit) break;
    record_.satellites[at] = m.satellites[k];
  }
  if (record_.last_message != m.messages) return false;
  // The run's sum: the entries this talker filled go after those before it.
  const int64_t before = done_.empty() ? 0 : std::clamp<int64_t>(sum_.in_view, 0, kMaxSatellites);
  GpsSatellitesRecord sum = done_.empty() ? GpsSatellitesRecord{} : sum_;
  sum.size = int32_t(sizeof(GpsSatellitesRecord));
  sum.last_message = record_.last_message;
  const int64_t total = int64_t(sum.in_view) + record_.in_view;
  sum.in_view = int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
  for (int64_t k = 0; k < limit && before + k < kMaxSatellites; ++k)
    sum.satellites[before + k] = record_.satellites[k];
  sum_ = sum;
  done_.append(who);
  return true;
}

}  // namespace velmo::fieldviewer
