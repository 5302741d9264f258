#include "fieldviewer/grid_conversion.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "platform/base/codepage.h"
#include "platform/base/numtext.h"

namespace velmo::fieldviewer {
namespace {

constexpr char kDegreeSign = '\xB0';
constexpr size_t kMaxTextBytes = 64;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) {
  for (char c : s)
    if (!is_digit(c)) return false;
  return true;
}

std::string_view hemisphere_letters(angle_kind kind) {
  return kind == angle_kind::longitude ? "EeWwOo" : kind == angle_kind::latitude ? "NnSs" : "Gg";
}

// Reads a run of digits at pos as an unsigned number below 2^32.
std::optional<uint32_t> take_number(std::string_view s, size_t& pos) {
  size_t start = pos;
  uint64_t v = 0;
  while (pos < s.size() && is_digit(s[pos])) {
    v = v * 10 + uint64_t(s[pos] - '0');
    if (v > 0xFFFFFFFFu) return std::nullopt;
    ++pos;
  }
  if (pos == start) return std::nullopt;
  return uint32_t(v);
}

bool take_char(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

bool take_letter(std::string_view s, size_t& pos, angle_kind kind, char& letter) {
  if (pos >= s.size() || hemisphere_letters(kind).find(s[pos]) == std::string_view::npos) return false;
  letter = s[pos++];
  return true;
}

bool is_first_form(std::string_view s, angle_kind kind) {
  size_t pos = 0;
  char letter = 0;
  std::optional<uint32_t> deg, min, sec, hun;
  if (!(deg = take_number(s, pos)) || !take_letter(s, pos, kind, letter) || !(min = take_number(s, pos)) ||
      !take_char(s, pos, '\'') || !(sec = take_number(s, pos)) || !take_char(s, pos, '"') ||
      !(hun = take_number(s, pos)))
    return false;
  return pos == s.size() && *min < 60 && *sec < 60 && *hun < 100;
}

std::string two_digits(uint32_t v) {
  std::string s = platform::format_uint(v);
  return s.size() < 2 ? "0" + s : s;
}

char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// "W" and "S" make the angle negative; any other letter of the kind keeps it.
struct angle_limits {
  double whole_degrees;
  double radians;
};

std::optional<angle_limits> limits_of(char letter, angle_kind kind) {
  switch (letter) {
    case 'e':
    case 'w':
      if (kind == angle_kind::longitude) return angle_limits{180, kPi};
      break;
    case 'n':
    case 's':
      if (kind == angle_kind::latitude) return angle_limits{90, kPi / 2};
      break;
    case 'g':
      if (kind == angle_kind::full_circle) return angle_limits{360, 2 * kPi};
      break;
  }
  return std::nullopt;
}

[[noreturn]] void fail(const char* what) { throw conversion_failure(what); }

std::string fixed_width(double v, int decimals, size_t width) {
  std::string s = platform::format_fixed(v, decimals);
  while (s.size() < width) s.insert(s.begin(), '0');
  return s;
}

std::string angle_text(double degrees, double limit, int degree_digits, char positive,
                       char negative) {
  if (!(std::fabs(degrees) <= limit)) return {};  // also NaN
  const char letter = degrees < 0 ? negative : positive;
  double a = std::fabs(degrees);
  double whole = std::floor(a);
  double minutes = std::round((a - whole) * 60 * 10000) / 10000;
  if (minutes >= 60) {
    whole += 1;
    minutes = 0;
  }
  std::string s = platform::format_uint(uint64_t(whole));
  while (s.size() < size_t(degree_digits)) s.insert(s.begin(), '0');
  return s + kDegreeSign + fixed_width(minutes, 4, 7) + '\'' + letter;
}

std::string narrow_input(std::u16string_view text) {
  std::string s = platform::utf16_to_cp1252(text);
  if (s.size() > kMaxTextBytes) s.resize(kMaxTextBytes);
  return s;
}

}  // namespace

std::string normalise_angle_text(std::string_view text, angle_kind kind) {
  if (is_first_form(text, kind)) {
    std::string s(text);
    for (char& c : s)
      if (c == 'O' || c == 'o') c = 'w';
    return s;
  }
  // Second form: degrees, "°", minutes, ".", exactly four decimals, "'", letter.
  size_t pos = 0;
  char letter = 0;
  std::optional<uint32_t> deg, min, dec;
  if (!(deg = take_number(text, pos)) || !take_char(text, pos, kDegreeSign) || !(min = take_number(text, pos)) ||
      !take_char(text, pos, '.'))
    return std::string(text);
  const size_t decimals_at = pos;
  if (!(dec = take_number(text, pos)) || pos - decimals_at != 4 || !take_char(text, pos, '\'') ||
      !take_letter(text, pos, kind, letter) || pos != text.size() || *min >= 60)
    return std::string(text);
  letter = lower(letter);
  if (letter == 'o') letter = 'w';
  // Hundredths of a second: decimals x 60 / 10000 x 100, rounded (never a tie).
  const uint32_t hundredths = (*dec * 6 + 5) / 10;
  return two_digits(*deg) + letter + two_digits(*min) + '\'' + two_digits(hundredths / 100) + '"' +
         two_digits(hundredths % 100);
}

double parse_angle_text(std::string_view text, angle_kind kind) {
  std::string s(text);
  for (char& c : s) c = lower(c);
  const size_t at = s.find_first_of("nsewg");
  if (at == std::string::npos) fail("angle: no letter");
  const char letter = s[at];
  const std::optional<angle_limits> limits = limits_of(letter, kind);
  if (!limits) fail("angle: letter of another kind");

  const std::string_view v(s);
  const size_t apostrophe = v.find('\'', at + 1);
  const size_t after_minutes = apostrophe == std::string_view::npos ? at : apostrophe;
  const size_t quote = v.find('"', after_minutes + 1);
  const size_t last = quote != std::string_view::npos ? quote : after_minutes;

  const std::string_view degrees = v.substr(0, at);
  const std::string_view minutes =
      apostrophe == std::string_view::npos ? std::string_view() : v.substr(at + 1, apostrophe - at - 1);
  const std::string_view seconds = quote == std::string_view::npos
                                       ? std::string_view()
                                       : v.substr(after_minutes + 1, quote - after_minutes - 1);
  const std::string_view fraction = v.substr(last + 1);
  if (degrees.empty() || !all_digits(degrees) || !all_digits(fraction)) fail("angle: not digits");
  if (apostrophe != std::string_view::npos && (minutes.empty() || !all_digits(minutes))) fail("angle: minutes");
  if (quote != std::string_view::npos && (seconds.empty() || !all_digits(seconds))) fail("angle: seconds");

  const double d = std::trunc(platform::parse_double(degrees));
  const double m = std::trunc(platform::parse_double(minutes));
  const double sec = std::trunc(platform::parse_double(seconds));
  const double frac = fraction.empty() ? 0 : platform::parse_double("0." + std::string(fraction));
  if (d > limits->whole_degrees || m >= 60 || sec >= 60) fail("angle: beyond its limits");
  double angle = d * kPi / 180 + m * kPi / 10800 + (sec + frac) * kPi / 648000;
  if (angle > limits->radians) fail("angle: beyond its limits");
  if (letter == 'w' || letter == 's') angle = -angle;
  return angle;
}

text_conversion convert_text(std::u16string_view longitude, std::u16string_view latitude, int32_t zone_code) {
  text_conversion out;
  std::string east, north;
  const std::string lon = normalise_angle_text(narrow_input(longitude), angle_kind::longitude);
  const std::string lat = normalise_angle_text(narrow_input(latitude), angle_kind::latitude);
  try {
    const ConvDatumGrid grid;
    out.result = kConvertFailed;
    east = north = "0.0";
    const geo_position wgs84{parse_angle_text(lon, angle_kind::longitude), parse_angle_text(lat, angle_kind::latitude)};
    // A failed shift leaves the position as it was: it is projected unshifted.
    const ConvDatumGrid::inverse_result national = grid.inverse_shift(wgs84);
    const grid_coordinates g = project_national_grid(zone_code, national.position);
    // Far from the zone's meridian the formulas leave the real numbers; a
    // shift that is not a number ends there too.
    if (!std::isfinite(g.east) || !std::isfinite(g.north)) fail("projection: not a number");
    east = platform::format_fixed(g.east, 2);
    north = platform::format_fixed(g.north, 2);
    out.result = kConvertOk;
  } catch (const conversion_failure&) {
    out.error = u"Error";
  }
  out.east = platform::cp1252_to_utf16(east);
  out.north = platform::cp1252_to_utf16(north);
  return out;
}

std::string longitude_text(double degrees) { return angle_text(degrees, 180, 3, 'E', 'W'); }
std::string latitude_text(double degrees) { return angle_text(degrees, 90, 2, 'N', 'S'); }

bool convert_point(double& latitude, double& longitude, std::u16string_view zone) {
  if (!(std::fabs(latitude) <= kPi / 2) || !(std::fabs(longitude) <= kPi)) return false;
  const int32_t zone_code = zone == u"E" ? kZoneEast : zone == u"W" ? kZoneWest : 0;
  const text_conversion r =
      convert_text(platform::cp1252_to_utf16(longitude_text(longitude * 180 / kPi)),
                   platform::cp1252_to_utf16(latitude_text(latitude * 180 / kPi)), zone_code);
  if (r.result != kConvertOk) return false;
  latitude = platform::parse_double(platform::utf16_to_cp1252(r.north));
  longitude = platform::parse_double(platform::utf16_to_cp1252(r.east));
  return true;
}

}  // namespace velmo::fieldviewer
