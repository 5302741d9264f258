#include "core/record.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>

#include "core/bin_store.h"
#include "core/tests/store_test_util.h"
#include "platform/base/codepage.h"

namespace {

using velmo::bin_store;
using velmo::record;
using velmo::record_schema;
using velmo::string_pool;
using velmo_test::Bytes;
using velmo_test::hex;
using velmo_test::to_hex;

std::string utf8(const std::u16string& w) { return platform::utf16_to_utf8(w); }

// Columns 0..5: long, double, string, char, wide string, binary.
const char* const kAllTypes = "L LONG, D DOUBLE, S STRING(20), C CHAR, W WSTRING(20), B BIN";

TEST(RecordValues, NewRecordReadsAbsent) {
  record_schema s("id_lavoro int,anno int,descrizione string(255)");
  string_pool pool;
  record r(&s, &pool);
  EXPECT_FALSE(r.is_modified());
  EXPECT_EQ(r.get_long("id_lavoro"), 0);
  EXPECT_EQ(r.get_long_at(1), 0);
  EXPECT_EQ(r.get_text("DESCRIZIONE"), "");
  for (int32_t c = 0; c < 3; ++c) EXPECT_TRUE(r.is_null_at(c));
  EXPECT_TRUE(r.is_null("anno"));
  EXPECT_EQ(r.bbox(), nullptr);
  EXPECT_EQ(r.label_point(), nullptr);
}

// One row per (column type, setter): what the four getters then give.
TEST(RecordValues, ConversionMatrix) {
  struct Case {
    const char* what;
    int32_t col;
    std::function<void(record&)> set;
    int32_t as_long;
    double as_double;
    std::string as_text;
    std::string as_wtext;  // UTF-8 of the wide result
    bool null;
  };
  auto L = [](int32_t c, int32_t v) { return [=](record& r) { r.set_long_at(c, v); }; };
  auto D = [](int32_t c, double v) { return [=](record& r) { r.set_double_at(c, v); }; };
  auto T = [](int32_t c, const char* v) { return [=](record& r) { r.set_text_at(c, v); }; };
  auto W = [](int32_t c, const char16_t* v) { return [=](record& r) { r.set_wtext_at(c, v); }; };
  const Case cases[] = {
      // long column
      {"long <- long", 0, L(0, -12), -12, -12.0, "-12", "-12", false},
      {"long <- double 2.5", 0, D(0, 2.5), 2, 2.0, "2", "2", false},
      {"long <- double -2.5", 0, D(0, -2.5), -2, -2.0, "-2", "-2", false},
      {"long <- double 1e12 (saturates)", 0, D(0, 1e12), 2147483647, 2147483647.0, "2147483647",
       "2147483647", false},
      {"long <- text 2010", 0, T(0, "2010"), 2010, 2010.0, "2010", "2010", false},
      {"long <- text 12abc", 0, T(0, "12abc"), 12, 12.0, "12", "12", false},
      {"long <- text abc", 0, T(0, "abc"), 0, 0.0, "0", "0", false},
      {"long <- wtext", 0, W(0, u" 42"), 42, 42.0, "42", "42", false},
      // double column
      {"double <- long", 1, L(1, 3), 3, 3.0, "3", "3", false},
      {"double <- double", 1, D(1, 1234.5678), 1234, 1234.5678, "1234.57", "1234.57", false},
      {"double <- double -2.5", 1, D(1, -2.5), -2, -2.5, "-2.5", "-2.5", false},
      {"double <- text", 1, T(1, "2.5e1x"), 25, 25.0, "25", "25", false},
      {"double <- wtext", 1, W(1, u"0.125"), 0, 0.125, "0.125", "0.125", false},
      // string column
      {"string <- long", 2, L(2, 65), 65, 65.0, "65", "65", false},
      {"string <- double", 2, D(2, 1234.5678), 1234, 1234.57, "1234.57", "1234.57", false},
      {"string <- text", 2, T(2, "caf\xE9"), 0, 0.0, "caf\xE9", "caf\xC3\xA9", false},
      {"string <- text 7.5 m", 2, T(2, "7.5 m"), 7, 7.5, "7.5 m", "7.5 m", false},
      {"string <- wtext", 2, W(2, u"\u20AC1"), 0, 0.0, "\x80" "1", "\xE2\x82\xAC" "1", false},
      // char column: a one-byte number
      {"char <- long 65", 3, L(3, 65), 65, 65.0, "65", "65", false},
      {"char <- long 300", 3, L(3, 300), 44, 44.0, "44", "44", false},
      {"char <- long 200", 3, L(3, 200), -56, -56.0, "-56", "-56", false},
      {"char <- double", 3, D(3, 66.9), 66, 66.0, "66", "66", false},
      {"char <- text", 3, T(3, "257"), 1, 1.0, "1", "1", false},
      {"char <- wtext", 3, W(3, u"-1"), -1, -1.0, "-1", "-1", false},
      // wide string column
      {"wstring <- long", 4, L(4, 9), 9, 9.0, "9", "9", false},
      {"wstring <- double", 4, D(4, 0.5), 0, 0.5, "0.5", "0.5", false},
      {"wstring <- text", 4, T(4, "\xE0 12"), 0, 0.0, "\xE0 12", "\xC3\xA0 12", false},
      {"wstring <- wtext", 4, W(4, u"\u0100x"), 0, 0.0, "?x", "\xC4\x80x", false},
      {"wstring <- wtext 3.5", 4, W(4, u"3.5"), 3, 3.5, "3.5", "3.5", false},
      // binary column: numbers and texts do not apply, reads are empty
      {"binary <- bytes", 5, [](record& r) { r.set_bin_at(5, "\x01\x02", 2); }, 0, 0.0, "", "",
       false},
      {"binary <- long", 5, L(5, 7), 0, 0.0, "", "", true},
      // empty and none make any column absent
      {"long <- empty text", 0, T(0, ""), 0, 0.0, "", "", true},
      {"string <- no text", 2, T(2, nullptr), 0, 0.0, "", "", true},
      {"wstring <- empty wtext", 4, W(4, u""), 0, 0.0, "", "", true},
  };
  record_schema s(kAllTypes);
  for (const Case& c : cases) {
    string_pool pool;
    record r(&s, &pool);
    c.set(r);
    EXPECT_EQ(r.get_long_at(c.col), c.as_long) << c.what;
    EXPECT_DOUBLE_EQ(r.get_double_at(c.col), c.as_double) << c.what;
    EXPECT_EQ(r.get_text_at(c.col), c.as_text) << c.what;
    EXPECT_EQ(utf8(r.get_wtext_at(c.col)), c.as_wtext) << c.what;
    EXPECT_EQ(r.is_null_at(c.col), c.null) << c.what;
    for (int32_t other = 0; other < s.column_count(); ++other)
      if (other != c.col) {
        EXPECT_TRUE(r.is_null_at(other)) << c.what << " touched " << other;
      }
  }
}

TEST(RecordValues, ModifiedFlag) {
  record_schema s(kAllTypes);
  record r(&s);
  r.set_text("s", "x");
  r.set_text("S", nullptr);  // no text: absent
  EXPECT_TRUE(r.is_null("s"));
  r.set_long_at(0, 1);
  EXPECT_TRUE(r.is_modified());
  r.set_modified(false);
  r.set_null_at(0);  // alone, leaves the flag
  EXPECT_TRUE(r.is_null_at(0));
  EXPECT_FALSE(r.is_modified());
  r.set_text_at(1, "");  // an empty text makes it absent and is a change
  EXPECT_TRUE(r.is_modified());
  r.set_modified(false);
  r.set_long("nothing", 5);
  EXPECT_FALSE(r.is_modified());
  r.clear(true);
  EXPECT_TRUE(r.is_modified());
}

TEST(RecordValues, UnknownNamesAndIndexesReadAbsentAndIgnoreWrites) {
  record_schema s("A LONG");
  record r(&s);
  r.set_long("A", 3);
  r.set_modified(false);
  EXPECT_EQ(r.get_long("B"), 0);
  EXPECT_TRUE(r.is_null("B"));
  r.set_long("B", 9);
  r.set_text("B", "x");
  r.set_text("B", nullptr);
  r.set_null("B");
  EXPECT_EQ(r.get_long_at(1), 0);
  r.set_long_at(1, 9);
  r.set_double_at(-1, 9);
  r.set_text_at(7, "x");
  EXPECT_FALSE(r.is_modified());
  EXPECT_EQ(r.get_long("a"), 3);  // names ignore case
  record no_schema;
  no_schema.set_long_at(0, 1);
  EXPECT_TRUE(no_schema.is_null_at(0));
  EXPECT_EQ(no_schema.get_text("A"), "");
}

TEST(RecordValues, StringPoolGrowsOnlyForAbsentColumns) {
  record_schema s("S STRING, T STRING");
  string_pool pool;
  record a(&s, &pool);
  record b(&s, &pool);
  a.set_text_at(0, "one");
  EXPECT_EQ(pool.size(), 1u);
  a.set_text_at(0, "two");  // present: replaced in place
  EXPECT_EQ(pool.size(), 1u);
  EXPECT_EQ(pool[0], "two");
  b.set_text_at(1, "three");
  EXPECT_EQ(pool.size(), 2u);
  a.set_null_at(0);
  a.set_text_at(0, "four");  // absent again: a new text
  EXPECT_EQ(pool.size(), 3u);
  EXPECT_EQ(a.get_text_at(0), "four");
  EXPECT_EQ(b.get_text_at(1), "three");
}

// In-place replacement with texts longer, shorter and equal in length, and
// with a view of the very text held (the bytes must survive the overwrite).
TEST(RecordValues, StringReplacedInPlaceWhateverItsLength) {
  record_schema s("S STRING");
  string_pool pool;
  record r(&s, &pool);
  r.set_text_at(0, "abc");
  for (std::string_view next : {"a longer text than before", "xy", "zz", "xyz"}) {
    r.set_text_at(0, next);
    EXPECT_EQ(r.get_text_at(0), next);
  }
  r.set_text_at(0, std::string_view(pool[0]).substr(1));  // "yz" from "xyz"
  EXPECT_EQ(r.get_text_at(0), "yz");
  r.set_text_at(0, std::string_view(pool[0]));  // itself
  EXPECT_EQ(r.get_text_at(0), "yz");
  EXPECT_EQ(pool.size(), 1u);
}

TEST(RecordValues, WideAndBinaryValuesAreOwned) {
  record_schema s("W WSTRING(10), B BIN, V WSTRING");
  record r(&s);
  r.set_wtext_at(0, u"abc");
  r.set_bin_at(1, "\x00\x01\x02", 3);
  r.set_wtext_at(2, u"zz");
  r.set_wtext_at(0, u"de");  // replaced in place
  EXPECT_EQ(r.get_wtext_at(0), u"de");
  EXPECT_EQ(to_hex(r.get_bin_at(1).data(), r.get_bin_at(1).size()), "00 01 02");
  r.set_null_at(0);
  EXPECT_TRUE(r.get_wtext_at(0).empty());
  r.set_wtext_at(0, u"again");
  EXPECT_EQ(r.get_wtext_at(0), u"again");
  EXPECT_EQ(r.get_wtext_at(2), u"zz");
  r.set_bin_at(1, "\x09", 1);
  bin_store out(1);
  r.put_bin_at(1, out);
  r.put_bin_at(0, out);  // not binary: nothing
  EXPECT_EQ(to_hex(out), "01 01 00 00 00 09");
  r.set_bin_at(0, "x", 1);  // not binary: nothing
  EXPECT_EQ(r.get_wtext_at(0), u"again");
}

TEST(RecordValues, BoxesAndClear) {
  record_schema s("A LONG");
  record r(&s);
  const double box[4] = {1, 2, 3, 4};
  const double pt[2] = {5, 6};
  r.set_bbox(box);
  r.set_label_point(pt);
  r.set_long_at(0, 1);
  r.clear(true);
  ASSERT_NE(r.bbox(), nullptr);
  EXPECT_EQ(r.bbox()[3], 4);
  EXPECT_EQ(r.label_point()[1], 6);
  EXPECT_TRUE(r.is_null_at(0));
  r.set_long_at(0, 1);  // no value buffer after clear
  EXPECT_TRUE(r.is_null_at(0));
  r.attach_schema(&s);
  EXPECT_EQ(r.bbox(), nullptr);
  r.set_long_at(0, 1);
  EXPECT_EQ(r.get_long_at(0), 1);
  r.set_bbox(nullptr);
  EXPECT_EQ(r.bbox(), nullptr);
}

TEST(RecordCopies, AssignCopiesEveryPresentValue) {
  record_schema s(kAllTypes);
  string_pool pool_a, pool_b;
  record a(&s, &pool_a);
  a.set_long_at(0, 5);
  a.set_text_at(2, "txt");
  a.set_long_at(3, -3);
  a.set_wtext_at(4, u"w");
  a.set_bin_at(5, "\x07\x08", 2);
  record b(nullptr, &pool_b);
  const double box[4] = {1, 1, 2, 2};
  b.set_bbox(box);
  b.assign(a);
  EXPECT_EQ(b.schema(), &s);
  EXPECT_TRUE(b.is_modified());
  EXPECT_NE(b.bbox(), nullptr);  // kept
  EXPECT_EQ(b.get_long_at(0), 5);
  EXPECT_TRUE(b.is_null_at(1));
  EXPECT_EQ(b.get_text_at(2), "txt");
  EXPECT_EQ(pool_b.size(), 1u);  // the text landed in b's pool
  EXPECT_EQ(b.get_long_at(3), -3);
  EXPECT_EQ(b.get_wtext_at(4), u"w");
  EXPECT_EQ(b.get_bin_at(5).size(), 2u);
  a.set_bin_at(5, "\x01", 1);
  EXPECT_EQ(b.get_bin_at(5)[0], 7);  // its own copy
}

TEST(RecordCopies, CopyMatchingByNameTypeAndWidth) {
  record_schema from("ID LONG, AREA LONG, NOTE STRING(40), CODE STRING(10), K CHAR, EXTRA DOUBLE, GONE LONG");
  record_schema to("id LONG, area DOUBLE, note STRING(20), code STRING(10), k DOUBLE, extra LONG, gone LONG");
  record src(&from);
  src.set_long("ID", 1);
  src.set_long("AREA", 250);
  src.set_text("NOTE", "long note");
  src.set_text("CODE", "C1");
  src.set_long("K", 4);
  src.set_double("EXTRA", 2.5);
  record dst(&to);
  dst.set_text("note", "keep");
  dst.set_long("extra", 99);
  dst.set_long("gone", 8);
  dst.copy_matching(src);
  EXPECT_EQ(dst.get_long("id"), 1);            // same type
  EXPECT_DOUBLE_EQ(dst.get_double("area"), 250);  // long into double
  EXPECT_EQ(dst.get_text("note"), "keep");      // width 40 into 20: not copied
  EXPECT_EQ(dst.get_text("code"), "C1");
  EXPECT_DOUBLE_EQ(dst.get_double("k"), 4);     // char into double
  EXPECT_EQ(dst.get_long("extra"), 99);         // double into long: not copied
  EXPECT_EQ(dst.get_long("gone"), 8);           // absent in the source: left alone
}

TEST(RecordImage, GoldenVector) {
  record_schema s("A LONG, B DOUBLE, C STRING");
  record r(&s);
  r.set_long_at(0, 7);
  r.set_text_at(2, "ab");
  const char* golden = "0B 00 00 00 01 07 00 00 00 00 01 02 00 61 62";

  bin_store out(0);
  r.write_binary(out);
  EXPECT_EQ(to_hex(out), golden);
  std::ostringstream os;
  r.write_binary(os);
  const std::string streamed = os.str();
  EXPECT_EQ(to_hex(Bytes(streamed.begin(), streamed.end())), golden);

  for (int form = 0; form < 2; ++form) {
    record back(&s);
    back.set_double_at(1, 9);  // must become absent
    bool whole;
    if (form == 0) {
      out.rewind();
      whole = back.read_binary(out);
    } else {
      std::istringstream is(os.str());
      whole = back.read_binary(is);
    }
    EXPECT_TRUE(whole);
    EXPECT_EQ(back.get_long_at(0), 7);
    EXPECT_TRUE(back.is_null_at(1));
    EXPECT_EQ(back.get_text_at(2), "ab");
  }
}

TEST(RecordImage, EveryTypeRoundTrips) {
  record_schema s(kAllTypes);
  record r(&s);
  r.set_long_at(0, -5);
  r.set_double_at(1, 0.25);
  r.set_text_at(2, "s");
  r.set_long_at(3, -1);
  r.set_wtext_at(4, u"\u00E8");
  r.set_bin_at(5, "\xAA", 1);
  bin_store out(0);
  r.write_binary(out);
  EXPECT_EQ(to_hex(out),
            to_hex(hex("21 00 00 00  01 FB FF FF FF  01 00 00 00 00 00 00 D0 3F  01 01 00 73  01 FF  "
                       "01 01 00 00 00 E8 00  01 01 00 00 00 AA")));
  record back(&s);
  out.rewind();
  EXPECT_TRUE(back.read_binary(out));
  EXPECT_EQ(back.get_long_at(0), -5);
  EXPECT_EQ(back.get_double_at(1), 0.25);
  EXPECT_EQ(back.get_text_at(2), "s");
  EXPECT_EQ(back.get_long_at(3), -1);
  EXPECT_EQ(back.get_wtext_at(4), u"\u00E8");
  EXPECT_EQ(back.get_bin_at(5)[0], 0xAA);

  bin_store marked(1);  // a marked store carries the image as one block value
  r.write_binary(marked);
  EXPECT_EQ(marked.size(), out.size() + 1);
  EXPECT_TRUE(marked.get_present());
  record again(&s);
  EXPECT_TRUE(again.read_binary(marked));
  EXPECT_EQ(again.get_wtext_at(4), u"\u00E8");
}

TEST(RecordImage, CutAndOddImages) {
  record_schema s("A LONG, B DOUBLE, C STRING, D LONG");
  const struct {
    const char* what;
    const char* image;
    bool whole;
    const char* a;  // get_text of each column, "null" when absent
    const char* b;
    const char* c;
    const char* d;
  } cases[] = {
      {"ends after A's presence byte", "01 00 00 00 01", true, "0", "null", "null", "null"},
      // A cut long consumes nothing, so its bytes are read as what follows.
      {"long cut inside its bytes", "03 00 00 00 01 07 00", true, "0", "0", "null", "null"},
      {"double cut", "07 00 00 00 01 07 00 00 00 01 00", true, "7", "0", "null", "null"},
      {"string cut", "0B 00 00 00 01 07 00 00 00 00 01 05 00 61 62", true, "7", "null", "null",
       "0"},
      {"present empty string", "0A 00 00 00 00 00 01 00 00 01 09 00 00 00", true, "null", "null",
       "null", "9"},
      {"payload shorter than announced", "20 00 00 00 01 02 00 00 00", false, "2", "null", "null",
       "null"},
      {"length cut", "0B 00", false, "null", "null", "null", "null"},
      {"nothing", "", false, "null", "null", "null", "null"},
      {"huge length", "FF FF FF FF 01 03 00 00 00", false, "3", "null", "null", "null"},
  };
  for (const auto& c : cases) {
    Bytes b = hex(c.image);
    for (int form = 0; form < 2; ++form) {
      record r(&s);
      r.set_long_at(3, 1);  // every column is set from the image
      bool whole;
      if (form == 0) {
        bin_store in(0);
        in.attach(b.data(), uint32_t(b.size()));
        whole = r.read_binary(in);
      } else {
        std::istringstream is(std::string(b.begin(), b.end()));
        whole = r.read_binary(is);
      }
      auto text = [&](int32_t col) { return r.is_null_at(col) ? std::string("null") : r.get_text_at(col); };
      EXPECT_EQ(whole, c.whole) << c.what << " form " << form;
      EXPECT_EQ(text(0), c.a) << c.what << " form " << form;
      EXPECT_EQ(text(1), c.b) << c.what << " form " << form;
      EXPECT_EQ(text(2), c.c) << c.what << " form " << form;
      EXPECT_EQ(text(3), c.d) << c.what << " form " << form;
    }
  }
}

// Wide strings, blocks and chars cut at each place: a cut count or length
// keeps its prefix consumed, so what follows is read from the body's bytes.
TEST(RecordImage, CutWideBlockAndCharValues) {
  record_schema s("W WSTRING, B BIN, C CHAR");
  const struct {
    const char* what;
    const char* payload;
    const char* w;  // get_text, "null" when absent
    const char* b;  // block size, "null" when absent
    const char* c;
  } cases[] = {
      {"all whole", "01 01 00 00 00 E8 00 01 02 00 00 00 AA BB 01 41", "\xE8", "2", "65"},
      {"wide body cut", "01 03 00 00 00 41 00", "null", "0", "null"},
      {"wide empty", "01 00 00 00 00 00 00", "null", "null", "null"},
      {"wide count cut", "01 02 00", "null", "0", "null"},  // B reads the 02 as its presence
      {"block body cut", "00 01 05 00 00 00 AA", "null", "null", "0"},
      {"block empty", "00 01 00 00 00 00 01 FE", "null", "0", "-2"},
      {"char cut", "00 00 01", "null", "null", "0"},
  };
  for (const auto& c : cases) {
    Bytes payload = hex(c.payload);
    Bytes image = {uint8_t(payload.size()), 0, 0, 0};
    image.insert(image.end(), payload.begin(), payload.end());
    record r(&s);
    r.set_long_at(2, 9);  // every column is set from the image
    r.set_wtext_at(0, u"x");
    bin_store in(0);
    in.attach(image.data(), uint32_t(image.size()));
    EXPECT_TRUE(r.read_binary(in)) << c.what;
    EXPECT_EQ(r.is_null_at(0) ? std::string("null") : r.get_text_at(0), c.w) << c.what;
    EXPECT_EQ(r.is_null_at(1) ? std::string("null") : std::to_string(r.get_bin_at(1).size()), c.b)
        << c.what;
    EXPECT_EQ(r.is_null_at(2) ? std::string("null") : r.get_text_at(2), c.c) << c.what;
  }
}

TEST(RecordImage, PresentEmptyStringReadsBackAbsent) {
  record_schema s("S STRING, W WSTRING");
  string_pool pool;
  record r(&s, &pool);
  r.set_text_at(0, "x");
  pool[0].clear();  // a present string whose text is empty
  bin_store out(0);
  r.write_binary(out);
  EXPECT_EQ(to_hex(out), "04 00 00 00 01 00 00 00");
  record back(&s);
  EXPECT_TRUE(back.read_binary(out));
  EXPECT_TRUE(back.is_null_at(0));
}

TEST(RecordImage, LongStringsAreCutToTheSixteenBitLength) {
  record_schema s("S STRING");
  record r(&s);
  r.set_text_at(0, std::string(70000, 'x'));
  bin_store out(0);
  r.write_binary(out);
  EXPECT_EQ(out.size(), 4u + 1 + 2 + 65535);
  record back(&s);
  EXPECT_TRUE(back.read_binary(out));
  EXPECT_EQ(back.get_text_at(0).size(), 65535u);
}

}  // namespace
