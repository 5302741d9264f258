// The filters and themes of the set-up: their exact texts and the classes
// they put islands and soil polygons in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/setup/tests/theme_fixture.h"
#include "core/record_filter.h"
#include "mapctl/map_control.h"

namespace velmo {
namespace {

TEST(SetupFilters, CompiledFromTheExactTexts) {
  testing::theme_fixture f;
  struct Case {
    const char* filter;
    const char* text;
  };
  const Case cases[] = {
      {"isola_dis", "TIPO_ISOLA = \"DIS\""},
      {"isola_acc", "TIPO_ISOLA = \"ACC\""},
      {"isola_nd", "TIPO_ISOLA = \"ND\""},
      {"isola_lav_c", "TIPO_LAVORAZIONE = \"C\""},
      {"isola_lav_f", "TIPO_LAVORAZIONE = \"F\""},
      {"isola_lav_s", "TIPO_LAVORAZIONE = \"S\""},
      {"isola_stato_lav", "lavorata = \"L\""},
      {"isola_stato_sos", "lavorata = \"S\""},
      {"isola_stato_nol", "lavorata = \"N\""},
      {"suolo_maggiore", "DATA_INIZIO_VAL >= \"20260315\""},
      {"suolo_minore", "DATA_INIZIO_VAL < \"20260315\" & DATA_INIZIO_VAL > \"\""},
      {"suolo_null", "DATA_INIZIO_VAL IS NULL"},
  };
  EXPECT_EQ(f.ctl.filters().size(), std::size(cases));
  for (const Case& c : cases) {
    const record_filter* filter = f.ctl.find_filter(c.filter);
    ASSERT_NE(filter, nullptr) << c.filter;
    EXPECT_EQ(filter->text(), c.text) << c.filter;
    EXPECT_EQ(filter->name(), c.filter);
  }
  // The quotes delimit a text literal: the operand is the bare value.
  const record_filter& dis = *f.ctl.find_filter("isola_dis");
  ASSERT_EQ(dis.terms().size(), 1u);
  EXPECT_EQ(dis.terms()[0].right.constant.text, "DIS");
  const record_filter& minore = *f.ctl.find_filter("suolo_minore");
  ASSERT_EQ(minore.terms().size(), 2u);
  EXPECT_EQ(minore.terms()[0].right.constant.text, "20260315");
  EXPECT_EQ(minore.terms()[1].right.constant.text, "");
}

// The styles of every rule of the theme that keeps the record.
std::vector<std::string> classes_of(const map_control& ctl, const char* theme_name,
                                    map_layer& layer, int32_t id) {
  const layer_theme& theme = *ctl.find_theme(theme_name);
  std::vector<std::string> out;
  EXPECT_TRUE(layer.seek(id));
  for (size_t i = 0; i < theme.rule_count(); ++i)
    if (!theme.filters[i]->rejects(*layer.current_record(), layer.current_geometry(),
                                   layer.recordset()->kind()))
      out.push_back(theme.styles[i]->name);
  return out;
}

TEST(SetupThemes, EachRecordFallsInItsClasses) {
  testing::theme_fixture f;
  using names = std::vector<std::string>;
  struct Case {
    const char* theme;
    bool soil;
    int32_t id;
    names classes;
  };
  const Case cases[] = {
      {"tipo_isola", false, 1, {"ilo_azienda_dis"}},
      {"tipo_isola", false, 2, {"ilo_azienda_acc"}},
      {"tipo_isola", false, 3, {"ilo_azienda_acc"}},  // ND drawn as ACC
      {"tipo_isola", false, 4, {}},                   // no type of the theme
      {"isola_lavorata", false, 1, {"ilo_azienda_lav"}},
      {"isola_lavorata", false, 2, {"ilo_azienda_sos"}},
      {"isola_lavorata", false, 3, {"ilo_azienda_nol"}},
      {"tipo_lavorazione", false, 1, {}},
      // The reference day, the day before, no date: one class each.
      {"suolo_temporale", true, 1, {"s_temporale_magg"}},
      {"suolo_temporale", true, 2, {"s_temporale_min"}},
      {"suolo_temporale", true, 3, {"s_temporale_null"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(classes_of(f.ctl, c.theme, c.soil ? *f.soil : *f.islands, c.id), c.classes)
        << c.theme << " " << c.id;
}

TEST(SetupThemes, TheOlderSoilClassNeedsItsSecondTermToLeaveUndatedPolygonsOut) {
  testing::theme_fixture f;
  // Without the second term an undated polygon reads as "" and is older
  // than any date.
  const auto alone = record_filter::compile("DATA_INIZIO_VAL < \"20260315\"");
  ASSERT_TRUE(f.soil->seek(3));
  EXPECT_FALSE(alone->rejects(*f.soil->current_record(), nullptr, geometry_kind::polygon));
  EXPECT_TRUE(f.ctl.find_filter("suolo_minore")
                  ->rejects(*f.soil->current_record(), nullptr, geometry_kind::polygon));
}

}  // namespace
}  // namespace velmo
