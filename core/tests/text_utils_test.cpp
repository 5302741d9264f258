#include "core/text_utils.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using velmo::compare_nocase;
using Tokens = std::vector<std::string>;

TEST(TextCompare, NoCaseOrdersByLengthThenAsWritten) {
  struct Case { const char* a; const char* b; int want; };
  const Case cases[] = {
      {"abc", "abd", -1},
      {"abc", "ABD", 1},     // c as written is above D
      {"b", "aa", -1},       // shorter is smaller
      {"Global", "GLOBAL", 0},
      {"", "", 0},
      {"\xE0", "\xC0", 1},   // à / À: no folding above ASCII; as signed bytes
      {"\xE0", "a", -1},     // 0xE0 is negative as a signed byte
      {"[", "{", -1},        // punctuation never folds
  };
  for (const auto& c : cases)
    EXPECT_EQ(compare_nocase(c.a, c.b), c.want) << c.a << " / " << c.b;
  EXPECT_EQ(velmo::compare_nocase_w(u"Global", u"GLOBAL"), 0);
  EXPECT_EQ(velmo::compare_nocase_w(u"\u00E0", u"\u00C0"), 1);
  EXPECT_EQ(velmo::compare_nocase_w(u"\u00E0", u"a"), 1);  // unsigned units
}

TEST(TextCompare, PrefixesAndSuffixes) {
  EXPECT_FALSE(velmo::starts_with_nocase("", ""));
  EXPECT_TRUE(velmo::starts_with_nocase("abc", ""));
  EXPECT_TRUE(velmo::starts_with_nocase("SHEET_1", "sheet"));
  EXPECT_FALSE(velmo::starts_with_nocase("ab", "abc"));
  EXPECT_TRUE(velmo::ends_with_nocase("", ""));
  EXPECT_FALSE(velmo::ends_with_nocase("", "a"));
  EXPECT_TRUE(velmo::ends_with_nocase("photo.ECW", ".ecw"));
  EXPECT_FALSE(velmo::ends_with_nocase("cw", ".ecw"));
  EXPECT_TRUE(velmo::ends_with_nocase_w(u"tile.JPG", u".jpg"));
  EXPECT_TRUE(velmo::starts_with("abc", ""));
  EXPECT_TRUE(velmo::starts_with("abcabc", "abc"));
  EXPECT_FALSE(velmo::starts_with("xabc", "abc"));
  EXPECT_FALSE(velmo::starts_with("ABC", "abc"));
  EXPECT_TRUE(velmo::ends_with("abcabc", "abc"));
  EXPECT_TRUE(velmo::ends_with("a", ""));
  EXPECT_FALSE(velmo::ends_with("bc", "abc"));
}

TEST(TextCase, FoldsAsciiOnlyWhateverTheLocale) {
  std::setlocale(LC_ALL, "");  // the user's locale must not matter
  EXPECT_EQ(velmo::to_upper("citt\xE0 abc-Z"), "CITT\xE0 ABC-Z");
  EXPECT_EQ(velmo::to_lower("CITT\xC0 ABC-z"), "citt\xC0 abc-z");
  EXPECT_EQ(velmo::to_upper_w(u"citt\u00E0 abc"), u"CITT\u00E0 ABC");
  std::setlocale(LC_ALL, "C");
}

TEST(TextTrim, SpacesAndZeros) {
  EXPECT_EQ(velmo::trim("   "), "");
  EXPECT_EQ(velmo::trim("\tx\n"), "x");
  EXPECT_EQ(velmo::trim("\v a b\f\r "), "a b");
  EXPECT_EQ(velmo::trim("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is not white space
  EXPECT_FALSE(velmo::has_edge_space(""));
  EXPECT_TRUE(velmo::has_edge_space("a "));
  EXPECT_TRUE(velmo::has_edge_space("\ta"));
  EXPECT_FALSE(velmo::has_edge_space("a b"));
  EXPECT_EQ(velmo::strip_leading_zeros("000"), "");
  EXPECT_EQ(velmo::strip_leading_zeros(""), "");
  EXPECT_EQ(velmo::strip_leading_zeros("0042"), "42");
  EXPECT_EQ(velmo::strip_leading_zeros("4200"), "4200");
  EXPECT_EQ(velmo::lpad_zero("42", 5), "00042");
  EXPECT_EQ(velmo::lpad_zero("42", 1), "42");
  EXPECT_EQ(velmo::lpad_zero("", 2), "00");
}

TEST(TextSearch, BeforeAfterBetween) {
  EXPECT_EQ(velmo::text_before("KEY=value=x", "="), "KEY");
  EXPECT_EQ(velmo::text_after("KEY=value=x", "="), "value=x");
  EXPECT_EQ(velmo::text_before("novalue", "="), "");
  EXPECT_EQ(velmo::text_after("novalue", "="), "");
  EXPECT_EQ(velmo::text_between("VARCHAR(40)", "(", ")"), "40");
  EXPECT_EQ(velmo::text_between("VARCHAR(40", "(", ")"), "");
  EXPECT_EQ(velmo::text_between("VARCHAR40)", "(", ")"), "");
  EXPECT_EQ(velmo::text_between(")a(b)", "(", ")"), "b");  // closing after the opening
}

TEST(TextSearch, Replace) {
  EXPECT_EQ(velmo::replace_all("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(velmo::replace_first("aaa", "a", "aa"), "aaaa");
  EXPECT_EQ(velmo::replace_all("a\\b\\c", "\\", "/"), "a/b/c");
  EXPECT_EQ(velmo::replace_all("abc", "", "x"), "abc");
  EXPECT_EQ(velmo::replace_all("abcabc", "bc", ""), "aa");
  EXPECT_EQ(velmo::replace_first("abc", "z", "y"), "abc");
  EXPECT_EQ(velmo::replace_all_w(u"aaa", u"a", u"aa"), u"aaaaaa");
}

TEST(TextSplit, DropsOrKeepsEmptyTokens) {
  struct Case { const char* text; const char* delims; Tokens split; Tokens keep; };
  const Case cases[] = {
      {";a;;b;", ";", {"a", "b"}, {"", "a", "", "b", ""}},
      {";", ";", {}, {""}},
      {";;", ";", {}, {"", ""}},
      {"", ";", {}, {}},
      {"a", ";", {"a"}, {"a"}},
      {"a;b", ";", {"a", "b"}, {"a", "b"}},
      {"a;;;b", ";", {"a", "b"}, {"a", "", "", "b"}},
      {";;a", ";", {"a"}, {"", "", "a"}},
      {"a;;", ";", {"a"}, {"a", "", ""}},
      {"k:v;\tx=y\r\n", ";\t\r\n", {"k:v", "x=y"}, {"k:v", "", "x=y", "", ""}},
      {"1.0 2.0", ";", {"1.0 2.0"}, {"1.0 2.0"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(velmo::split(c.text, c.delims), c.split) << '"' << c.text << '"';
    EXPECT_EQ(velmo::split_keep_empty(c.text, c.delims), c.keep) << '"' << c.text << '"';
  }
  EXPECT_EQ(velmo::split_w(u";a;;\u00E0;", u";"),
            (std::vector<std::u16string>{u"a", u"\u00E0"}));
}

TEST(TextNumbers, NumericAndIntegerTests) {
  struct Case { const char* text; bool numeric; bool integer; };
  const Case cases[] = {
      {"-1.5", true, false}, {".", true, false},  {"1-2", false, false},
      {"", false, true},     {"1.2.3", true, false}, {"-12", true, true},
      {"+1", false, false},  {" 1", false, false}, {"0042", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(velmo::is_numeric(c.text), c.numeric) << '"' << c.text << '"';
    EXPECT_EQ(velmo::is_integer(c.text), c.integer) << '"' << c.text << '"';
  }
}

TEST(TextNumbers, ReadAsAStreamDoes) {
  std::setlocale(LC_ALL, "");
  struct Case { const char* text; int32_t i; double d; };
  const Case cases[] = {
      {"12abc", 12, 12.0},        {"  -7", -7, -7.0},        {"abc", 0, 0.0},
      {"", 0, 0.0},               {"3.75x", 3, 3.75},        {"1e3", 1, 1000.0},
      {"99999999999", INT32_MAX, 99999999999.0},
      {"-99999999999", INT32_MIN, -99999999999.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(velmo::string_to_int(c.text), c.i) << c.text;
    EXPECT_DOUBLE_EQ(velmo::text_to_double(c.text), c.d) << c.text;
  }
  EXPECT_DOUBLE_EQ(velmo::wtext_to_double(u" 2.5m"), 2.5);
  EXPECT_FLOAT_EQ(velmo::string_to_float("0.1"), 0.1f);
  std::setlocale(LC_ALL, "C");
}

TEST(TextNumbers, WriteAsAStreamDoes) {
  EXPECT_EQ(velmo::float_to_string(velmo::string_to_float("1234.5678")), "1234.57");
  EXPECT_EQ(velmo::float_to_string(0.5f), "0.5");
  EXPECT_EQ(velmo::float_to_string(1e7f), "1e+07");
  EXPECT_EQ(velmo::double_to_wtext(1234.5678), u"1234.57");
  EXPECT_EQ(velmo::double_to_wtext(0.0001), u"0.0001");
  EXPECT_EQ(velmo::int_to_string(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(velmo::int_to_wstring(42), u"42");
  EXPECT_EQ(velmo::ulong_to_string(4294967295u), "4294967295");
}

TEST(TextCodePage, WideAndNarrowRoundTrip) {
  EXPECT_EQ(velmo::to_wide("citt\xE0 5\xB0 \x80"), u"citt\u00E0 5\u00B0 \u20AC");
  EXPECT_EQ(velmo::to_narrow(u"citt\u00E0 5\u00B0 \u20AC"), "citt\xE0 5\xB0 \x80");
  EXPECT_EQ(velmo::to_narrow(u"\u4E2D"), "?");

  velmo::conv_buffer buf;
  EXPECT_EQ(buf.narrow, nullptr);
  EXPECT_EQ(buf.wide, nullptr);
  buf.from_narrow("\xE0x");
  ASSERT_NE(buf.wide, nullptr);
  EXPECT_EQ(std::u16string(buf.wide), u"\u00E0x");
  buf.from_wide(u"\u00B0y");  // frees the wide block first
  EXPECT_EQ(buf.wide, nullptr);
  ASSERT_NE(buf.narrow, nullptr);
  EXPECT_STREQ(buf.narrow, "\xB0y");
  buf.release();
  EXPECT_EQ(buf.narrow, nullptr);
}

TEST(TextServerRecord, NeedsFourParts) {
  struct Rec { std::string address = "a0", name = "server", resource = "r0"; int32_t port = 80; };
  Rec r;
  EXPECT_FALSE(velmo::parse_server_record("host;name;/res", r));
  EXPECT_EQ(r.address, "a0");
  EXPECT_EQ(r.name, "server");
  EXPECT_EQ(r.resource, "r0");
  EXPECT_EQ(r.port, 80);
  EXPECT_TRUE(velmo::parse_server_record("10.0.0.1;main;/gis/srv;8080;extra", r));
  EXPECT_EQ(r.address, "10.0.0.1");
  EXPECT_EQ(r.name, "main");
  EXPECT_EQ(r.resource, "/gis/srv");
  EXPECT_EQ(r.port, 8080);
  EXPECT_TRUE(velmo::parse_server_record("h;;;81", r));  // empty parts count
  EXPECT_EQ(r.name, "");
  EXPECT_EQ(r.port, 81);
}

}  // namespace
