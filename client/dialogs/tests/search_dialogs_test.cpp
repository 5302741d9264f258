// The municipality and sheet searches against the demo server, driven
// through the modal hook: what each button sends (the server's request
// log), what the lists and results hold, the sheet dialog's field cascade,
// its failures, and how both dialogs look with the demo's results (golden
// PNGs of tests/data, offscreen at 96 dpi; VELMO_WRITE_GOLDEN=1 rewrites
// them).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/scegli_foglio.h"
#include "client/dialogs/trova_comune.h"
#include "client/tests/demo_login.h"
#include "core/settings_store.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "server/server_session.h"
#include "testsupport/bytes.h"
#include "testsupport/gisserver.h"
#include "testsupport/scoped_env.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

std::string utf8(const std::u16string& s) { return platform::utf16_to_utf8(s); }
// Parameters as they travel: a text (Windows-1252), an integer.
std::string text(std::string_view t) { return "\x01" + testing::counted(t); }
std::string i32(int32_t v) { return "\x01" + testing::le32(static_cast<uint32_t>(v)); }

// The first column of every row.
std::vector<std::u16string> column0(const CReportCtrl& list) {
  std::vector<std::u16string> out;
  for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemTextW(r, 0));
  return out;
}

void click(ui::Dialog& d, int32_t id) { platform::ui::user::click(*d.Item<ui::Button>(id)); }

class SearchDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = new testing::gisserver_process;
    testing::make_demo_database(*demo);
    ASSERT_TRUE(demo->start());
  }
  static void TearDownTestSuite() {
    delete demo;
    demo = nullptr;
  }
  void SetUp() override {
    log_in(*demo);
    catalogue.set("zero_result", "Nessun risultato", "GLOBAL");
    catalogue.set("lbl_info", "Informazione", "GLOBAL");
  }
  void TearDown() override { ui::clear_modal_hooks(); }

  void log_in(testing::gisserver_process& g) {
    server_session* s = testing::log_in_demo(g, map);
    ASSERT_NE(s, nullptr);
    server_id = s->server_id;
    g.requests();  // the login's own are forgotten
  }

  // Hooks in which `drive` works the dialog (the municipality search's as
  // well, when the sheet search opens it); boxes and beeps are counted.
  void drive(std::function<int(ui::Dialog&)> fn) {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.beep = [this](uint32_t) { ++beeps; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return ui::IDOK;
    };
    h.dialog = std::move(fn);
    ui::set_modal_hooks(h);
  }
  // A municipality search on this map and session.
  std::unique_ptr<CTrovaComune> comune(settings_store& settings) {
    auto d = std::make_unique<CTrovaComune>(settings);
    d->map = &map;
    d->server_id = server_id;
    return d;
  }
  std::unique_ptr<CScegliFoglio> foglio() {
    auto d = std::make_unique<CScegliFoglio>(user_settings, catalogue);
    d->map = &map;
    d->server_id = server_id;
    return d;
  }
  // Code V001 with its sections (the first, " ", lands), sheet "1" typed
  // and the sheets of the section listed.
  static void fill_sheet_dialog(CScegliFoglio& d) {
    platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_CODICE), std::u16string(u"V001"));
    click(d, IDC_FOGLIO_CERCA_SEZIONI);
    platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string(u"1"));
    click(d, IDC_FOGLIO_CERCA_FOGLI);
  }

  static testing::gisserver_process* demo;
  map_control map;
  int32_t server_id = 0;
  settings_store user_settings;
  settings_store catalogue;
  int beeps = 0;
  std::vector<ui::MessageBoxCall> boxes;
};
testing::gisserver_process* SearchDialogs::demo = nullptr;

// ---- municipality search ----

TEST_F(SearchDialogs, EachButtonSendsItsServiceAndPatternAndListsTheMatches) {
  struct Case {
    int32_t button;
    std::u16string code, name;  // the fields as typed
    const char* service;
    std::string pattern;  // Windows-1252
    std::vector<std::u16string> codes;
  } cases[] = {
      {IDC_CODICE_INIZIA, u"", u"", "ricerca_comu_codice", "%", {u"M140", u"V001"}},
      {IDC_CODICE_INIZIA, u"v", u"", "ricerca_comu_codice", "v%", {u"V001"}},
      {IDC_CODICE_CONTIENE, u"14", u"", "ricerca_comu_codice", "%14%", {u"M140"}},
      {IDC_CODICE_FINISCE, u"01", u"", "ricerca_comu_codice", "%01", {u"V001"}},
      // A name button searches by name whatever the code field holds.
      {IDC_NOME_INIZIA, u"V001", u"mont", "ricerca_comu_nome", "mont%", {u"M140"}},
      {IDC_NOME_CONTIENE, u"V001", u"oliv", "ricerca_comu_nome", "%oliv%", {u"V001"}},
      {IDC_NOME_FINISCE, u"", u"\u00F2", "ricerca_comu_nome", "%\xF2", {u"M140"}},
      // Quotes are text to match, not SQL.
      {IDC_NOME_CONTIENE, u"", u"' OR '1'='1", "ricerca_comu_nome", "%' OR '1'='1%", {}},
  };
  for (const Case& c : cases) {
    const std::string what = c.service + (" " + c.pattern);
    auto dlg = comune(user_settings);
    std::vector<std::u16string> codes;
    drive([&](ui::Dialog& d) {
      platform::ui::user::type_into(*d.GetDlgItem(IDC_TROVA_CODICE), c.code);
      platform::ui::user::type_into(*d.GetDlgItem(IDC_TROVA_NOME), c.name);
      click(d, c.button);
      codes.clear();
      for (int r = 0; r < dlg->list.GetItemCount(); ++r)
        codes.push_back(dlg->list.GetItemTextW(r, 1));
      return ui::IDCANCEL;
    });
    dlg->DoModal();
    const auto sent = demo->requests();
    ASSERT_EQ(sent.size(), 1u) << what;
    EXPECT_EQ(sent[0].service, c.service) << what;
    EXPECT_EQ(sent[0].kind, 1) << what;
    EXPECT_EQ(sent[0].params, text(c.pattern)) << what;
    EXPECT_EQ(codes, c.codes) << what;
    ASSERT_EQ(dlg->results.size(), c.codes.size()) << what;
    EXPECT_EQ(map.find_layer("cata_comu")->count(), 0) << "emptied after the search: " << what;
  }
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SearchDialogs, RowsKeepTheirEntityThroughASortAndASecondSearchReplacesTheFirst) {
  auto dlg = comune(user_settings);
  std::vector<entita_keys> first;
  drive([&](ui::Dialog& d) {
    click(d, IDC_CODICE_INIZIA);  // every municipality
    first = dlg->results;
    platform::ui::user::click_header(dlg->list, 2);  // by name
    platform::ui::user::click_header(dlg->list, 2);  // and back again: descending
    EXPECT_EQ(column0(dlg->list), (std::vector<std::u16string>{u"1", u"2"}));
    for (int r = 0; r < dlg->list.GetItemCount(); ++r) {
      const entita_keys& e = dlg->results.at(dlg->list.GetItemData(r));
      EXPECT_EQ(e.description, dlg->list.GetItemTextW(r, 1)) << r;
      EXPECT_EQ(e.name, dlg->list.GetItemTextW(r, 2)) << r;
    }
    platform::ui::user::type_into(*d.GetDlgItem(IDC_TROVA_CODICE), std::u16string(u"M"));
    click(d, IDC_CODICE_INIZIA);
    dlg->list.SelectItem(0);
    return ui::IDOK;
  });
  ASSERT_EQ(dlg->DoModal(), ui::IDOK);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], (entita_keys{u"Montefalc\u00F2", u"M140", 2, 0}));
  EXPECT_EQ(first[1], (entita_keys{u"Valdoliva", u"V001", 1, 0}));
  ASSERT_EQ(dlg->results.size(), 1u) << "the first search's entries are gone";
  EXPECT_EQ(dlg->result, first[0]);
  EXPECT_EQ(user_settings.get("LAST", "comune", ""), "M140");
}

TEST_F(SearchDialogs, TheLastCodeChosenOpensTheNextSearchAfterTheSettingsWereSaved) {
  platform::temp_dir dir;
  testing::scoped_env registry("VELMO_REGISTRY", dir.file("registry"));
  settings_store before;
  auto dlg = comune(before);
  drive([&](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemTextW(IDC_TROVA_CODICE), u"") << "no code chosen yet";
    platform::ui::user::type_into(*d.GetDlgItem(IDC_TROVA_CODICE), std::u16string(u"V"));
    click(d, IDC_CODICE_INIZIA);
    return ui::IDOK;
  });
  ASSERT_EQ(dlg->DoModal(), ui::IDOK);
  ASSERT_TRUE(before.save("software", "velmo", "TolmviewV2"));

  settings_store after;
  ASSERT_TRUE(after.load(registry_root::current_user, "software", "velmo", "TolmviewV2"));
  auto next = comune(after);
  std::u16string code, name;
  drive([&](ui::Dialog& d) {
    code = d.GetDlgItemTextW(IDC_TROVA_CODICE);
    name = d.GetDlgItemTextW(IDC_TROVA_NOME);
    return ui::IDCANCEL;
  });
  next->DoModal();
  EXPECT_EQ(code, u"V001");
  EXPECT_EQ(name, u"");
}

TEST_F(SearchDialogs, OkWithoutAMarkedRowStaysOpenAndServerZeroSendsNothing) {
  struct Case {
    bool no_server;
    bool search;
  } cases[] = {{false, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    auto dlg = comune(user_settings);
    if (c.no_server) dlg->server_id = 0;
    bool stayed = false;
    int rows = -1;
    drive([&](ui::Dialog& d) {
      if (c.search) click(d, IDC_CODICE_INIZIA);
      rows = dlg->list.GetItemCount();
      dlg->list.UnselectAll();
      dlg->list.SetSelectionMark(-1);
      click(d, ui::IDOK);
      stayed = d.IsModalRunning();
      return ui::IDCANCEL;
    });
    EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(stayed) << c.no_server << c.search;
    EXPECT_EQ(dlg->result, entita_keys{}) << "blank until an OK with a row";
    EXPECT_FALSE(user_settings.has("LAST", "comune"));
    const auto sent = demo->requests();
    EXPECT_EQ(sent.size(), c.search && !c.no_server ? 1u : 0u) << c.no_server << c.search;
    EXPECT_EQ(rows, c.search && !c.no_server ? 2 : 0);
  }
}

// ---- sheet search ----

TEST_F(SearchDialogs, AChangeAtOneLevelEmptiesTheLevelsBelow) {
  struct state {
    std::u16string code, section, sheet, warning;
    size_t sections, sheets;
    bool operator==(const state&) const = default;
  };
  struct Case {
    const char* what;
    std::function<void(CScegliFoglio&)> act;
    state after;
  } cases[] = {
      {"as filled", [](CScegliFoglio&) {}, {u"V001", u" ", u"1", u" <- Contiene spazio", 2, 1}},
      {"code typed",
       [](CScegliFoglio& d) {
         platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_CODICE), std::u16string(u"V00"));
       },
       {u"V00", u"", u"", u"", 0, 0}},
      {"section typed",
       [](CScegliFoglio& d) {
         platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_SEZIONE), std::u16string(u"A"));
       },
       {u"V001", u"A", u"", u"", 2, 0}},
      {"section typed over listed sheets and an empty sheet field",
       [](CScegliFoglio& d) {
         platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string());
         click(d, IDC_FOGLIO_CERCA_FOGLI);
         platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_SEZIONE), std::u16string(u"A"));
       },
       {u"V001", u"A", u"", u"", 2, 0}},
      {"section chosen",
       [](CScegliFoglio& d) { platform::ui::user::click_item(d.sections, 1); },
       {u"V001", u"A", u"", u"", 2, 0}},
      {"sheet typed",
       [](CScegliFoglio& d) {
         platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string(u"7"));
       },
       {u"V001", u" ", u"7", u" <- Contiene spazio", 2, 0}},
      // The number goes into the field, whose change empties the list.
      {"sheet chosen",
       [](CScegliFoglio& d) {
         platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string(u"9"));
         click(d, IDC_FOGLIO_CERCA_FOGLI);
         platform::ui::user::click_item(d.sheets, 0);
       },
       {u"V001", u" ", u"1", u" <- Contiene spazio", 2, 0}},
      // A section search lands its first section, emptying sheet and list.
      {"sections searched again",
       [](CScegliFoglio& d) {
         platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_SEZIONE), std::u16string(u"A"));
         platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string(u"2"));
         click(d, IDC_FOGLIO_CERCA_FOGLI);
         click(d, IDC_FOGLIO_CERCA_SEZIONI);
       },
       {u"V001", u" ", u"", u" <- Contiene spazio", 2, 0}},
  };
  for (const Case& c : cases) {
    auto dlg = foglio();
    state seen;
    drive([&](ui::Dialog&) {
      fill_sheet_dialog(*dlg);
      c.act(*dlg);
      seen = {dlg->GetDlgItemTextW(IDC_FOGLIO_CODICE), dlg->GetDlgItemTextW(IDC_FOGLIO_SEZIONE),
              dlg->GetDlgItemTextW(IDC_FOGLIO_NUMERO), dlg->GetDlgItemTextW(IDC_FOGLIO_AVVISO),
              size_t(dlg->sections.GetItemCount()),    size_t(dlg->sheets.GetItemCount())};
      EXPECT_EQ(dlg->section, seen.section) << c.what << ": the members follow the fields";
      return ui::IDCANCEL;
    });
    dlg->DoModal();
    EXPECT_EQ(seen, c.after) << c.what << ": section \"" << utf8(seen.section) << "\" sheet \""
                             << utf8(seen.sheet) << "\" lists " << seen.sections << ", "
                             << seen.sheets;
  }
  EXPECT_EQ(beeps, 0);
}

TEST_F(SearchDialogs, TheSheetIsNamedByItsLiteralPartsAndABlankSectionIsLeftOutOfTheLabel) {
  struct Case {
    std::u16string code, section, sheet;
    std::vector<std::u16string> sections, sheets;  // of the two searches
    entita_keys result;
  } cases[] = {
      {u"v001", u" ", u"1", {u" ", u"A"}, {u"1"}, {u"V001 F. 1", u"1", 1, 1}},
      {u"V001", u"a", u"2", {u" ", u"A"}, {u"2"}, {u"V001 F. 2 S. A", u"2", 2, 1}},
      {u"m140", u" ", u"03", {u" "}, {u"1", u"2", u"3"}, {u"M140 F. 3", u"3", 203, 2}},
  };
  for (const Case& c : cases) {
    const std::string what = utf8(c.code + u"/" + c.section + u"/" + c.sheet);
    auto dlg = foglio();
    std::vector<std::u16string> sections, sheets;
    drive([&](ui::Dialog& d) {
      platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_CODICE), c.code);
      click(d, IDC_FOGLIO_CERCA_SEZIONI);
      sections = column0(dlg->sections);
      platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_SEZIONE), c.section);
      click(d, IDC_FOGLIO_CERCA_FOGLI);
      sheets = column0(dlg->sheets);
      platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), c.sheet);
      return ui::IDOK;
    });
    ASSERT_EQ(dlg->DoModal(), ui::IDOK) << what;
    EXPECT_EQ(sections, c.sections) << what;
    EXPECT_EQ(sheets, c.sheets) << what;
    EXPECT_EQ(dlg->result, c.result) << what << ": " << utf8(dlg->result.name);
    const std::string code = platform::utf16_to_cp1252(c.code);
    const std::string section = platform::utf16_to_cp1252(c.section);
    const auto sent = demo->requests();
    ASSERT_EQ(sent.size(), 3u) << what;
    EXPECT_EQ(sent[0].service, "ricerca_sezioni");
    EXPECT_EQ(sent[0].params, text(code)) << what;
    EXPECT_EQ(sent[1].service, "ricerca_fogli");
    EXPECT_EQ(sent[1].params, text(code) + text(section)) << what;
    EXPECT_EQ(sent[2].service, "foglio_from_literals");
    EXPECT_EQ(sent[2].params, text(code) + text(section) + i32(std::stoi(utf8(c.sheet)))) << what;
  }
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SearchDialogs, AMissingPartBeepsAndSendsNothing) {
  struct Case {
    const char* what;
    std::u16string code, section, sheet;
    int32_t button;
  } cases[] = {
      {"sections without a code", u"", u"", u"", IDC_FOGLIO_CERCA_SEZIONI},
      {"sheets without a section", u"V001", u"", u"", IDC_FOGLIO_CERCA_FOGLI},
      {"OK without a sheet", u"V001", u"A", u"", ui::IDOK},
  };
  for (const Case& c : cases) {
    auto dlg = foglio();
    beeps = 0;
    bool stayed = false;
    drive([&](ui::Dialog& d) {
      platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_CODICE), c.code);
      platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_SEZIONE), c.section);
      platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), c.sheet);
      click(d, c.button);
      stayed = d.IsModalRunning();
      return ui::IDCANCEL;
    });
    dlg->DoModal();
    EXPECT_TRUE(stayed) << c.what;
    EXPECT_EQ(beeps, 1) << c.what;
    EXPECT_TRUE(demo->requests().empty()) << c.what;
  }
}

TEST_F(SearchDialogs, OkOnNoSheetBeepsSaysNoResultAndStaysOpen) {
  struct Case {
    const char* what;
    bool unknown_server;  // nothing can be sent: no reply at all
  } cases[] = {{"a sheet the server does not have", false}, {"no reply", true}};
  for (const Case& c : cases) {
    auto dlg = foglio();
    bool stayed = false;
    beeps = 0;
    boxes.clear();
    drive([&](ui::Dialog& d) {
      fill_sheet_dialog(*dlg);
      platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string(u"99"));
      if (c.unknown_server) dlg->server_id = server_id + 50;
      click(d, ui::IDOK);
      stayed = d.IsModalRunning();
      return ui::IDCANCEL;
    });
    EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL) << c.what;
    EXPECT_TRUE(stayed) << c.what;
    EXPECT_EQ(beeps, 1) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].text, u"Nessun risultato");
    EXPECT_EQ(boxes[0].caption, u"Informazione");
    EXPECT_EQ(dlg->result, entita_keys{}) << c.what << ": no blank sheet for the opener";
    EXPECT_EQ(dlg->code, u"V001") << c.what << ": the fields stay";
    EXPECT_EQ(dlg->sheet, u"99") << c.what;
  }
}

TEST_F(SearchDialogs, TheMunicipalityButtonTakesTheCodeAndListsItsSections) {
  auto dlg = foglio();
  std::u16string code, section;
  std::vector<std::u16string> sections;
  drive([&](ui::Dialog& d) {
    if (auto* search = dynamic_cast<CTrovaComune*>(&d)) {
      platform::ui::user::type_into(*d.GetDlgItem(IDC_TROVA_NOME), std::u16string(u"Monte"));
      click(d, IDC_NOME_INIZIA);
      return search->list.GetItemCount() == 1 ? ui::IDOK : ui::IDCANCEL;
    }
    platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string(u"4"));
    click(d, IDC_FOGLIO_TROVA_COMUNE);
    code = d.GetDlgItemTextW(IDC_FOGLIO_CODICE);
    section = d.GetDlgItemTextW(IDC_FOGLIO_SEZIONE);
    sections = column0(dlg->sections);
    EXPECT_EQ(d.GetDlgItemTextW(IDC_FOGLIO_NUMERO), u"") << "the cascade emptied the sheet";
    return ui::IDCANCEL;
  });
  dlg->DoModal();
  EXPECT_EQ(code, u"M140");
  EXPECT_EQ(section, u" ");
  EXPECT_EQ(sections, std::vector<std::u16string>{u" "});
  EXPECT_EQ(user_settings.get("LAST", "comune", ""), "M140");
  const auto sent = demo->requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].service, "ricerca_sezioni");
  EXPECT_EQ(sent[1].params, text("M140"));
}

TEST_F(SearchDialogs, TheTemporaryLayerLivesUntilTheDialogObjectGoes) {
  {
    auto dlg = foglio();
    drive([](ui::Dialog&) { return ui::IDCANCEL; });
    dlg->DoModal();
  }
  EXPECT_EQ(map.find_layer("tmp_ricerca"), nullptr) << "no request, no layer";
  auto dlg = foglio();
  drive([&](ui::Dialog&) {
    fill_sheet_dialog(*dlg);
    return ui::IDCANCEL;
  });
  dlg->DoModal();
  EXPECT_NE(map.find_layer("tmp_ricerca"), nullptr) << "while the object lives";
  EXPECT_NE(map.find_recordset("tmp_ricerca"), nullptr);
  dlg.reset();
  EXPECT_EQ(map.find_layer("tmp_ricerca"), nullptr);
  EXPECT_EQ(map.find_recordset("tmp_ricerca"), nullptr);
}

// A server whose sheet service answers two records, and whose section
// search fails.
TEST_F(SearchDialogs, TwoRecordsKeyTheSheetByTheSecondAndAnErrorKeepsTheFields) {
  testing::gisserver_process odd;
  testing::make_demo_database(
      odd,
      {{"service", "tolmviewv2", "foglio_from_literals", "1", "--parameters",
        "code:3,section:3,sheet:2", "--columns", "ID_COMUNE:2,ID_FOGLIO:2,SEZIONE:3:10,FOGLIO:2",
        "--sql", "SELECT 7, 71, 'B', 5 UNION ALL SELECT 8, 82, ' ', 6"},
       {"fail", "tolmviewv2", "ricerca_sezioni", "5", "Errore di prova"}});
  ASSERT_TRUE(odd.start());
  log_in(odd);
  auto dlg = foglio();
  std::vector<std::u16string> sections;
  std::u16string code;
  int beeps_after_error = 0;
  size_t boxes_after_error = 0;
  drive([&](ui::Dialog& d) {
    platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_CODICE), std::u16string(u"V001"));
    click(d, IDC_FOGLIO_CERCA_SEZIONI);
    beeps_after_error = beeps;
    boxes_after_error = boxes.size();
    sections = column0(dlg->sections);
    code = d.GetDlgItemTextW(IDC_FOGLIO_CODICE);
    platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_SEZIONE), std::u16string(u"A"));
    platform::ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string(u"1"));
    return ui::IDOK;
  });
  ASSERT_EQ(dlg->DoModal(), ui::IDOK);
  EXPECT_EQ(beeps_after_error, 1) << "the dialog's own beep";
  EXPECT_EQ(boxes_after_error, 1u) << "the map control's error box";
  EXPECT_TRUE(sections.empty());
  EXPECT_EQ(code, u"V001");
  EXPECT_EQ(dlg->result, (entita_keys{u"V001 F. 6", u"6", 82, 8}));
}

// ---- how they look ----

TEST_F(SearchDialogs, BothDialogsWithTheDemosResults) {
  struct Case {
    const char* png;
    std::function<std::unique_ptr<ui::Dialog>()> make;
    std::function<void(ui::Dialog&)> fill;
  } cases[] = {
      {"trova_comune.png", [this] { return comune(user_settings); },
       [](ui::Dialog& d) { click(d, IDC_CODICE_INIZIA); }},
      {"scegli_foglio.png", [this] { return foglio(); },
       [](ui::Dialog& d) { fill_sheet_dialog(dynamic_cast<CScegliFoglio&>(d)); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ui::Dialog> dlg = c.make();
    std::unique_ptr<platform::gfx::Bitmap> shot;
    drive([&](ui::Dialog& d) {
      c.fill(d);
      ui::pump_until_idle();
      shot = ui::grab_window(d);
      return ui::IDCANCEL;
    });
    dlg->DoModal();
    ASSERT_NE(shot, nullptr) << c.png;
    testing::expect_golden(*shot, c.png);
  }
}

}  // namespace
}  // namespace velmo
