#include "fieldviewer/grid_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/numtext.h"

namespace velmo::fieldviewer {
namespace {

constexpr double kDeg = kPi / 180;

std::u16string wide(std::string_view cp1252) { return platform::cp1252_to_utf16(cp1252); }
std::string narrow(std::u16string_view w) { return platform::utf16_to_cp1252(w); }

double parse(std::string_view text, angle_kind kind) {
  return parse_angle_text(normalise_angle_text(text, kind), kind);
}

TEST(AngleText, ValidTextsOfBothForms) {
  using k = angle_kind;
  struct {
    const char* text;
    k kind;
    double degrees;
  } cases[] = {
      {"12E30'00\"00", k::longitude, 12.5},
      {"012\xB0" "30.0000'E", k::longitude, 12.5},
      {"12e30'15\"07", k::longitude, 12 + 30 / 60.0 + 15.07 / 3600},
      {"12O30'00\"00", k::longitude, -12.5},
      {"12W30'00\"00", k::longitude, -12.5},
      {"012\xB0" "30.0000'W", k::longitude, -12.5},
      {"012\xB0" "30.0000'o", k::longitude, -12.5},
      {"41N54'00\"00", k::latitude, 41.9},
      {"41\xB0" "54.0000'N", k::latitude, 41.9},
      {"41s54'00\"00", k::latitude, -41.9},
      // 0.0166' is 0.996": written as 1" and 0 hundredths.
      {"012\xB0" "00.0166'E", k::longitude, 12 + 1 / 3600.0},
      {"45\xB0" "30.9999'N", k::latitude, 45 + 30 / 60.0 + 59.99 / 3600},
      {"180E00'00\"00", k::longitude, 180},
      {"90N00'00\"00", k::latitude, 90},
      // Parts the first form does not need.
      {"12e30'", k::longitude, 12.5},
      {"12e", k::longitude, 12},
      {"12e30'15\"", k::longitude, 12 + 30 / 60.0 + 15 / 3600.0},
      {"12e30'15\"5", k::longitude, 12 + 30 / 60.0 + 15.5 / 3600},
      {"359g59'59\"", k::full_circle, 359 + 59 / 60.0 + 59 / 3600.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(parse(c.text, c.kind), c.degrees * kDeg, 1e-12);
  }
}

TEST(AngleText, InvalidTextsFail) {
  using k = angle_kind;
  struct {
    const char* text;
    k kind;
  } cases[] = {
      {"41N60'00\"00", k::latitude},       // minutes 60
      {"41N59'60\"00", k::latitude},       // seconds 60
      {"91N00'00\"00", k::latitude},       // beyond 90
      {"90N00'00\"01", k::latitude},       // beyond 90 by a hundredth
      {"181E00'00\"00", k::longitude},
      {"41E54'00\"00", k::latitude},       // a longitude letter
      {"12N30'00\"00", k::longitude},      // a latitude letter
      {"12X30'00\"00", k::longitude},
      {"12\xB0" "30.0000'X", k::longitude},
      {"12\xB0" "60.0000'E", k::longitude},  // minutes 60, second form
      {"12\xB0" "30.5'E", k::longitude},     // not four decimals of minutes
      {"12E3a'00\"00", k::longitude},
      {"1 2E30'00\"00", k::longitude},
      {"-12E30'00\"00", k::longitude},
      {"12E'00\"00", k::longitude},        // empty minutes
      {"12E30'\"00", k::longitude},        // empty seconds
      {"E30'00\"00", k::longitude},        // no degrees
      {"12E30'00\"0x", k::longitude},
      {"", k::longitude},
      {"123", k::longitude},               // no letter
      {"361g", k::full_circle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THROW(parse(c.text, c.kind), conversion_failure);
  }
}

TEST(AngleText, PointTextsRoundMinutesAndCarrySixty) {
  struct {
    double degrees;
    bool longitude;
    const char* text;
  } cases[] = {
      {12.5, true, "012\xB0" "30.0000'E"},
      {9.2, true, "009\xB0" "12.0000'E"},
      {41.9, false, "41\xB0" "54.0000'N"},
      {7.0000001, false, "07\xB0" "00.0000'N"},
      // Within 9 cm south or west of a whole degree: the minutes round to 60.
      {11.9999999, true, "012\xB0" "00.0000'E"},
      {44.9999995, false, "45\xB0" "00.0000'N"},
      {-12.5, true, "012\xB0" "30.0000'W"},
      {-33.25, false, "33\xB0" "15.0000'S"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.longitude ? longitude_text(c.degrees) : latitude_text(c.degrees), c.text) << c.degrees;
}

TEST(AngleText, AnglesBeyondTheirRangeGiveNoText) {
  const std::string degree(1, '\xB0');
  EXPECT_EQ(longitude_text(180), "180" + degree + "00.0000'E");
  EXPECT_EQ(latitude_text(-90), "90" + degree + "00.0000'S");
  struct Case {
    double degrees;
    bool longitude;
  };
  const Case cases[] = {
      {180.001, true},
      {90.001, false},
      {1.8446744073709552e19, true},  // 2^64 degrees
      {-1e300, false},
      {std::numeric_limits<double>::infinity(), true},
      {std::nan(""), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.longitude ? longitude_text(c.degrees) : latitude_text(c.degrees), "") << c.degrees;
}

TEST(TextConversion, ConvertsThroughTheInverseShiftAndTheProjection) {
  const text_conversion r = convert_text(u"12E30'00\"00", wide("41\xB0" "54.0000'N"), 0);
  ASSERT_EQ(r.result, kConvertOk);
  EXPECT_EQ(r.error, u"");
  const ConvDatumGrid grid;
  const ConvDatumGrid::inverse_result national = grid.inverse_shift({12.5 * kDeg, 41.9 * kDeg});
  ASSERT_TRUE(national.ok);
  const grid_coordinates g = project_national_grid(0, national.position);
  EXPECT_EQ(narrow(r.east), platform::format_fixed(g.east, 2));
  EXPECT_EQ(narrow(r.north), platform::format_fixed(g.north, 2));
  // The shift moves the point by metres: east of Rome about 0.7" of
  // longitude (16 m) and 2.3" of latitude (71 m).
  const grid_coordinates unshifted = project_national_grid(0, {12.5 * kDeg, 41.9 * kDeg});
  EXPECT_NEAR(g.east - unshifted.east, 17, 5);
  EXPECT_NEAR(g.north - unshifted.north, -71, 5);
  EXPECT_GT(g.east, 2300000);  // East zone
}

TEST(TextConversion, ZoneCodesForceTheZoneAndTwelveDegreesIsEast) {
  // North of the grid nothing is shifted, so the longitude reaches the zone
  // choice exactly as written.
  struct {
    const char* lon;
    int32_t code;
    double false_easting;
  } cases[] = {
      {"12E00'00\"00", 0, 2520000},  {"11E59'59\"99", 0, 1500000}, {"14E00'00\"00", kZoneWest, 1500000},
      {"8E00'00\"00", kZoneEast, 2520000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lon);
    const text_conversion r = convert_text(wide(c.lon), u"48N00'00\"00", c.code);
    ASSERT_EQ(r.result, kConvertOk);
    const double lon = parse(c.lon, angle_kind::longitude);
    const grid_coordinates g = project_national_grid(c.false_easting == 1500000 ? kZoneWest : kZoneEast,
                                                     {lon, 48 * kDeg});
    EXPECT_EQ(narrow(r.east), platform::format_fixed(g.east, 2));
  }
}

TEST(TextConversion, PositionsWithoutShiftAreProjectedWithoutError) {
  struct {
    double lon, lat;
  } cases[] = {{9, 36}, {16, 44}, {5, 42}, {19.5, 42}, {12, 35}, {12, 47.6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lon << "," << c.lat);
    const text_conversion r =
        convert_text(wide(longitude_text(c.lon)), wide(latitude_text(c.lat)), 0);
    ASSERT_EQ(r.result, kConvertOk);
    EXPECT_EQ(r.error, u"");
    const grid_coordinates g = project_national_grid(0, {c.lon * kDeg, c.lat * kDeg});
    EXPECT_EQ(narrow(r.east), platform::format_fixed(g.east, 2));
    EXPECT_EQ(narrow(r.north), platform::format_fixed(g.north, 2));
  }
}

TEST(TextConversion, BadTextsGiveResultTwoAndError) {
  for (const char16_t* lat : {u"41N60'00\"00", u"91N00'00\"00", u"41E54'00\"00", u"rubbish"}) {
    SCOPED_TRACE(narrow(lat));
    const text_conversion r = convert_text(u"12E30'00\"00", lat, 0);
    EXPECT_EQ(r.result, kConvertFailed);
    EXPECT_EQ(r.east, u"0.0");
    EXPECT_EQ(r.north, u"0.0");
    EXPECT_EQ(r.error, u"Error");
  }
}

TEST(PointConversion, ReplacesThePositionByGridMetres) {
  double lat = 41.9 * kDeg, lon = 12.5 * kDeg;
  ASSERT_TRUE(convert_point(lat, lon, u""));
  const text_conversion r = convert_text(wide(longitude_text(12.5)), wide(latitude_text(41.9)), 0);
  EXPECT_EQ(platform::format_fixed(lat, 2), narrow(r.north));
  EXPECT_EQ(platform::format_fixed(lon, 2), narrow(r.east));

  // "W" forces the West zone; a minutes value that rounds to 60 carries.
  double lat_w = 41.9 * kDeg, lon_w = 11.99999999 * kDeg;
  ASSERT_TRUE(convert_point(lat_w, lon_w, u"W"));
  const text_conversion rw = convert_text(u"12E00'00\"00", wide(latitude_text(41.9)), kZoneWest);
  EXPECT_EQ(platform::format_fixed(lon_w, 2), narrow(rw.east));
  EXPECT_LT(lon_w, 2000000);

  double lat_e = 41.9 * kDeg, lon_e = 11 * kDeg;
  ASSERT_TRUE(convert_point(lat_e, lon_e, u"E"));
  EXPECT_GT(lon_e, 2000000);
}

TEST(TextConversion, CoordinatesThatAreNotNumbersFail) {
  // 105 degrees east is a right angle from the East zone's meridian, 99
  // from the West zone's: there the formulas take the logarithm of 0.
  struct Case {
    const char16_t* longitude;
    int32_t zone;
  };
  for (const Case c : {Case{u"105E00'00\"00", 0}, Case{u"105E00'00\"00", kZoneEast},
                       Case{u"99E00'00\"00", kZoneWest}}) {
    SCOPED_TRACE(narrow(c.longitude));
    const text_conversion r = convert_text(c.longitude, u"41N00'00\"00", c.zone);
    EXPECT_EQ(r.result, kConvertFailed);
    EXPECT_EQ(r.east, u"0.0");
    EXPECT_EQ(r.north, u"0.0");
    EXPECT_EQ(r.error, u"Error");
  }
}

TEST(PointConversion, FailureLeavesThePosition) {
  const double inf = std::numeric_limits<double>::infinity();
  struct {
    double lat, lon;
  } cases[] = {
      {1.6, 0.2},           // beyond the pole
      {std::nan(""), 0.2},  // not a number
      {0.7, 3.2},           // beyond the date line
      {0.7, 105 * kDeg},    // a grid coordinate that is not a number
      {0.7, 3.3e17},        // 2^64 degrees and more
      {-1e300, 0.2},        // far beyond the pole
      {0.7, -inf},          // infinite
  };
  for (const auto& c : cases) {
    double lat = c.lat, lon = c.lon;
    EXPECT_FALSE(convert_point(lat, lon, u""));
    EXPECT_TRUE(lat == c.lat || (std::isnan(lat) && std::isnan(c.lat)));
    EXPECT_EQ(lon, c.lon);
  }
}

}  // namespace
}  // namespace velmo::fieldviewer
