// The label switches: which styles change, and only in their label keys.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/setup/label_switches.h"
#include "client/setup/layer_setup.h"
#include "client/setup/tests/setup_fixture.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"

namespace velmo {
namespace {

using style_texts = std::map<std::string, std::string>;
using key_values = std::map<std::string, std::string>;

style_texts canonical_styles(const map_control& ctl) {
  style_texts out;
  for (const auto& [name, style] : ctl.styles()) out[name] = style->to_text();
  return out;
}

key_values keys_of(const std::string& canonical) {
  key_values out;
  for (const std::string& entry : split(canonical, ";")) {
    const size_t colon = entry.find(':');
    out[entry.substr(0, colon)] = entry.substr(colon + 1);
  }
  return out;
}

// The keys whose values differ between two canonical texts.
std::set<std::string> changed_keys(const std::string& before, const std::string& after) {
  key_values a = keys_of(before), b = keys_of(after);
  std::set<std::string> out;
  for (const auto& [k, v] : a)
    if (!b.contains(k) || b[k] != v) out.insert(k);
  for (const auto& [k, v] : b)
    if (!a.contains(k)) out.insert(k);
  return out;
}

using switch_fn = void (*)(map_control&, std::string_view);

struct Switch {
  const char* name;
  switch_fn apply;
  std::set<std::string> styles;
};

const Switch kSwitches[] = {
    {"islands",
     SetIsoleLabel,
     {"ilo_azienda", "ilo_azienda_evid", "ilo_azienda_acc", "ilo_azienda_dis", "ilo_azienda_tlc",
      "ilo_azienda_tlf", "ilo_azienda_tls", "ilo_azienda_lav", "ilo_azienda_sos",
      "ilo_azienda_nol"}},
    {"parcels", SetParticelleLabel, {"tolmpart", "tolmpart_evid"}},
    {"soil",
     SetSuoloLabel,
     {"tolmsuolo", "s_temporale_magg", "s_temporale_min", "s_temporale_null", "tolmsuolo_evid"}},
};

const std::set<std::string> kLabelKeys = {"LABEL_ON_OFF", "LABEL_SIZE",  "LABEL_FLAGS",
                                          "TEXT_COLOR",   "LABEL_FIELD", "LABEL_OUTLINE"};

// Applies the switch and gives the changed keys of every style that changed.
std::map<std::string, std::set<std::string>> diff_after(map_control& ctl, const Switch& s,
                                                        std::string_view field) {
  const style_texts before = canonical_styles(ctl);
  s.apply(ctl, field);
  const style_texts after = canonical_styles(ctl);
  EXPECT_EQ(before.size(), after.size());
  std::map<std::string, std::set<std::string>> out;
  for (const auto& [name, text] : after) {
    auto it = before.find(name);
    if (it == before.end() || it->second != text) out[name] = changed_keys(it->second, text);
  }
  return out;
}

TEST(LabelSwitches, OnlyLabelKeysOfTheSwitchStylesChange) {
  testing::reference_clock clock;
  for (const Switch& s : kSwitches) {
    SCOPED_TRACE(s.name);
    map_control ctl;
    SetupLayers(ctl);
    const auto diff = diff_after(ctl, s, "FIELD_X");
    std::set<std::string> styles;
    for (const auto& [name, keys] : diff) {
      styles.insert(name);
      for (const std::string& k : keys) EXPECT_TRUE(kLabelKeys.contains(k)) << name << " " << k;
      EXPECT_TRUE(keys.contains("LABEL_FIELD")) << name;
      EXPECT_EQ(ctl.find_style(name)->label_field, "FIELD_X");
      EXPECT_EQ(ctl.find_style(name)->label_on_off, 1);
    }
    EXPECT_EQ(styles, s.styles);
  }
}

TEST(LabelSwitches, EachSwitchSetsItsLookAndAnEmptyFieldOnlyTurnsLabelsOff) {
  testing::reference_clock clock;
  struct Look {
    float size;
    uint32_t flags;
    Color text;
    int32_t outline;
  };
  const Look looks[] = {{14.0f, 1, Color(255, 0, 0, 255), 0},
                        {16.0f, 1, Color(255, 0, 0, 0), 1},
                        {14.0f, 1, Color(255, 255, 120, 60), 0}};
  for (size_t i = 0; i < std::size(kSwitches); ++i) {
    const Switch& s = kSwitches[i];
    SCOPED_TRACE(s.name);
    map_control ctl;
    SetupLayers(ctl);
    s.apply(ctl, "A");
    const auto diff = diff_after(ctl, s, "");
    for (const std::string& name : s.styles) {
      ASSERT_TRUE(diff.contains(name)) << name;
      EXPECT_EQ(diff.at(name), std::set<std::string>{"LABEL_ON_OFF"}) << name;
      EXPECT_EQ(ctl.find_style(name)->label_field, "A");
    }
    // On again with another field: the field and the look are set anew.
    for (const std::string& name : s.styles)
      ctl.define_style(name, "label_size:9;text_color:1,2,3,4");
    s.apply(ctl, "B");
    for (const std::string& name : s.styles) {
      const layer_style& st = *ctl.find_style(name);
      EXPECT_EQ(st.label_on_off, 1) << name;
      EXPECT_EQ(st.label_field, "B") << name;
      EXPECT_EQ(st.label_size, looks[i].size) << name;
      EXPECT_EQ(st.label_flags, looks[i].flags) << name;
      EXPECT_EQ(st.text_color, looks[i].text) << name;
      EXPECT_EQ(st.label_outline, looks[i].outline) << name;
    }
  }
}

TEST(LabelSwitches, BeforeAnySetupTheIslandSwitchMakesItsStylesAndTheSetupCompletesThem) {
  testing::reference_clock clock;
  map_control ctl;
  SetIsoleLabel(ctl, "TIPO_ISOLA");
  ASSERT_EQ(ctl.styles().size(), 10u);
  // The defaults with the island label keys.
  const std::string made =
      "LINE_COLOR:255,0,0,0;FILL_COLOR:255,230,230,230;TEXT_COLOR:255,0,0,255;"
      "OUTLINE_COLOR:255,255,255,255;FILL_STYLE:0;LINE_WIDTH:1;LABEL_SIZE:14;LABEL_FLAGS:1;"
      "LABEL_OUTLINE:0;LABEL_VALIGN:1;LABEL_HALIGN:1;ON_OFF:ON;LABEL_ON_OFF:ON;"
      "LABEL_FIELD:TIPO_ISOLA;LABEL_FONT:Arial;";
  for (const std::string& name : kSwitches[0].styles)
    EXPECT_EQ(ctl.find_style(name)->to_text(), made);

  SetupLayers(ctl);
  // The full text over it; its text names no label key, so the labels stay.
  EXPECT_EQ(ctl.find_style("ilo_azienda")->to_text(),
            "LINE_COLOR:255,0,0,255;FILL_COLOR:0,50,50,50;TEXT_COLOR:255,0,0,255;"
            "OUTLINE_COLOR:255,255,255,255;FILL_STYLE:0;LINE_WIDTH:2;LABEL_SIZE:14;LABEL_FLAGS:1;"
            "LABEL_OUTLINE:0;LABEL_VALIGN:1;LABEL_HALIGN:1;ON_OFF:ON;LABEL_ON_OFF:ON;"
            "LABEL_FIELD:TIPO_ISOLA;LABEL_FONT:Arial;");
  EXPECT_EQ(ctl.find_style("ilo_azienda_acc")->fill_style, 34);
  EXPECT_EQ(ctl.find_style("ilo_azienda_acc")->fill_color, Color(100, 255, 200, 0));
  EXPECT_EQ(ctl.styles().size(), 45u);
}

TEST(LabelSwitches, UpperCaseFieldsLabelWithTheLowerCaseColumns) {
  testing::reference_clock clock;
  map_control ctl;
  SetupLayers(ctl);
  SetParticelleLabel(ctl, "PARTICELLA");
  SetIsoleLabel(ctl, "CONTROLLO");
  struct Case {
    const char* layer;
    const char* column;
    const char* style;
  };
  const Case cases[] = {{"tolmpart", "particella", "tolmpart"},
                        {"ilo_azienda", "controllo", "ilo_azienda"},
                        {"pocket_gpspolygons", "cod_vari", "pocket_gpspolygons"}};
  for (const Case& c : cases) {
    map_layer& layer = *ctl.find_layer(c.layer);
    layer.recordset()->add_geometry(testing::grid_square(1720000.0, 4630000.0, 50.0), 0);
    layer.set_text(c.column, "128");
    EXPECT_EQ(layer.eval_expression(ctl.find_style(c.style)->label_field), "128") << c.layer;
  }
}

}  // namespace
}  // namespace velmo
