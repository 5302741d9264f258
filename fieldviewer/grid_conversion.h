// WGS 84 positions to Gauss-Boaga coordinates: angle texts, the text
// conversion and the point conversion.
//
// Angle texts come in two forms. The first: degrees, hemisphere letter,
// minutes, "'", seconds, '"', hundredths, e.g. 12E30'15"07 (longitude letters
// "EeWwOo", "O" meaning west; latitude letters "NnSs"). The second, as the
// point conversion writes it: degrees, "°" (Windows-1252 0xB0), minutes, ".",
// four decimals of minutes, "'", letter, e.g. 012°30.2517'E.
//
// Each conversion builds its own ConvDatumGrid and frees it when done;
// nothing is shared, so conversions may run on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fieldviewer/datum_grid.h"

namespace velmo::fieldviewer {

enum class angle_kind { longitude, latitude, full_circle };

// Rewrites a second-form text in the first form (seconds rounded to
// hundredths, numbers with at least two digits, lower-case letter, "o" as
// "w"); a first-form text comes back unchanged but for "O"/"o" -> "w"; any
// other text unchanged.
std::string normalise_angle_text(std::string_view text, angle_kind kind);

// Parses a first-form text (after normalisation) into radians, negative for
// "w" and "s". Raises conversion_failure for a letter of another kind, parts
// that are not digits, an empty minutes or seconds part, minutes or seconds
// of 60 or more, or an angle beyond 180 deg (longitude), 90 deg (latitude) or
// 360 deg ("g", full circle).
double parse_angle_text(std::string_view text, angle_kind kind);

enum : int32_t { kConvertOk = 0, kConvertNoGrid = 1, kConvertFailed = 2 };

struct text_conversion {
  std::u16string east;   // metres, two decimals
  std::u16string north;
  std::u16string error;  // "Error" on failure
  int32_t result = kConvertNoGrid;
};

// WGS 84 longitude and latitude texts -> grid coordinates in the zone that
// zone_code selects (see national_grid_zone). A position outside the grid or
// next to a node without value is projected unshifted. On failure east and
// north are "0.0" (result 2) or empty (result 1, the grid was not built);
// coordinates that come out not finite (too far from the zone's meridian
// for the projection) are a failure too.
text_conversion convert_text(std::u16string_view longitude, std::u16string_view latitude, int32_t zone_code);

// Position in radians -> grid metres through convert_text: on success
// latitude becomes north and longitude east and the result is true; on
// failure both stay. A latitude beyond pi / 2 or a longitude beyond pi in
// magnitude, or one that is not finite, fails. Zone "E" is 33, "W" 32,
// anything else by longitude.
bool convert_point(double& latitude, double& longitude, std::u16string_view zone);

// The texts convert_point hands to convert_text: "%03ld°%07.4lf'E" and
// "%02ld°%07.4lf'N" (minutes rounded to four decimals, 60 carried into the
// degrees; "W" and "S" for negative angles), in Windows-1252. Empty for an
// angle beyond 180 (longitude) or 90 degrees (latitude) in magnitude, or
// not finite.
std::string longitude_text(double degrees);
std::string latitude_text(double degrees);

}  // namespace velmo::fieldviewer
