#include "mapctl/layer_style.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

constexpr const char* kDefaultText =
    "LINE_COLOR:255,0,0,0;FILL_COLOR:255,230,230,230;TEXT_COLOR:255,0,0,0;"
    "OUTLINE_COLOR:255,255,255,255;FILL_STYLE:0;LINE_WIDTH:1;LABEL_SIZE:12;LABEL_FLAGS:0;"
    "LABEL_OUTLINE:0;LABEL_VALIGN:1;LABEL_HALIGN:1;ON_OFF:ON;LABEL_ON_OFF:OFF;LABEL_FONT:Arial;";

TEST(LayerStyle, DefaultsAndCanonicalText) {
  layer_style s;
  s.parse("");
  EXPECT_EQ(s.to_text(), kDefaultText);
  EXPECT_EQ(color_to_text(s.fill_color), "255,230,230,230");
  EXPECT_EQ(s.fill_color.argb(), 0xFFE6E6E6u);
}

TEST(LayerStyle, ParseTable) {
  struct Case {
    const char* text;
    std::function<bool(const layer_style&)> holds;
  };
  const Case cases[] = {
      {"line_width:300", [](const layer_style& s) { return s.line_width == 44; }},
      {"LINE_WIDTH=2", [](const layer_style& s) { return s.line_width == 2; }},
      {"fill_style:-1", [](const layer_style& s) { return s.fill_style == 255; }},
      {"label_size:8.5", [](const layer_style& s) { return s.label_size == 8.0f; }},
      {"label_size:abc", [](const layer_style& s) { return s.label_size == 0.0f; }},
      {"label_size:", [](const layer_style& s) { return s.label_size == 0.0f; }},
      {"label_flags: 3x", [](const layer_style& s) { return s.label_flags == 3u; }},
      {"label_flags:-1257", [](const layer_style& s) { return s.label_flags == 4294966039u; }},
      {"label_flags:4294966039", [](const layer_style& s) { return s.label_flags == 4294966039u; }},
      {"label_outline:-2", [](const layer_style& s) { return s.label_outline == -2; }},
      {"label_on_off:On", [](const layer_style& s) { return s.label_on_off == 1; }},
      {"label_on_off:on", [](const layer_style& s) { return s.label_on_off == 1; }},
      {"on_off:1", [](const layer_style& s) { return s.on_off == 0; }},
      {"on_off:yes", [](const layer_style& s) { return s.on_off == 0; }},
      {"on_off:on ", [](const layer_style& s) { return s.on_off == 0; }},
      {"on_off:off; on_off:on", [](const layer_style& s) { return s.on_off == 0; }},
      {" on_off:off", [](const layer_style& s) { return s.on_off == 1; }},
      {"on_off:off;on_off:on", [](const layer_style& s) { return s.on_off == 1; }},
      {"fill_color:0,300,-1,0",
       [](const layer_style& s) { return s.fill_color == Color(0, 44, 255, 0); }},
      {"line_color:10,20",
       [](const layer_style& s) { return s.line_color == Color(10, 20, 0, 0); }},
      {"text_color:1,,2,3,4,5",
       [](const layer_style& s) { return s.text_color == Color(1, 2, 3, 4); }},
      {"outline_color:", [](const layer_style& s) { return s.outline_color == Color(0, 0, 0, 0); }},
      {"label_field:particella",
       [](const layer_style& s) { return s.label_field == "particella"; }},
      {"label_field:NULL", [](const layer_style& s) { return s.label_field.empty(); }},
      {"label_prefix:nUlL", [](const layer_style& s) { return s.label_prefix.empty(); }},
      {"label_prefix:Fg. ", [](const layer_style& s) { return s.label_prefix == "Fg. "; }},
      {"label_font:null", [](const layer_style& s) { return s.label_font == "Arial"; }},
      {"label_font:Tahoma", [](const layer_style& s) { return s.label_font == "Tahoma"; }},
      {"label_field:a:b", [](const layer_style& s) { return s.label_field == "a:b"; }},
      {"label_field:x=y", [](const layer_style& s) { return s.label_field.empty(); }},
      {"label_field", [](const layer_style& s) { return s.label_field.empty(); }},
      {"point_symbol=arrow_rotation", [](const layer_style& s) { return s.point_symbol == 1; }},
      {"POINT_SYMBOL:ARROW_ROTATION", [](const layer_style& s) { return s.point_symbol == 1; }},
      {"point_symbol=", [](const layer_style& s) { return s.point_symbol == 0; }},
      {"point_symbol:arrow", [](const layer_style& s) { return s.point_symbol == 0; }},
      {"label_valign:0\tlabel_halign:2",
       [](const layer_style& s) { return s.label_valign == 0 && s.label_halign == 2; }},
      {"line_width:3\r\nfill_style:5\n",
       [](const layer_style& s) { return s.line_width == 3 && s.fill_style == 5; }},
      {"unknown:5;;;=;:", [](const layer_style& s) { return s.to_text() == kDefaultText; }},
  };
  for (const Case& c : cases) {
    layer_style s;
    s.parse(c.text);
    EXPECT_TRUE(c.holds(s)) << c.text << " -> " << s.to_text();
  }
}

TEST(LayerStyle, RoundTripOfAProgramText) {
  layer_style a;
  a.parse(
      "fill_color:0,255,120,120;line_color:150,50,50,0;line_width:3;on_off:on;"
      "label_field:particella;label_on_off:off;label_size:14;label_flags:1;text_color:255,0,0,0;"
      "label_prefix:n. ;point_symbol=arrow_rotation;label_outline:2;outline_color:9,8,7,6");
  EXPECT_EQ(
      a.to_text(),
      "LINE_COLOR:150,50,50,0;FILL_COLOR:0,255,120,120;TEXT_COLOR:255,0,0,0;"
      "OUTLINE_COLOR:9,8,7,6;FILL_STYLE:0;LINE_WIDTH:3;LABEL_SIZE:14;LABEL_FLAGS:1;"
      "LABEL_OUTLINE:2;LABEL_VALIGN:1;LABEL_HALIGN:1;ON_OFF:ON;LABEL_ON_OFF:OFF;"
      "LABEL_FIELD:particella;LABEL_PREFIX:n. ;LABEL_FONT:Arial;POINT_SYMBOL:ARROW_ROTATION;");
  layer_style b;
  b.parse(a.to_text());
  EXPECT_EQ(b.to_text(), a.to_text());
  EXPECT_EQ(b.fill_color, a.fill_color);
  EXPECT_EQ(b.label_prefix, "n. ");
}

TEST(LayerStyle, RedefinitionChangesOnlyTheNamedKeys) {
  map_control ctl;
  ctl.define_style("red", "line_color:255,255,0,0;label_field:nome;label_on_off:on");
  layer_style* red = ctl.find_style("red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->name, "red");
  ctl.map_dirty = false;
  ctl.define_style("red", "line_width:4");
  EXPECT_EQ(ctl.find_style("red"), red);  // changed in place
  EXPECT_TRUE(ctl.map_dirty);
  EXPECT_EQ(red->line_width, 4);
  EXPECT_EQ(red->line_color, Color(255, 255, 0, 0));
  EXPECT_EQ(red->label_field, "nome");
  EXPECT_EQ(red->label_on_off, 1);
  EXPECT_EQ(ctl.find_style("Red"), nullptr);
}

TEST(LayerStyle, StyleBlocksOfAFile) {
  platform::temp_dir dir;
  struct Case {
    const char* name;
    std::string file;
    bool defined;
  };
  const Case cases[] = {
      {"block with a final line end", "style:s\nline_width:7\n", true},
      {"text line last without a line end", "style:s\nline_width:7", false},
      {"header last", "junk\nstyle:s", false},
      {"blanks trimmed, CR LF", "  style:s  \r\n  line_width:7 \r\n", true},
      {"other blocks ignored", "filter:f\nline_width:7\ntheme:t\na:b;\nstyle:s\nline_width:7\n",
       true},
      {"header with other case", "Style:s\nline_width:7\n", false},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file("styles.txt");
    ASSERT_TRUE(platform::write_file_atomic(path, c.file));
    map_control ctl;
    EXPECT_TRUE(ctl.read_style_text(path)) << c.name;
    const layer_style* s = ctl.find_style("s");
    EXPECT_EQ(s != nullptr, c.defined) << c.name;
    if (s) {
      EXPECT_EQ(s->line_width, 7) << c.name;
    }
  }
  map_control ctl;
  EXPECT_FALSE(ctl.read_style_text(dir.file("missing.txt")));
}

}  // namespace
}  // namespace velmo
