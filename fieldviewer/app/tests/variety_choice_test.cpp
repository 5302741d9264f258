// Dialog 135 over the decode tables of the demo's local database folder:
// the varieties each pair of filters offers, the refresh only on a click,
// OK without a variety, the lists after another folder is chosen, and its
// picture.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "fieldviewer/app/variety_choice.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class VarietyChoice : public testing::tvviewer_demo_fixture {
 protected:
  void SetUp() override {
    tvviewer_demo_fixture::SetUp();
    open(demo->file("campo"));
  }
  // The codes of the variety list, each as often as it is listed.
  static std::multiset<int32_t> listed(dlgLavorazioni& d) {
    std::multiset<int32_t> codes;
    for (int i = 0; i < d.m_listVarieta.GetCount(); ++i)
      codes.insert(int32_t(d.m_listVarieta.GetItemData(i)));
    return codes;
  }
  // The "decvari" codes whose "decelva" records pass the test.
  template <class Pass>
  std::multiset<int32_t> expected(Pass pass) {
    std::set<int32_t> allowed;
    map_layer& couplings = layer("decelva");
    for (couplings.first(); !couplings.eof(); couplings.next())
      if (pass(couplings.get_text("accoppiato"), couplings.get_long("cod_util")))
        allowed.insert(couplings.get_long("cod_vari"));
    std::multiset<int32_t> codes;
    map_layer& varieties = layer("decvari");
    for (varieties.first(); !varieties.eof(); varieties.next())
      if (allowed.count(varieties.get_long("cod_vari")))
        codes.insert(varieties.get_long("cod_vari"));
    return codes;
  }
  void add_coupling(int32_t variety, int32_t usage, const char* coupled) {
    record& r = add("decelva");
    r.set_long("cod_ele", 900 + variety);
    r.set_long("cod_util", usage);
    r.set_long("cod_vari", variety);
    r.set_text("accoppiato", coupled);
  }
};

TEST_F(VarietyChoice, FiltersOfferTheVarietiesOfTheirCouplings) {
  // The demo's last variety has no coupling: here it gets two that are not
  // exactly "ACC".
  map_layer& varieties = layer("decvari");
  int32_t uncoupled = 0;
  for (varieties.first(); !varieties.eof(); varieties.next())
    uncoupled = varieties.get_long("cod_vari");
  ASSERT_GT(uncoupled, 0);
  ASSERT_TRUE(expected([](const std::string&, int32_t) { return true; }).count(uncoupled) == 0);
  add_coupling(uncoupled, 0, "acc");
  add_coupling(uncoupled, 0, " ACC");
  layer("decelva").first();
  const int32_t usage = layer("decelva").get_long("cod_util");
  int usage_row = -1;

  struct Case {
    const char* what;
    int filter_row, usage_row;
    std::function<bool(const std::string&, int32_t)> pass;
  };
  std::vector<Case> cases = {
      {"every code", 0, 0, [](const std::string&, int32_t) { return true; }},
      {"coupled", 1, 0, [](const std::string& a, int32_t) { return a == "ACC"; }},
      {"decoupled", 2, 0, [](const std::string& a, int32_t) { return a == "DIS"; }},
      {"one usage", 0, -1, [usage](const std::string&, int32_t u) { return u == usage; }},
  };
  int shown = 0;
  hooks.dialog = [&](ui::Dialog& d) {
    auto& v = dynamic_cast<dlgLavorazioni&>(d);
    ++shown;
    EXPECT_EQ(v.GetWindowText(), "Lavorazioni");
    for (int i = 0; i < v.m_listUtilizzo.GetItemCount(); ++i)
      if (int32_t(v.m_listUtilizzo.GetItemData(i)) == usage) usage_row = i;
    EXPECT_GT(usage_row, 0) << "the usage rows follow \"TUTTI I CODICI\"";
    EXPECT_EQ(v.m_listFiltro.GetItemTextW(0, 1), u"TUTTI I CODICI");
    EXPECT_EQ(v.m_listUtilizzo.GetItemTextW(0, 0), u"0");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      platform::ui::user::click_item(v.m_listFiltro, c.filter_row);
      platform::ui::user::click_item(v.m_listUtilizzo, c.usage_row < 0 ? usage_row : c.usage_row);
      const auto want = expected(c.pass);
      EXPECT_FALSE(want.empty());
      EXPECT_EQ(listed(v), want);
      if (c.filter_row == 1) {
        EXPECT_EQ(listed(v).count(uncoupled), 0u) << "\"acc\", \" ACC\"";
      }
    }
    return ui::IDCANCEL;
  };
  rehook();
  int32_t code = -1;
  EXPECT_EQ(dlg->m_runVarietyChoice(code), ui::IDCANCEL);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(code, -1) << "a cancel gives no code";
}

TEST_F(VarietyChoice, OnlyAClickRefreshesAndOkNeedsAVariety) {
  std::multiset<int32_t> all, after_keys, after_click, again;
  int32_t first_code = 0;
  std::string first_text;
  int shown = 0;
  hooks.dialog = [&](ui::Dialog& d) {
    auto& v = dynamic_cast<dlgLavorazioni&>(d);
    if (shown++ > 0) {
      again = listed(v);
      return ui::IDCANCEL;
    }
    all = listed(v);
    // A keyboard move of the selection to "DISACCOPPIATO" only.
    v.m_listFiltro.SelectItem(2);
    after_keys = listed(v);
    platform::ui::user::click_item(v.m_listFiltro, 2);
    after_click = listed(v);
    // OK with nothing chosen leaves it open.
    platform::ui::user::click(*v.Item<ui::Button>(ui::IDOK));
    EXPECT_TRUE(v.IsWindowVisible());
    platform::ui::user::choose(v.m_listVarieta, 0);
    first_code = int32_t(v.m_listVarieta.GetItemData(0));
    first_text = v.m_listVarieta.GetText(0);
    platform::ui::user::click(*v.Item<ui::Button>(ui::IDOK));
    return ui::kNoAnswer;
  };
  rehook();
  int32_t code = 0;
  EXPECT_EQ(dlg->m_runVarietyChoice(code), ui::IDOK);
  int32_t unchanged = code;
  EXPECT_EQ(dlg->m_runVarietyChoice(unchanged), ui::IDCANCEL);
  EXPECT_EQ(unchanged, code);
  EXPECT_EQ(again, all);
  EXPECT_EQ(dlg->m_dlgLavorazioni.m_nCodVari, code) << "kept after the cancel";
  EXPECT_EQ(after_keys, all);
  EXPECT_NE(after_click, all);
  EXPECT_EQ(after_click, expected([](const std::string& a, int32_t) { return a == "DIS"; }));
  EXPECT_EQ(code, first_code);
  EXPECT_EQ(dlg->m_dlgLavorazioni.m_strVarieta, first_text);
  std::string description;
  map_layer& varieties = layer("decvari");
  for (varieties.first(); !varieties.eof(); varieties.next())
    if (varieties.get_long("cod_vari") == first_code)
      description = varieties.get_text("descrizione");
  EXPECT_EQ(first_text, std::to_string(first_code) + " - " + description)
      << "shown as code, \" - \", description";
}

TEST_F(VarietyChoice, Picture) {
  hooks.dialog = [&](ui::Dialog& d) {
    ui::pump_until_idle();
    auto shot = ui::grab_window(d);
    EXPECT_NE(shot, nullptr);
    if (shot) testing::expect_golden(*shot, "lavorazioni_135.png");
    return ui::IDCANCEL;
  };
  rehook();
  int32_t code = 0;
  dlg->m_runVarietyChoice(code);
}

// Started over a folder without the decode files, the folder of the demo
// chosen afterwards, then an empty one again.
class VarietiesAfterTheFolder : public VarietyChoice {
 protected:
  void SetUp() override {
    tvviewer_demo_fixture::SetUp();
    open(dir.path());
  }
  void choose_folder(const std::string& folder) {
    hooks.chooser = [folder](const ui::ChooserCall&) {
      return std::optional<std::u16string>(platform::cp1252_to_utf16(folder));
    };
    rehook();
    ASSERT_TRUE(command(ID_DB_LOCALE));
  }
  std::multiset<int32_t> listed_now() {
    std::multiset<int32_t> codes;
    hooks.dialog = [&](ui::Dialog& d) {
      codes = listed(dynamic_cast<dlgLavorazioni&>(d));
      return ui::IDCANCEL;
    };
    rehook();
    int32_t code = 0;
    dlg->m_runVarietyChoice(code);
    return codes;
  }
};

TEST_F(VarietiesAfterTheFolder, ReloadWhenTheFolderChanges) {
  EXPECT_TRUE(listed_now().empty()) << "no decode files at start";
  choose_folder(demo->file("campo"));
  EXPECT_TRUE(boxes.empty()) << "the demo's folder has them all";
  const auto every = expected([](const std::string&, int32_t) { return true; });
  ASSERT_FALSE(every.empty());
  EXPECT_EQ(listed_now(), every) << "the demo's varieties without a restart";

  const std::string empty = dir.file("vuota");
  ASSERT_TRUE(platform::make_dir(empty));
  choose_folder(empty);
  ASSERT_EQ(boxes.size(), 1u);
  const std::u16string& text = boxes[0].text;
  EXPECT_NE(text.find(platform::cp1252_to_utf16(empty)), std::u16string::npos)
      << "names the folder";
  EXPECT_NE(text.find(u"cods_vari.slt"), std::u16string::npos);
  EXPECT_NE(text.find(u"non contiene file di decodifica"), std::u16string::npos);
  EXPECT_TRUE(listed_now().empty()) << "the demo's codes do not stay";
  EXPECT_EQ(layer("decvari").count(), 0);
}

}  // namespace
}  // namespace velmo
