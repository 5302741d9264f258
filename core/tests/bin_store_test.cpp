#include "core/bin_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/hashes.h"
#include "core/tests/store_test_util.h"
#include "platform/base/codepage.h"
#include "platform/base/temp_dir.h"
#include "core/coding.h"
#include "testsupport/files.h"

namespace {

using velmo::bin_store;
using velmo_test::Bytes;
using velmo_test::hex;
using velmo_test::to_hex;

std::string text_repr(const char* p, const bin_store& s) {
  if (p == nullptr) return "null";
  return "t:" + to_hex(reinterpret_cast<const uint8_t*>(p), s.text_length());
}

// How a value's bytes behave when cut short: a fixed-size value, or a length
// prefix and a body.
struct Layout {
  uint32_t fixed = 0;
  uint32_t prefix = 0;
  uint32_t body = 0;
};

struct WriterCase {
  const char* name;
  std::function<void(bin_store&)> write;
  const char* plain;   // bytes without markers
  const char* marked;  // bytes in marker mode
  bool has_marker;     // false: the value never carries a presence byte
  std::function<std::string(bin_store&)> read;
  std::string want;       // what read gives on the whole value
  Layout layout;          // for the cut copies; all 0: not checked generically
  std::string when_zero;  // read of a fixed value or a prefix that is cut
};

std::string read_or_absent(const WriterCase& c, bin_store& s) {
  if (c.has_marker && !s.get_present()) return "absent";
  return c.read(s);
}

struct Rect {
  double x1, y1, x2, y2;
};

const std::vector<WriterCase>& writer_cases() {
  static const std::vector<WriterCase> cases = {
      {"byte", [](bin_store& s) { s.put_byte(0xAB); }, "AB", "01 AB", true,
       [](bin_store& s) { return std::to_string(s.get_byte()); }, "171", {1}, "0"},
      {"char", [](bin_store& s) { s.put_char('A'); }, "41", "01 41", true,
       [](bin_store& s) { return std::to_string(int(s.get_char())); }, "65", {1}, "0"},
      {"short", [](bin_store& s) { s.put_short(0x1234); }, "34 12", "01 34 12", true,
       [](bin_store& s) { return std::to_string(s.get_short()); }, "4660", {2}, "0"},
      {"int", [](bin_store& s) { s.put_int(7); }, "07 00 00 00", "01 07 00 00 00", true,
       [](bin_store& s) { return std::to_string(s.get_int()); }, "7", {4}, "0"},
      {"long", [](bin_store& s) { s.put_long(-2); }, "FE FF FF FF", "01 FE FF FF FF", true,
       [](bin_store& s) { return std::to_string(s.get_long()); }, "-2", {4}, "0"},
      {"double", [](bin_store& s) { s.put_double(1.0); }, "00 00 00 00 00 00 F0 3F",
       "01 00 00 00 00 00 00 F0 3F", true,
       [](bin_store& s) { return std::to_string(s.get_double()); }, "1.000000", {8}, "0.000000"},
      {"bytes", [](bin_store& s) { s.put_bytes("xyz", 3); }, "78 79 7A", "01 78 79 7A", true,
       [](bin_store& s) {
         const uint8_t* p = s.get_bytes(3);
         return p ? to_hex(p, 3) : std::string("null");
       },
       "78 79 7A", {3}, "null"},
      {"chars", [](bin_store& s) { s.put_chars("ab", 2); }, "02 00 61 62", "01 02 00 61 62", true,
       [](bin_store& s) { return text_repr(s.get_string(), s); }, "t:61 62", {0, 2, 2}, "t:"},
      {"string", [](bin_store& s) { s.put_string("ab"); }, "02 00 61 62", "01 02 00 61 62", true,
       [](bin_store& s) { return text_repr(s.get_string(), s); }, "t:61 62", {0, 2, 2}, "t:"},
      {"string with NUL", [](bin_store& s) { s.put_string(std::string_view("a\0b", 3)); },
       "03 00 61 00 62", "01 03 00 61 00 62", true,
       [](bin_store& s) { return text_repr(s.get_string(), s); }, "t:61 00 62", {0, 2, 3}, "t:"},
      {"empty string", [](bin_store& s) { s.put_string("", false); }, "00 00", "01 00 00", true,
       [](bin_store& s) { return text_repr(s.get_string(), s); }, "t:", {0, 2, 0}, "t:"},
      {"null string", [](bin_store& s) { s.put_string("", true); }, "", "00", true,
       [](bin_store& s) { return text_repr(s.get_string(), s); }, "", {}, ""},
      {"null flag, text given", [](bin_store& s) { s.put_string("x", true); }, "01 00 78",
       "01 01 00 78", true, [](bin_store& s) { return text_repr(s.get_string(), s); }, "t:78",
       {0, 2, 1}, "t:"},
      {"wstring", [](bin_store& s) { s.put_wstring(u"a\u00E9"); }, "02 00 00 00 61 00 E9 00",
       "01 02 00 00 00 61 00 E9 00", true,
       [](bin_store& s) {
         const char16_t* w = s.get_wstring();
         return w ? "w:" + platform::utf16_to_utf8(std::u16string_view(w, s.wstring_length()))
                  : std::string("null");
       },
       "w:a\xC3\xA9", {0, 4, 4}, "w:"},
      {"null wstring", [](bin_store& s) { s.put_wstring(u"", true); }, "", "00", true,
       [](bin_store& s) { return s.get_wstring() ? "w" : "null"; }, "", {}, ""},
      {"wstring_mb", [](bin_store& s) { s.put_wstring_mb(u"a\u00E9\u20AC"); }, "03 00 61 E9 80",
       "01 03 00 61 E9 80", true, [](bin_store& s) { return text_repr(s.get_string(), s); },
       "t:61 E9 80", {0, 2, 3}, "t:"},
      // A character outside the code page converts to one '?': the prefix
      // counts the converted bytes, not the UTF-16 units.
      {"wstring_mb outside the code page", [](bin_store& s) { s.put_wstring_mb(u"\U0001F600"); },
       "01 00 3F", "01 01 00 3F", true, [](bin_store& s) { return text_repr(s.get_string(), s); },
       "t:3F", {0, 2, 1}, "t:"},
      {"blob", [](bin_store& s) { s.put_blob("\x01\x02", 2); }, "02 00 00 00 01 02",
       "01 02 00 00 00 01 02", true,
       [](bin_store& s) {
         const uint8_t* p = nullptr;
         uint32_t n = 99;
         s.get_blob(&p, &n);
         return p ? "b:" + to_hex(p, n) : "null " + std::to_string(n);
       },
       "b:01 02", {0, 4, 2}, "b:"},
      {"empty blob", [](bin_store& s) { s.put_blob(nullptr, 0); }, "00 00 00 00", "01 00 00 00 00",
       true,
       [](bin_store& s) {
         const uint8_t* p = nullptr;
         uint32_t n = 99;
         s.get_blob(&p, &n);
         return p ? "b:" + to_hex(p, n) : "null " + std::to_string(n);
       },
       "b:", {0, 4, 0}, "b:"},
      {"null marker", [](bin_store& s) { s.put_marker(0); }, "", "00", true,
       [](bin_store&) { return std::string("-"); }, "", {}, ""},
      {"null", [](bin_store& s) { s.put_null(); }, "", "00", true,
       [](bin_store&) { return std::string("-"); }, "", {}, ""},
      {"marker 5", [](bin_store& s) { s.put_marker(5); }, "", "05", true,
       [](bin_store&) { return std::string("-"); }, "-", {}, ""},
      {"item mark", [](bin_store& s) { s.put_item_mark(); }, "01", "01 01", true,
       [](bin_store& s) { return std::to_string(s.get_byte()); }, "1", {1}, "0"},
      {"end mark", [](bin_store& s) { s.put_end_mark(); }, "00", "01 00", true,
       [](bin_store& s) { return std::to_string(s.get_byte()); }, "0", {1}, "0"},
      {"bbox, corners swapped", [](bin_store& s) { s.put_bbox(10, 20, 5, 30); },
       "00 00 00 00 00 00 14 40  00 00 00 00 00 00 34 40  00 00 00 00 00 00 24 40  "
       "00 00 00 00 00 00 3E 40",
       "00 00 00 00 00 00 14 40  00 00 00 00 00 00 34 40  00 00 00 00 00 00 24 40  "
       "00 00 00 00 00 00 3E 40",
       false,
       [](bin_store& s) {
         std::string out;
         for (int i = 0; i < 4; ++i) out += std::to_string(int(s.get_double())) + " ";
         return out;
       },
       "5 20 10 30 ", {}, ""},
      {"rect", [](bin_store& s) { s.put_rect(Rect{1, 4, 3, 2}); },
       "00 00 00 00 00 00 F0 3F  00 00 00 00 00 00 00 40  00 00 00 00 00 00 08 40  "
       "00 00 00 00 00 00 10 40",
       "00 00 00 00 00 00 F0 3F  00 00 00 00 00 00 00 40  00 00 00 00 00 00 08 40  "
       "00 00 00 00 00 00 10 40",
       false,
       [](bin_store& s) {
         std::string out;
         for (int i = 0; i < 4; ++i) out += std::to_string(int(s.get_double())) + " ";
         return out;
       },
       "1 2 3 4 ", {}, ""},
      {"date", [](bin_store& s) { s.put_date("20110404"); }, "DB 07 04 04 00 00 00",
       "01 DB 07 04 04 00 00 00", true, [](bin_store& s) { return s.get_date(); },
       "20110404000000", {}, ""},
      {"date-time", [](bin_store& s) { s.put_date("20111231235959"); }, "DB 07 0C 1F 17 3B 3B",
       "01 DB 07 0C 1F 17 3B 3B", true, [](bin_store& s) { return s.get_date(); },
       "20111231235959", {}, ""},
  };
  return cases;
}

TEST(BinStoreGolden, EveryWriterWithAndWithoutMarkers) {
  for (const WriterCase& c : writer_cases()) {
    for (int markers : {0, 1}) {
      bin_store s(markers);
      c.write(s);
      EXPECT_EQ(to_hex(s), to_hex(hex(markers ? c.marked : c.plain)))
          << c.name << (markers ? " (markers)" : "");
    }
  }
}

TEST(BinStoreGolden, EveryReaderOnWrittenBytes) {
  for (const WriterCase& c : writer_cases()) {
    for (int markers : {0, 1}) {
      Bytes bytes = hex(markers ? c.marked : c.plain);
      if (bytes.empty()) continue;  // a null written without markers is nothing
      bin_store s(markers);
      s.attach(bytes.data(), uint32_t(bytes.size()));
      std::string want = c.want;
      if (markers && bytes[0] == 0 && c.has_marker) want = "absent";
      EXPECT_EQ(read_or_absent(c, s), want) << c.name << (markers ? " (markers)" : "");
      EXPECT_EQ(s.read_position(), bytes.size()) << c.name;
    }
  }
}

TEST(BinStoreGolden, EveryReaderOnCutCopies) {
  for (const WriterCase& c : writer_cases()) {
    const Layout& l = c.layout;
    if (l.fixed == 0 && l.prefix == 0) continue;
    for (int markers : {0, 1}) {
      Bytes whole = hex(markers ? c.marked : c.plain);
      const uint32_t m = markers ? 1 : 0;
      for (uint32_t cut = 0; cut < whole.size(); ++cut) {
        Bytes bytes(whole.begin(), whole.begin() + cut);
        bin_store s(markers);
        s.attach(bytes.data(), cut);
        std::string want;
        uint32_t pos;
        if (m == 1 && cut == 0) {
          want = "absent";
          pos = 0;
        } else if (l.fixed != 0 || cut - m < l.prefix) {
          want = c.when_zero;  // the value or its prefix reads as 0
          pos = m;
        } else {
          want = c.want.rfind("b:", 0) == 0 ? "null 0" : "null";
          pos = m + l.prefix;  // the prefix stays consumed
        }
        EXPECT_EQ(read_or_absent(c, s), want) << c.name << " cut to " << cut << (markers ? " (markers)" : "");
        EXPECT_EQ(s.read_position(), pos) << c.name << " cut to " << cut;
      }
    }
  }
}

TEST(BinStoreRead, LongTextIsU32Prefixed) {
  Bytes b = hex("03 00 00 00 61 62 63  05 00 00 00 61");
  bin_store s(0);
  s.attach(b.data(), uint32_t(b.size()));
  const char* t = s.get_text();
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t, "abc");
  EXPECT_EQ(s.get_text(), nullptr);  // 5 announced, 1 left
  EXPECT_EQ(s.read_position(), 11u);
}

TEST(BinStoreRead, HugeLengthsNeverReadOrAllocatePastTheBuffer) {
  Bytes b = hex("FF FF FF FF 61");
  bin_store s(0);
  s.attach(b.data(), uint32_t(b.size()));
  EXPECT_EQ(s.get_wstring(), nullptr);
  s.rewind();
  EXPECT_EQ(s.get_text(), nullptr);
  s.rewind();
  const uint8_t* p = reinterpret_cast<const uint8_t*>(1);
  uint32_t n = 7;
  s.get_blob(&p, &n);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(s.get_bytes(0xFFFFFFFFu), nullptr);
}

TEST(BinStoreRead, DateFieldsPastTheEndReadAsZero) {
  const struct {
    const char* bytes;
    const char* want;
  } cases[] = {
      {"DB 07 0C 1F 17 3B 3B", "20111231235959"},
      {"DB 07 01 02 03 04 05", "20110102030405"},
      {"DB 07 04", "20110400000000"},
      {"DB", "00000000000000"},
      {"", "00000000000000"},
  };
  for (const auto& c : cases) {
    Bytes b = hex(c.bytes);
    bin_store s(0);
    s.attach(b.data(), uint32_t(b.size()));
    EXPECT_EQ(s.get_date(), c.want) << c.bytes;
  }
}

TEST(BinStoreRead, TextsOfEveryShortLengthRoundTrip) {
  // Short texts take a different copy path by length: check each one.
  std::string source(100, ' ');
  for (size_t i = 0; i < source.size(); ++i) source[i] = char('!' + i);
  bin_store s(1);
  for (size_t n = 0; n <= 100; ++n) s.put_string(std::string_view(source).substr(0, n));
  for (size_t n = 0; n <= 100; ++n) {
    ASSERT_TRUE(s.get_present());
    const char* t = s.get_string();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t, s.text_length()), source.substr(0, n)) << n;
  }
  EXPECT_EQ(s.remaining(), 0u);
}

TEST(BinStoreRead, ScratchTextsStayUntilTheNextGetterOfTheirKind) {
  bin_store s(0);
  s.put_string("first");
  s.put_wstring(u"wide");
  s.put_string("second, longer");
  const char* a = s.get_string();
  const char16_t* w = s.get_wstring();
  EXPECT_STREQ(a, "first");
  EXPECT_EQ(std::u16string(w), u"wide");
  const char* b = s.get_string();
  EXPECT_STREQ(b, "second, longer");
  EXPECT_EQ(std::u16string(w), u"wide");  // the wide scratch is untouched
}

TEST(BinStoreGrowth, FirstBlockThenDoublingOrExact) {
  bin_store s(0);
  EXPECT_EQ(s.data(), nullptr);
  s.put_int(1);
  EXPECT_EQ(s.capacity(), 256u);
  Bytes fill(252, 0x55);
  s.put_bytes(fill.data(), uint32_t(fill.size()));
  EXPECT_EQ(s.capacity(), 256u);
  s.put_byte(9);  // the 257th byte
  EXPECT_EQ(s.capacity(), 512u);
  EXPECT_EQ(s.size(), 257u);
  EXPECT_EQ(s.data()[0], 1);
  EXPECT_EQ(s.data()[256], 9);

  bin_store big(0);
  Bytes three_hundred(300, 1);
  big.put_bytes(three_hundred.data(), 300);
  EXPECT_EQ(big.capacity(), 300u);
  big.put_byte(2);
  EXPECT_EQ(big.capacity(), 600u);
}

TEST(BinStoreLifecycle, AttachBorrowsUntilAWriteNeedsRoom) {
  Bytes b = hex("07 00 00 00");
  bin_store s(0);
  s.attach(b.data(), 4);
  EXPECT_FALSE(s.owns_data());
  EXPECT_EQ(s.data(), b.data());
  s.put_int(8);
  EXPECT_TRUE(s.owns_data());
  EXPECT_NE(s.data(), b.data());
  EXPECT_EQ(to_hex(s), "07 00 00 00 08 00 00 00");
  EXPECT_EQ(to_hex(b), "07 00 00 00");  // the caller's bytes are untouched
  EXPECT_EQ(s.get_int(), 7);
  EXPECT_EQ(s.get_int(), 8);
}

TEST(BinStoreLifecycle, ResetKeepsMarkerModeClearDropsIt) {
  bin_store s(1);
  s.put_int(1);
  s.reset();
  EXPECT_EQ(s.size(), 0u);
  EXPECT_EQ(s.capacity(), 0u);
  EXPECT_EQ(s.data(), nullptr);
  EXPECT_TRUE(s.marker_mode());
  s.put_int(1);
  EXPECT_EQ(s.size(), 5u);
  s.clear();
  EXPECT_FALSE(s.marker_mode());
  s.put_int(1);
  EXPECT_EQ(s.size(), 4u);
  EXPECT_FALSE(bin_store(2).marker_mode());  // only 1 turns markers on
  EXPECT_TRUE(bin_store::init_marked().marker_mode());
  EXPECT_TRUE(bin_store::init_with_markers().marker_mode());
}

TEST(BinStoreLifecycle, MoveHandsOverBytesAndScratch) {
  bin_store a(1);
  a.put_string("abc");
  bin_store b(std::move(a));
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_TRUE(b.get_present());
  EXPECT_STREQ(b.get_string(), "abc");
  bin_store c(0);
  c = std::move(b);
  EXPECT_TRUE(c.marker_mode());
  EXPECT_EQ(c.size(), 6u);
}

TEST(BinStoreGolden, ListsOfRecords) {
  bin_store empty(1);
  empty.put_end_mark();
  EXPECT_EQ(to_hex(empty), "01 00");
  bin_store one(1);
  one.put_item_mark();
  one.put_int(5);
  one.put_end_mark();
  EXPECT_EQ(to_hex(one), "01 01 01 05 00 00 00 01 00");
}

TEST(BinStoreGolden, RequestHeaderIsTagRandomBytesAndTheirHash) {
  for (int marked : {0, 1}) {
    bin_store s(marked);
    s.put_request_header();
    ASSERT_EQ(s.size(), 11u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()), 3), "tol");
    const uint32_t stored = velmo::decode_fixed32(s.data() + 7);
    EXPECT_EQ(stored, velmo::elf_hash(s.data() + 3, 4));
  }
}

struct SkipCase {
  int32_t code;
  uint8_t flags;
  int markers;
  const char* bytes;
  uint32_t end;
};

TEST(BinStoreSkip, EveryTypeCodeAndMode) {
  const SkipCase cases[] = {
      {0, 0, 1, "01 AA", 2},
      {0, 0, 1, "00 AA", 1},  // null: only the presence byte
      {0, 0, 0, "AA", 1},
      {1, 0, 1, "01 34 12", 3},
      {1, 0, 0, "34 12", 2},
      {2, 0, 1, "01 07 00 00 00", 5},
      {2, 0, 0, "07 00 00 00", 4},
      {2, 0, 0, "07 00", 0},  // cut: nothing skipped
      {3, 0, 1, "01 02 00 61 62", 5},
      {3, 0, 1, "00", 1},
      {3, 0, 0, "02 00 61 62", 4},
      {3, 0, 0, "0A 00 61 62 63 64", 2},  // cut body: the prefix stays consumed
      {4, 0, 1, "01", 0},
      {4, 0, 0, "01", 0},
      {5, 0, 1, "01 00 00 00 00 00 00 F0 3F", 9},
      {5, 0, 0, "00 00 00 00 00 00 F0 3F", 8},
      {5, 8, 1, "00 00 00 00 00 00 F0 3F", 8},  // no presence byte with flag 8
      {5, 8, 0, "00 00 00 00 00 00 F0 3F", 8},
      {6, 0, 1, "01 02 00 00 00 61 62", 7},
      {6, 0, 0, "02 00 00 00 61 62", 6},
      {6, 0, 1, "01 FF FF FF FF 61", 5},  // a huge length: the prefix only
      {7, 0, 1, "01 00 00", 3},                          // count 0
      {7, 0, 1, "01 02 00 01 01 00 61 00", 8},           // second item null
      {7, 0, 0, "02 00 01 00 61 01 00 62", 8},           // no presence bytes
      {7, 0, 0, "00 80 01 00 61", 2},                    // count 32768 reads negative
      {7, 0, 1, "00 02 00", 1},                          // null list
      {8, 0, 1, "01 DB 07 01 02 03 04 05", 8},
      {8, 0, 0, "DB 07 01 02 03 04 05", 7},
      {8, 0, 0, "DB 07 01", 3},  // cut: the fields that remain
      {9, 0, 1, "01 01 00 00 00 61 00", 7},
      {9, 0, 0, "01 00 00 00 61 00", 6},
      {10, 0, 1, "01 01 00 01 01 00 00 00 61 00", 10},
      {10, 0, 0, "01 00 01 00 00 00 61 00", 8},
      {11, 0, 1, "01", 0},
      {11, 0, 0, "01", 0},
      {12, 0, 1, "01", 0},
      {12, 0, 0, "01", 0},
      {13, 0, 1, "00000000000000000000000000000000 00000000000000000000000000000000", 32},
      {13, 0, 0, "00000000000000000000000000000000 00000000", 16},  // 20 bytes: two doubles
      {14, 0, 1, "01", 0},
      {14, 0, 0, "01", 0},
      {15, 0, 1, "01 02 00 00 00 01 02", 7},
      {15, 0, 0, "02 00 00 00 01 02", 6},
      {16, 0, 1, "01 01", 0},
      {255, 0, 0, "01 01", 0},
  };
  for (const SkipCase& c : cases) {
    Bytes b = hex(c.bytes);
    bin_store s(c.markers);
    s.attach(b.data(), uint32_t(b.size()));
    s.skip_value(c.code, c.flags);
    EXPECT_EQ(s.read_position(), c.end)
        << "code " << c.code << " flags " << int(c.flags) << " markers " << c.markers << ": "
        << c.bytes;
  }
}

class BinStoreFiles : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return dir_.file(name); }
  void write(const char* name, const Bytes& content) const {
    velmo::testing::spit(path(name), std::string(content.begin(), content.end()));
  }
  Bytes read(const char* name) const {
    const std::string bytes = velmo::testing::slurp(path(name));
    return Bytes(bytes.begin(), bytes.end());
  }
  platform::temp_dir dir_;
};

TEST_F(BinStoreFiles, PutFileWritesABlockOrTheNullMarker) {
  bin_store missing(1);
  EXPECT_FALSE(missing.put_file(path("missing")));
  EXPECT_EQ(to_hex(missing), "00");
  bin_store missing_plain(0);
  EXPECT_FALSE(missing_plain.put_file(path("missing")));
  EXPECT_EQ(missing_plain.size(), 0u);

  write("empty", {});
  bin_store empty(1);
  EXPECT_TRUE(empty.put_file(path("empty")));
  EXPECT_EQ(to_hex(empty), "00");

  Bytes content(5000);
  for (size_t i = 0; i < content.size(); ++i) content[i] = uint8_t(i * 7);
  write("data", content);
  for (int markers : {0, 1}) {
    bin_store s(markers);
    EXPECT_TRUE(s.put_file(path("data")));
    ASSERT_EQ(s.size(), 4 + 5000u + markers);
    if (markers) {
      EXPECT_TRUE(s.get_present());
    }
    EXPECT_EQ(s.get_int(), 5000);
    EXPECT_EQ(std::memcmp(s.data() + s.read_position(), content.data(), 5000), 0);

    s.rewind();
    if (markers) s.get_present();
    ASSERT_TRUE(s.get_file(path("copy")));
    EXPECT_EQ(read("copy"), content);
    EXPECT_EQ(s.read_position(), s.size());
  }
}

TEST_F(BinStoreFiles, GetFileRefusesABlockPastTheEnd) {
  Bytes b = hex("05 00 00 00 01 02");
  bin_store s(0);
  s.attach(b.data(), uint32_t(b.size()));
  EXPECT_FALSE(s.get_file(path("out")));
  EXPECT_FALSE(std::filesystem::exists(path("out")));
  EXPECT_EQ(s.read_position(), 4u);
}

TEST(StoreFillerError, CarriesFieldAndCode) {
  velmo::ex_store_filler e("geom:polygon", 3);
  velmo::ex_store_filler copy = e;
  EXPECT_EQ(copy.field(), "geom:polygon");
  EXPECT_EQ(copy.code(), 3);
  const std::exception& base = copy;
  EXPECT_STREQ(base.what(), std::exception().what());
}

}  // namespace
