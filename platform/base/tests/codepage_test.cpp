#include "platform/base/codepage.h"
#include "platform/base/numtext.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(Codepage, EveryByteRoundTripsThroughUtf16AndUtf8) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, char(b));
    EXPECT_EQ(platform::utf16_to_cp1252(platform::cp1252_to_utf16(one)), one) << b;
    EXPECT_EQ(platform::utf8_to_cp1252(platform::cp1252_to_utf8(one)), one) << b;
  }
}

TEST(Codepage, AccentsDegreeAndEuro) {
  struct Case { const char* narrow; const char16_t* wide; const char* utf8; };
  const Case cases[] = {
      {"\xE0", u"\u00E0", "\xC3\xA0"},          // à
      {"\xB0", u"\u00B0", "\xC2\xB0"},          // °
      {"\x80", u"\u20AC", "\xE2\x82\xAC"},      // €
      {"citt\xE0 5\xB0", u"citt\u00E0 5\u00B0", "citt\xC3\xA0 5\xC2\xB0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::cp1252_to_utf16(c.narrow), c.wide);
    EXPECT_EQ(platform::cp1252_to_utf8(c.narrow), c.utf8);
    EXPECT_EQ(platform::utf8_to_cp1252(c.utf8), c.narrow);
    EXPECT_EQ(platform::utf16_to_utf8(c.wide), c.utf8);
  }
}

TEST(Codepage, UnrepresentableAndIllFormedBecomeQuestionMarks) {
  EXPECT_EQ(platform::utf16_to_cp1252(u"a\u4E2Db"), "a?b");
  EXPECT_EQ(platform::utf16_to_cp1252(std::u16string(1, char16_t(0xD800))), "?");
  EXPECT_EQ(platform::utf8_to_cp1252("a\xFF" "b"), "a?b");
  EXPECT_EQ(platform::utf8_to_utf16("\xF0\x9F\x98\x80").size(), 2u);  // surrogate pair
}

TEST(NumText, WritesAsADefaultStream) {
  struct Case { double v; const char* text; };
  const Case cases[] = {{1234.5678, "1234.57"}, {0.0, "0"}, {1e21, "1e+21"},
                        {-0.5, "-0.5"}, {123456789.0, "1.23457e+08"}, {0.0001, "0.0001"},
                        {0.00001, "1e-05"}, {100.0, "100"}};
  for (const auto& c : cases) EXPECT_EQ(platform::format_double(c.v), c.text) << c.v;
  EXPECT_EQ(platform::format_int(-42), "-42");
  EXPECT_EQ(platform::format_uint(4294967295u), "4294967295");
  EXPECT_EQ(platform::format_fixed(2.345, 2), "2.35");
}

TEST(NumText, ReadsAsAStreamExtractor) {
  struct Case { const char* text; int64_t i; double d; size_t used_i; };
  const Case cases[] = {{"12abc", 12, 12.0, 2},  {"  -7", -7, -7.0, 4},
                        {"+3.5x", 3, 3.5, 2},     {"abc", 0, 0.0, 0},
                        {"", 0, 0.0, 0},          {"1e3", 1, 1000.0, 1},
                        {".5", 0, 0.5, 0},        {"99999999999999999999", INT64_MAX, 1e20, 20}};
  for (const auto& c : cases) {
    size_t used = 99;
    EXPECT_EQ(platform::parse_int(c.text, &used), c.i) << c.text;
    EXPECT_EQ(used, c.used_i) << c.text;
    EXPECT_DOUBLE_EQ(platform::parse_double(c.text), c.d) << c.text;
  }
}

TEST(NumText, IgnoresTheProcessLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_ALL, "it_IT.UTF-8") || std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    EXPECT_EQ(platform::format_double(1.5), "1.5");
    EXPECT_DOUBLE_EQ(platform::parse_double("1.5"), 1.5);
  }
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
