#include "mapctl/store_filler.h"

#include <gtest/gtest.h>

#include <string>

#include "core/tests/store_test_util.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"

namespace velmo {
namespace {

using velmo_test::to_hex;

struct filler_fixture {
  map_control ctl;
  map_layer* layer = testing::add_parcels(ctl);
  store_filler filler;

  filler_fixture() {
    layer->seek(1);
    auto add = [&](int32_t type, std::string name, int32_t integer, double number, std::string text) {
      typed_value v(type);
      v.integer = integer;
      v.number = number;
      v.text = std::move(text);
      filler.add_field(v, std::move(name));
    };
    add(0, "byte", 0x1FF, 0, "");
    add(1, "short", -2, 0, "");
    add(2, "int", 5, 0, "");
    add(3, "empty", 0, 0, "");
    add(3, "ab", 0, 0, "ab");
    add(5, "real", 0, 0.25, "");
    add(8, "when", 0, 0, "20240315");
    add(8, "never", 0, 0, "");
    add(9, "wide", 0, 0, "\xE8");
    add(13, "box", 0, 0, "");
    add(15, "blockless", 0, 0, "");
    add(6, "longtext", 0, 0, "x");
    add(2, "int", 6, 0, "");  // a later constant of the name takes over
  }

  std::string fill(std::string_view list, bool markers) {
    bin_store store(markers ? 1 : 0);
    filler.fill(*layer, store, list);
    return to_hex(store);
  }
};

TEST(StoreFiller, ExactBytes) {
  struct row {
    const char* list;
    const char* plain;   // without presence markers
    const char* marked;  // in marker mode
  };
  const row rows[] = {
      {"i:12", "0C 00 00 00", "01 0C 00 00 00"},
      {"i:-1", "FF FF FF FF", "01 FF FF FF FF"},
      {"null", "", "00"},
      {"s:", "00 00", "01 00 00"},
      {"s:ab:c", "04 00 61 62 3A 63", "01 04 00 61 62 3A 63"},
      {"d:2.5", "00 00 00 00 00 00 04 40", "01 00 00 00 00 00 00 04 40"},
      {"date:20240315", "E8 07 03 0F 00 00 00", "01 E8 07 03 0F 00 00 00"},
      {"date:20240315123456", "E8 07 03 0F 0C 22 38", "01 E8 07 03 0F 0C 22 38"},
      {"N", "0A 00 00 00", "01 0A 00 00 00"},
      {"n,X", "0A 00 00 00 00 00 00 00 00 00 E0 3F", "01 0A 00 00 00 01 00 00 00 00 00 00 E0 3F"},
      {"T", "02 00 70 31", "01 02 00 70 31"},
      {"W", "03 00 00 00 77 00 E8 00 31 00", "01 03 00 00 00 77 00 E8 00 31 00"},
      {"B", "", ""},  // a binary column writes nothing, not even a marker
      {"N,,B,T", "0A 00 00 00 02 00 70 31", "01 0A 00 00 00 01 02 00 70 31"},
      {"geom:poly_area", "00 00 00 00 00 00 59 40", "01 00 00 00 00 00 00 59 40"},
      {"c:byte", "FF", "01 FF"},
      {"c:short", "FE FF", "01 FE FF"},
      {"c:int", "06 00 00 00", "01 06 00 00 00"},
      {"c:empty", "", "00"},
      {"c:ab", "02 00 61 62", "01 02 00 61 62"},
      {"c:real", "00 00 00 00 00 00 D0 3F", "01 00 00 00 00 00 00 D0 3F"},
      {"c:when", "E8 07 03 0F 00 00 00", "01 E8 07 03 0F 00 00 00"},
      {"c:never", "", "00"},
      {"c:wide", "01 00 00 00 E8 00", "01 01 00 00 00 E8 00"},
      {"c:box", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {"c:blockless", "", ""},
  };
  filler_fixture f;
  for (const row& r : rows) {
    EXPECT_EQ(f.fill(r.list, false), r.plain) << r.list;
    EXPECT_EQ(f.fill(r.list, true), r.marked) << r.list;
  }
}

TEST(StoreFiller, GeometryBlobAndNullColumns) {
  filler_fixture f;
  // A 10 m square: kind 4, one contour, outer, five points with the closing
  // one: 5 + 5 + 80 = 90 bytes.
  const std::string blob = f.fill("geom:polygon", true);
  EXPECT_EQ(blob.substr(0, 44), "01 5A 00 00 00 04 01 00 00 00 00 05 00 00 00");
  for (const char* word : {"geom:point", "geom:multipoint", "geom:line"})
    EXPECT_EQ(f.fill(word, true), blob) << word;
  // Null column values are written as the zero of their type, present.
  f.layer->set_null("N");
  f.layer->set_null("T");
  f.layer->set_null("W");
  EXPECT_EQ(f.fill("N,T,W", true), "01 00 00 00 00 01 00 00 01 00 00 00 00");
  // Without a current record the geometry words write an empty block.
  f.layer->seek(99);
  EXPECT_EQ(f.fill("geom:polygon,geom:poly_area", false), "00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(StoreFiller, ErrorsKeepWhatWasWritten) {
  struct row {
    const char* list;
    const char* word;
    filler_error code;
    const char* kept;
  };
  const row rows[] = {
      {"N, T", " T", filler_error::no_column, "0A 00 00 00"},
      {"c:area", "c:area", filler_error::no_constant, ""},
      {"i:1,c:longtext", "c:longtext", filler_error::constant_type, "01 00 00 00"},
      {"x:1", "x:1", filler_error::no_column, ""},
      {"i", "i", filler_error::no_column, ""},
      {"geom:area", "geom:area", filler_error::no_column, ""},
  };
  filler_fixture f;
  for (const row& r : rows) {
    bin_store store(0);
    try {
      f.filler.fill(*f.layer, store, r.list);
      ADD_FAILURE() << r.list << " did not throw";
    } catch (const ex_store_filler& e) {
      EXPECT_EQ(e.field(), r.word) << r.list;
      EXPECT_EQ(e.code(), int32_t(r.code)) << r.list;
    }
    EXPECT_EQ(to_hex(store), r.kept) << r.list;
  }
}

TEST(StoreFiller, DefaultListAndWordClassifier) {
  filler_fixture f;
  f.filler.setup.field_list = "N,i:1";
  EXPECT_EQ(f.fill("", false), "0A 00 00 00 01 00 00 00");
  struct row {
    const char* word;
    filler_word code;
    const char* operand;
  };
  for (const row& r : {row{"null", filler_word::null_value, ""}, row{"geom:line", filler_word::line, ""},
                       row{"date:", filler_word::date, ""}, row{"c:a:b", filler_word::constant, "a:b"},
                       row{"null:x", filler_word::column, "null:x"}, row{"", filler_word::column, ""},
                       row{":", filler_word::column, ":"}}) {
    filler_term t = classify_filler_word(r.word);
    EXPECT_EQ(t.code, r.code) << r.word;
    EXPECT_EQ(t.operand, r.operand) << r.word;
  }
  EXPECT_EQ(split_field_list(",a,, b,"), (std::vector<std::string_view>{"a", " b"}));
  EXPECT_TRUE(split_field_list("").empty());
}

}  // namespace
}  // namespace velmo
