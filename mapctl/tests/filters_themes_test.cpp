// Named filters, themes, their binding to layers and the definition files.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/record_filter.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/box_recorder.h"
#include "mapctl/tests/layer_fixture.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

using testing::grid_square;

constexpr double kEast = 1720000.0, kNorth = 4630000.0;

polygon grid_rectangle(double east, double north, double w, double h) {
  polygon p;
  p.add_contour(
      vertex_list{{{east, north}, {east + w, north}, {east + w, north + h}, {east, north + h}}}, 0);
  return p;
}

// The layer "isole": 1 a 100 m square, 2 a 200 x 40 m rectangle, 3 two
// squares of 60 m (two islands, one with a hole), 4 a right triangle.
struct island_fixture {
  map_control ctl;
  map_layer* data = nullptr;
  map_layer* picked = nullptr;

  island_fixture() {
    ctl.create_recordset("isole_def",
                         "TIPO_ISOLA string(3),cod_varieta string(10),anno int,superf double,"
                         "controllo string(10),DATA_INIZIO_VAL string(10)");
    data = ctl.add_layer("isole", geometry_kind::polygon, "isole_def");
    picked = ctl.find_layer("isole_picked");
    recordset& rs = *data->recordset();
    polygon two = grid_square(kEast + 1000, kNorth, 60);
    two.add_contour(grid_square(kEast + 1100, kNorth, 60).contour[0], 0);
    two.add_contour(grid_square(kEast + 1010, kNorth + 10, 20).contour[0], 1);
    polygon triangle;
    triangle.add_contour(
        vertex_list{{{kEast + 2000, kNorth}, {kEast + 2100, kNorth}, {kEast + 2000, kNorth + 100}}},
        0);
    const polygon shapes[4] = {grid_square(kEast, kNorth, 100),
                               grid_rectangle(kEast + 500, kNorth, 200, 40), two, triangle};
    struct row {
      const char* tipo;
      const char* cod;  // null: absent
      int32_t anno;
      double superf;
      const char* controllo;
      const char* data;
    };
    const row rows[4] = {{"DIS", nullptr, 2020, 1.5, "A B", "2020-01-01"},
                         {"dis", "V1", 2019, 2.0, "AB", "2019-06-30"},
                         {"ALT", nullptr, 2021, 0.5, "5", "2021-03-01"},
                         {"ALT", "V2", 2018, 3.25, "x", "2020-01-01"}};
    for (int i = 0; i < 4; ++i) {
      const int32_t id = rs.add_geometry(shapes[i], i + 1);
      record& r = *rs.record_at(rs.slot_of(id));
      r.set_text_at(0, rows[i].tipo);
      if (rows[i].cod) r.set_text_at(1, rows[i].cod);
      r.set_long_at(2, rows[i].anno);
      r.set_double_at(3, rows[i].superf);
      r.set_text_at(4, rows[i].controllo);
      r.set_text_at(5, rows[i].data);
      r.set_modified(false);
    }
  }

  std::set<int32_t> selection() const {
    const std::set<int32_t>& ids = picked->pick_set()->ids();
    return {ids.begin(), ids.end()};
  }
};

TEST(Filters, CompileAndEvaluateTable) {
  struct Case {
    const char* text;
    std::set<int32_t> ids;
  };
  const Case cases[] = {
      {"TIPO_ISOLA = \"DIS\"", {1}},
      {"TIPO_ISOLA =U \"dis\"", {1, 2}},
      {"TIPO_ISOLA != 'DIS'", {2, 3, 4}},
      {"TIPO_ISOLA !=U 'dis'", {3, 4}},
      {"TIPO_ISOLA < 'B'", {3, 4}},
      {"cod_varieta is null", {1, 3}},
      {"cod_varieta IS NOT NULL", {1, 3}},
      {"cod_varieta = \"\"", {1, 3}},
      {"anno > 2019", {1, 3}},
      {"anno >= 2020", {1, 3}},
      {"anno < 2020", {2, 4}},
      {"anno <= 2019", {2, 4}},
      {"anno > 2019.5", {1, 3}},  // a double literal truncated to the int column
      {"anno = '2020'", {1}},     // a text literal read as the int column
      {"superf > 1", {1, 2, 4}},  // an int literal widened to the double column
      {"superf = 3.25", {4}},
      {"superf <= -0.5", {}},
      {"controllo = 5", {3}},  // a number written as the text column's text
      {"controllo = 'A B'", {1}},
      {"controllo = 'A   B'", {1}},  // blanks inside a quoted literal become one
      {"DATA_INIZIO_VAL >= \"2020-01-01\"", {1, 3, 4}},
      {"anno >= 2019 & TIPO_ISOLA =U 'dis'", {1, 2}},
      {"anno >= 2019 && TIPO_ISOLA = 'dis' &", {2}},
      {"geometry:area > 9000", {1}},
      {"geometry:area > 7000", {1, 2}},
      {"geometry:area > 7999.99 & geometry:area < 8000.01", {2}},
      {"geometry:num_isles = 2", {3}},
      {"geometry:num_contours = 3", {3}},
      {"geometry:stretch_factor > 150", {4}},
      {"geometry:stretch_factor < 100.001", {1, 2, 3}},
      {"geometry:orthogonality(0.01,1) = 100", {1, 2, 3}},
      {"geometry:orthogonality(0.01,1) < 50", {4}},
      {"geometry:perimeter = 400", {1}},
      {"geometry:no_such_metric > 5", {1, 2, 3, 4}},
      {"anno ! 5", {1, 2, 3, 4}},
      {"anno ~ 5", {1, 2, 3, 4}},
      {"nessuna_colonna = ''", {1, 2, 3, 4}},  // a field expression of no column: empty
      {"anno >", {1, 2, 3, 4}},                // fewer than three words: ignored
      {"anno", {1, 2, 3, 4}},
      {"cod_varieta = '", {1, 2, 3, 4}},  // a lone quote: ignored
      {"cod_varieta = ''", {1, 3}},
      {"anno > 2020 & controllo", {3}},
  };
  for (const Case& c : cases) {
    island_fixture f;
    testing::box_recorder shown;
    f.ctl.define_filter("f", c.text);
    const bool any = f.ctl.apply_filter("isole_picked", "f");
    EXPECT_EQ(f.selection(), c.ids) << c.text;
    EXPECT_EQ(any, !c.ids.empty()) << c.text;
    // Only the field that is no column is reported.
    for (const testing::shown_box& b : shown.boxes)
      EXPECT_NE(b.text.find("\"nessuna_colonna\""), std::string::npos) << c.text << ": " << b.text;
  }
}

// What the user is told about definitions the control cannot read: the
// style keys whose values are no colour or number, and filter fields that
// are no column of the layer they run on, in a warning box captioned from
// the request options, once per definition; the definitions still read as
// they always did.
TEST(Filters, UnreadableDefinitionsAreReported) {
  struct StyleCase {
    const char* text;
    std::vector<std::string> keys;  // named in the box, in order
  };
  const StyleCase styles[] = {
      {"fill_color:255,0,128,0;line_color:255,10,20,30;line_width:2;label_size:8.5", {}},
      {"label_flags: 3x;text_color:1,,2,3,4,5;on_off:yes;label_field:nome", {}},
      {"line_color:red;line_width:2", {"LINE_COLOR"}},
      {"fill_color:255,0,0;outline_color:", {"FILL_COLOR", "OUTLINE_COLOR"}},
      {"fill_color:255,0,x,0;line_width:thick;label_size:",
       {"FILL_COLOR", "LINE_WIDTH", "LABEL_SIZE"}},
  };
  for (const StyleCase& c : styles) {
    SCOPED_TRACE(c.text);
    map_control ctl;
    testing::box_recorder shown;
    ctl.define_style("s", c.text);
    layer_style plain;
    plain.parse(c.text);
    EXPECT_EQ(ctl.find_style("s")->to_text(), plain.to_text()) << "read as before";
    if (c.keys.empty()) {
      EXPECT_TRUE(shown.boxes.empty());
      continue;
    }
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].caption, "Tarno V.2");
    EXPECT_EQ(shown.boxes[0].icon, platform::ui::MB_ICONWARNING);
    const std::string& text = shown.boxes[0].text;
    EXPECT_NE(text.find("\"s\""), std::string::npos) << text;
    size_t at = 0;
    for (const std::string& key : c.keys) {
      const size_t found = text.find(key + ":", at);
      EXPECT_NE(found, std::string::npos) << key << " in " << text;
      at = found == std::string::npos ? at : found;
    }
  }

  island_fixture f;
  testing::box_recorder shown;
  f.ctl.request_options = "Caption:Tolmview V2";
  f.ctl.define_filter("bad", "anno > 2018 & varieta = 'V1'");
  f.ctl.define_filter("unquoted", "TIPO_ISOLA = DIS");  // the literal read as a field
  f.ctl.define_filter("good", "TIPO_ISOLA =U 'dis' & geometry:area > 10 & :modified = 0");
  EXPECT_FALSE(f.ctl.apply_filter("isole_picked", "bad"));  // as the filter language says
  EXPECT_FALSE(f.ctl.apply_filter("isole_picked", "bad"));
  EXPECT_TRUE(f.ctl.apply_filter("isole_picked", "good"));
  ASSERT_EQ(shown.boxes.size(), 1u) << "once per definition";
  EXPECT_EQ(shown.boxes[0].caption, "Tolmview V2");
  EXPECT_EQ(shown.boxes[0].icon, platform::ui::MB_ICONWARNING);
  EXPECT_NE(shown.boxes[0].text.find("\"bad\""), std::string::npos) << shown.boxes[0].text;
  EXPECT_NE(shown.boxes[0].text.find("\"varieta\""), std::string::npos) << shown.boxes[0].text;
  EXPECT_NE(shown.boxes[0].text.find("isole"), std::string::npos) << shown.boxes[0].text;
  // Defined again, it is told again; a theme tells when it is put on a
  // layer, a polygon command when it runs the filter.
  f.ctl.define_filter("bad", "anno > 2018 & varieta = 'V1'");
  f.ctl.define_style("red", "fill_color:255,255,0,0");
  f.ctl.define_theme("t");
  f.ctl.add_theme_rule("t", "good", "red");
  f.ctl.add_theme_rule("t", "bad", "red");
  EXPECT_TRUE(f.ctl.set_layer_theme("t", "isole"));
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_NE(shown.boxes[1].text.find("\"varieta\""), std::string::npos) << shown.boxes[1].text;
  f.ctl.polygon_command("isole", "filter_delete:unquoted");
  ASSERT_EQ(shown.boxes.size(), 3u);
  EXPECT_NE(shown.boxes[2].text.find("\"DIS\""), std::string::npos) << shown.boxes[2].text;
  EXPECT_EQ(f.data->count(), 4) << "the filter kept nothing to delete";
}

TEST(Filters, ModifiedPseudoField) {
  island_fixture f;
  f.data->seek(2);
  f.data->set_long("anno", 2000);
  f.ctl.define_filter("changed", ":modified = 1");
  EXPECT_TRUE(f.ctl.apply_filter("isole_picked", "changed"));
  EXPECT_EQ(f.selection(), (std::set<int32_t>{2}));
}

TEST(Filters, ApplyEmptiesTheSelectionFirstAndRedefinitionTakesEffect) {
  island_fixture f;
  f.picked->pick_set()->add(4);
  f.ctl.define_filter("f", "anno = 2020");
  record_filter* defined = f.ctl.find_filter("f");
  ASSERT_NE(defined, nullptr);
  EXPECT_EQ(defined->name(), "f");
  EXPECT_TRUE(f.ctl.apply_filter("isole_picked", "f"));
  EXPECT_EQ(f.selection(), (std::set<int32_t>{1}));
  // Another column under the same name: the recordset's resolved columns
  // must follow the new text.
  f.ctl.map_dirty = false;
  f.ctl.define_filter("f", "TIPO_ISOLA = 'ALT'");
  EXPECT_TRUE(f.ctl.map_dirty);
  EXPECT_EQ(f.ctl.find_filter("f"), defined);
  EXPECT_EQ(defined->text(), "TIPO_ISOLA = 'ALT'");
  EXPECT_TRUE(f.ctl.apply_filter("isole_picked", "f"));
  EXPECT_EQ(f.selection(), (std::set<int32_t>{3, 4}));
  // Nothing kept: false and an empty selection.
  f.ctl.define_filter("none", "anno > 3000");
  EXPECT_FALSE(f.ctl.apply_filter("isole_picked", "none"));
  EXPECT_TRUE(f.selection().empty());
  EXPECT_FALSE(f.ctl.apply_filter("isole_picked", "missing"));
  EXPECT_FALSE(f.ctl.apply_filter("nowhere", "f"));
  EXPECT_FALSE(f.ctl.apply_filter("isole", "f"));  // a data layer has no selection
}

TEST(Themes, RulesInOrderAndTheLaterRuleOnTop) {
  island_fixture f;
  f.ctl.define_filter("dis", "TIPO_ISOLA =U 'DIS'");
  f.ctl.define_filter("old", "anno < 2020");
  f.ctl.define_filter("all", "anno > 0");
  f.ctl.define_style("green", "fill_color:255,0,255,0");
  f.ctl.define_style("grey", "fill_color:255,90,90,90");
  f.ctl.define_style("hidden", "on_off:off");
  f.ctl.define_theme("t");
  EXPECT_TRUE(f.ctl.add_theme_rule("t", "dis", "green"));
  EXPECT_TRUE(f.ctl.add_theme_rule("t", "old", "grey"));
  EXPECT_TRUE(f.ctl.add_theme_rule("t", "all", "nostyle"));  // kept, without style
  EXPECT_FALSE(f.ctl.add_theme_rule("t", "nofilter", "green"));
  EXPECT_FALSE(f.ctl.add_theme_rule("notheme", "dis", "green"));
  const layer_theme* t = f.ctl.find_theme("t");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rules_text(), "dis:green;old:grey;all:;");

  const layer_style* green = f.ctl.find_style("green");
  const layer_style* grey = f.ctl.find_style("grey");
  recordset& rs = *f.data->recordset();
  auto top = [&](int32_t id) {
    const int32_t slot = rs.slot_of(id);
    return t->style_on_top(*rs.record_at(slot), rs.geometry_at(slot), rs.kind());
  };
  EXPECT_EQ(top(1), green);    // dis only
  EXPECT_EQ(top(2), grey);     // dis and old: the later rule
  EXPECT_EQ(top(3), nullptr);  // only the rule without a style
  EXPECT_EQ(top(4), grey);
  // A rule whose style is off draws nothing.
  f.ctl.define_theme("off");
  EXPECT_TRUE(f.ctl.add_theme_rule("off", "dis", "hidden"));
  const int32_t slot = rs.slot_of(1);
  EXPECT_EQ(
      f.ctl.find_theme("off")->style_on_top(*rs.record_at(slot), rs.geometry_at(slot), rs.kind()),
      nullptr);
  // Redefining empties the rules.
  f.ctl.define_theme("t");
  EXPECT_EQ(f.ctl.find_theme("t"), t);
  EXPECT_EQ(t->rule_count(), 0u);
}

TEST(Themes, BindingStylesAndThemesToLayers) {
  island_fixture f;
  f.ctl.define_style("red", "line_color:255,255,0,0");
  f.ctl.define_filter("dis", "TIPO_ISOLA = 'DIS'");
  f.ctl.define_theme("t");
  f.ctl.select_layer("isole");
  EXPECT_TRUE(f.ctl.set_layer_style("red", "isole"));
  EXPECT_EQ(f.data->style, f.ctl.find_style("red"));
  EXPECT_FALSE(f.ctl.set_layer_style("blue", "isole"));  // old style kept
  EXPECT_EQ(f.data->style, f.ctl.find_style("red"));
  EXPECT_FALSE(f.ctl.set_layer_style("red", "nowhere"));
  EXPECT_TRUE(f.ctl.set_layer_style("NOTHING", ""));  // the current layer loses its style
  EXPECT_EQ(f.data->style, nullptr);
  EXPECT_TRUE(f.ctl.set_layer_style("red", "isole_picked"));
  EXPECT_EQ(f.picked->style, f.ctl.find_style("red"));
  EXPECT_EQ(f.data->style, nullptr);
  // The change callback installed marks the map dirty.
  f.ctl.map_dirty = false;
  f.picked->pick_set()->add(1);
  EXPECT_TRUE(f.ctl.map_dirty);

  f.ctl.select_layer("isole_picked");
  EXPECT_FALSE(f.ctl.set_layer_theme("missing", "isole"));
  EXPECT_EQ(f.ctl.current_layer, f.picked);
  EXPECT_TRUE(f.ctl.set_layer_theme("t", "isole"));
  EXPECT_EQ(f.ctl.current_layer, f.data);  // made current
  EXPECT_EQ(f.data->theme, f.ctl.find_theme("t"));
  EXPECT_TRUE(f.ctl.set_layer_theme("t", "nowhere"));  // the theme exists
  f.ctl.clear_layer_theme("isole");
  EXPECT_EQ(f.data->theme, nullptr);
}

TEST(Themes, ColumnRolesAndTheCurrentRecord) {
  island_fixture f;
  EXPECT_TRUE(f.ctl.set_column_role("isole", "controllo", "RASTER_FULL_PATH"));
  EXPECT_EQ(f.data->recordset()->raster_path_column, 4);
  EXPECT_TRUE(f.ctl.set_column_role("isole", "anno", "something_else"));
  EXPECT_EQ(f.data->recordset()->raster_path_column, 4);
  EXPECT_TRUE(f.ctl.set_column_role("isole", "path", "raster_full_path"));
  EXPECT_EQ(f.data->recordset()->raster_path_column, -1);
  EXPECT_FALSE(f.ctl.set_column_role("nowhere", "path", "raster_full_path"));
  f.ctl.add_layer("plain", geometry_kind::point);
  EXPECT_FALSE(f.ctl.set_column_role("plain", "path", "raster_full_path"));

  f.ctl.select_layer("isole");
  f.data->seek(3);
  EXPECT_EQ(f.ctl.current_record_id(), 3);
  f.picked->pick_set()->add(2);
  f.ctl.select_layer("isole_picked");
  f.picked->first();
  EXPECT_EQ(f.ctl.current_record_id(), 2);
  f.ctl.select_layer("nowhere");
  EXPECT_EQ(f.ctl.current_record_id(), 0);
}

// The control of the definition file examples: filters a and b, style red,
// theme t of the rules a -> red and b -> red.
void define_examples(map_control& ctl) {
  ctl.define_filter("b", "cod_varieta is null");
  ctl.define_filter("a", "TIPO_ISOLA = 'DIS'");
  ctl.define_style("red", "line_color:255,255,0,0;label_field:anno");
  ctl.define_theme("t");
  ctl.add_theme_rule("t", "a", "red");
  ctl.add_theme_rule("t", "b", "red");
}

TEST(DefinitionFiles, EightLinesInGroupsAndNameOrder) {
  platform::temp_dir dir;
  map_control ctl;
  define_examples(ctl);
  const std::string path = dir.file("defs.txt");
  EXPECT_TRUE(ctl.save_layer_file("TarnoEnv", path, ""));
  std::string bytes;
  ASSERT_TRUE(platform::read_file(path, bytes));
  const std::string red_text = ctl.find_style("red")->to_text();
  EXPECT_EQ(bytes,
            "filter:a\r\nTIPO_ISOLA = 'DIS'\r\nfilter:b\r\ncod_varieta is null\r\nstyle:red\r\n" +
                red_text + "\r\ntheme:t\r\na:red;b:red;\r\n");

  // The three writers one by one give the same file.
  const std::string parts = dir.file("parts.txt");
  EXPECT_TRUE(ctl.write_filter_text(parts, false));
  EXPECT_TRUE(ctl.write_style_text(parts, true));
  EXPECT_TRUE(ctl.write_theme_text(parts, true));
  std::string again;
  ASSERT_TRUE(platform::read_file(parts, again));
  EXPECT_EQ(again, bytes);
  // Without the append flag a writer replaces the file, also with nothing.
  map_control empty;
  EXPECT_TRUE(empty.write_theme_text(parts, false));
  ASSERT_TRUE(platform::read_file(parts, again));
  EXPECT_EQ(again, "");
  // Appending to a missing file creates it.
  EXPECT_TRUE(ctl.write_theme_text(dir.file("new.txt"), true));
  ASSERT_TRUE(platform::read_file(dir.file("new.txt"), again));
  EXPECT_EQ(again, "theme:t\r\na:red;b:red;\r\n");
  EXPECT_FALSE(ctl.write_style_text(dir.file("no/such/folder.txt"), false));
}

TEST(DefinitionFiles, RoundTripAndThemesThatMissTheirParts) {
  platform::temp_dir dir;
  map_control source;
  define_examples(source);
  const std::string path = dir.file("defs.txt");
  ASSERT_TRUE(source.save_layer_file("tarnoenv", path, ""));

  map_control loaded;
  EXPECT_TRUE(loaded.load_layer_file("TARNOENV", path, ""));
  EXPECT_EQ(loaded.definition_text(), source.definition_text());
  const layer_theme* t = loaded.find_theme("t");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->rule_count(), 2u);
  EXPECT_EQ(t->filters[0], loaded.find_filter("a"));
  EXPECT_EQ(t->styles[1], loaded.find_style("red"));
  EXPECT_EQ(loaded.find_style("red")->label_field, "anno");
  // Read twice: the rules once.
  EXPECT_TRUE(loaded.read_theme_text(path));
  EXPECT_EQ(t->rule_count(), 2u);

  // Themes read before their filters and styles: no rule finds a filter.
  map_control themes_only;
  EXPECT_TRUE(themes_only.read_theme_text(path));
  ASSERT_NE(themes_only.find_theme("t"), nullptr);
  EXPECT_EQ(themes_only.find_theme("t")->rule_count(), 0u);
  // Without filter b: the single rule a -> red.
  map_control no_b;
  no_b.define_filter("a", "anno > 0");
  no_b.define_style("red", "");
  EXPECT_TRUE(no_b.read_theme_text(path));
  EXPECT_EQ(no_b.find_theme("t")->rules_text(), "a:red;");
  // Without style red: two rules without style, which read back as such.
  map_control no_red;
  no_red.read_filter_text(path);
  EXPECT_TRUE(no_red.read_theme_text(path));
  EXPECT_EQ(no_red.find_theme("t")->rules_text(), "a:;b:;");
  const std::string styleless = dir.file("styleless.txt");
  ASSERT_TRUE(no_red.save_layer_file("tarnoenv", styleless, ""));
  map_control back;
  ASSERT_TRUE(back.load_layer_file("tarnoenv", styleless, ""));
  EXPECT_EQ(back.find_theme("t")->rules_text(), "a:;b:;");

  EXPECT_FALSE(loaded.load_layer_file("tarnoenv", dir.file("missing.txt"), ""));
}

TEST(DefinitionFiles, ThemeBlocks) {
  platform::temp_dir dir;
  struct Case {
    const char* name;
    std::string file;
    const char* rules;  // null: no theme t
  };
  const Case cases[] = {
      {"empty rule line", "theme:t\n\n", ""},
      {"rule line last without a line end", "theme:t\na:s;", nullptr},
      {"theme line last", "theme:t\n", nullptr},
      {"items that are not rules skipped", "theme:t\na;a:s:x;;a:s;b:s;\n", "a:s;"},
      {"blanks and CR LF", " theme:t \r\n a:s; \r\n", "a:s;"},
  };
  for (const Case& c : cases) {
    map_control ctl;
    ctl.define_filter("a", "anno > 0");
    ctl.define_style("s", "");
    const std::string path = dir.file("t.txt");
    ASSERT_TRUE(platform::write_file_atomic(path, c.file));
    EXPECT_TRUE(ctl.read_theme_text(path)) << c.name;
    const layer_theme* t = ctl.find_theme("t");
    EXPECT_EQ(t != nullptr, c.rules != nullptr) << c.name;
    if (t && c.rules) {
      EXPECT_EQ(t->rules_text(), c.rules) << c.name;
    }
  }
}

TEST(SelectionLayers, AskedAgainEmptiedAndCurrent) {
  island_fixture f;
  f.picked->pick_set()->add(2);
  f.ctl.select_layer("isole");
  map_layer* again = f.ctl.add_selection_layer("isole_picked", "isole");
  EXPECT_EQ(again, f.picked);
  EXPECT_EQ(f.ctl.current_layer, f.picked);
  EXPECT_EQ(f.picked->count(), 0);
  map_layer* work = f.ctl.add_selection_layer("isole_work", "isole");
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(f.ctl.current_layer, work);
  EXPECT_EQ(work->recordset(), f.data->recordset());
  EXPECT_EQ(f.ctl.add_selection_layer("isole", "isole"), nullptr);  // a data layer's name
  EXPECT_EQ(f.ctl.add_selection_layer("x_picked", "absent"), nullptr);
  EXPECT_EQ(f.ctl.find_layer("x_picked"), nullptr);
  // Removing a data layer's name does nothing but mark the map dirty.
  f.ctl.map_dirty = false;
  f.ctl.remove_selection_layer("isole");
  EXPECT_TRUE(f.ctl.map_dirty);
  EXPECT_EQ(f.ctl.find_layer("isole"), f.data);
  f.ctl.remove_selection_layer("isole_work");
  EXPECT_EQ(f.ctl.find_layer("isole_work"), nullptr);
  EXPECT_EQ(f.ctl.current_layer, nullptr);
}

}  // namespace
}  // namespace velmo
