// The person editor against the demo server: what creation and
// modification send, the checks before, the streets, the municipality
// search's result, the copy of the residence and the image address check.
#include <gtest/gtest.h>

#include <ctime>

#include "mapctl/map_layer.h"
#include "platform/ui/controls.h"
#include "registry/control_helpers.h"
#include "registry/peoplebook_resources.h"
#include "registry/person_editor.h"
#include "registry/searches.h"
#include "registry/tests/editor_fixture.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {
namespace {

class person_editor : public editor_fixture {
 protected:
  // A complete new person, as typed.
  static std::vector<std::pair<int32_t, std::string>> full_person() {
    return {
        {IDC_PERS_COGNOME, " Verdi "},
        {IDC_PERS_NOME, "luca"},
        {IDC_PERS_CF, "vrdlcu80a01d704x"},
        {IDC_NASC_CODICE, "D704"},
        {IDC_NASC_COMUNE, "FORL\xCC"},
        {IDC_NASC_PROV, "FC"},
        {IDC_NASC_CAP, "47121"},
        {IDC_RES_CODICE, "V001"},
        {IDC_RES_COMUNE, "VALLEVERDE"},
        {IDC_RES_PROV, "VL"},
        {IDC_RES_CAP, "01010"},
        {IDC_RES_TIPOVIA, "via"},
        {IDC_RES_VIA, "dei mille"},
        {IDC_RES_NCIV, "12b"},
        {IDC_DOM_CODICE, "D704"},
        {IDC_DOM_COMUNE, "FORL\xCC"},
        {IDC_DOM_PROV, "FC"},
        {IDC_DOM_CAP, "47122"},
        {IDC_DOM_TIPOVIA, "viale"},
        {IDC_DOM_VIA, "nuova"},
        {IDC_DOM_NCIV, "3"},
        {IDC_EMAIL, "l.verdi@example.it"},
        {IDC_CELLULARE, "333"},
        {IDC_TEL_CASA, "0543"},
        {IDC_TEL_UFFICIO, "0544"},
        {IDC_FAX, "0545"},
        {IDC_SITOWEB, "http://example.it"},
        {IDC_PERS_MSN, "lv"},
        {IDC_PERS_SKYPE, "lv.s"},
        {IDC_PERS_URL, "http://127.0.0.1/x.png"},
    };
  }
  static void fill(ui::Dialog& d, const std::vector<std::pair<int32_t, std::string>>& fields) {
    for (const auto& [id, text] : fields) set_field_text(*d.GetDlgItem(id), text);
  }
  static ui::DateTimeCtrl& picker(ui::Dialog& d) {
    return *d.Item<ui::DateTimeCtrl>(IDC_PERS_DATA);
  }
  static ui::Date today_plus(int days) {
    const std::time_t t = std::time(nullptr) + std::time_t(days) * 86400;
    const std::tm* l = std::localtime(&t);
    return {l->tm_year + 1900, l->tm_mon + 1, l->tm_mday};
  }
  // Runs the editor; `inside` works on the open dialog, whose end is the
  // hook's answer (IDOK presses Conferma, which may keep it open).
  int run(AddEditSoggetto& editor, const std::function<int(AddEditSoggetto&)>& inside) {
    on_dialog = [&](ui::Dialog& d) -> int {
      if (d.template_id() != IDD_ADD_EDIT_SOGGETTO) return nested ? nested(d) : int(ui::IDCANCEL);
      const int answer = inside(editor);
      if (answer == ui::IDOK) {
        platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
        return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
      }
      return answer;
    };
    return editor.DoModal();
  }
  std::function<int(ui::Dialog&)> nested;
};

TEST_F(person_editor, CreationSendsUpperCasedNamesAndTheStreets) {
  AddEditSoggetto editor(*context, nullptr);
  EXPECT_EQ(run(editor,
                [&](AddEditSoggetto& d) {
                  EXPECT_EQ(d.GetWindowText(), "Nuovo soggetto anagrafico (utente DEMO)");
                  fill(d, full_person());
                  picker(d).SetTime({1980, 6, 25});
                  return int(ui::IDOK);
                }),
            ui::IDOK);
  const std::string expected =
      T("VERDI") + T("LUCA") + T("VRDLCU80A01D704X") + T("M") + T("25/06/1980") + T("D704") +
      T("47121") + T("V001") + T("01010") + T("VIA") + T("DEI MILLE") + T("12B") + T("D704") +
      T("47122") + T("VIALE") + T("NUOVA") + T("3") + T("l.verdi@example.it") + T("333") +
      T("0543") + T("0544") + T("0545") + T("http://example.it") + T("lv") + T("lv.s") +
      T("http://127.0.0.1/x.png");
  EXPECT_EQ(sent("insert_soggetto"), (std::vector<std::string>{expected}));
  EXPECT_EQ(sent("insert_via"), (std::vector<std::string>{T("V001") + T("VIA") + T("DEI MILLE"),
                                                          T("D704") + T("VIALE") + T("NUOVA")}));
  EXPECT_EQ(editor.at("CF_SOGGETTO"), "VRDLCU80A01D704X");
  EXPECT_TRUE(boxes.empty());
  // Stored with the municipality names of the codes and a compact date.
  bin_store params(1);
  for (const std::string& t : {std::string(""), std::string(""), std::string("VRDLCU80A01D704X")})
    params.put_string(t), params.put_int(t.empty() ? 1 : 0);
  params.finish();
  map_layer* person = context->query_service("ElencoSoggettiAnagrafici", &params);
  ASSERT_NE(person, nullptr);
  ASSERT_EQ(person->count(), 1);
  person->first();
  EXPECT_EQ(person->get_text("DENOCOMU_NASCITA"), "FORL\xCC");
  EXPECT_EQ(person->get_text("DATA_NASCITA"), "19800625");
  EXPECT_EQ(person->get_text("PROV_RESIDENZA"), "VL");
}

TEST_F(person_editor, ModificationSendsAsTypedWithTheKeyLastUnchecked) {
  AddEditSoggetto editor(*context, nullptr);
  editor.creation = false;
  for (size_t i = 0; i < kPersonFieldCount; ++i) editor.record[i] = "";
  editor.at("COGNOME") = "Rossi";
  editor.at("NOME") = "mario";
  editor.at("CF_SOGGETTO") = "RSSMRA70A01H501U";
  editor.at("SESSO") = "f";
  editor.at("DATA_NASCITA") = "01/01/1970";
  editor.at("COMU_NASCITA") = "H501";
  editor.at("CAP_NASCITA") = "00100";
  editor.at("TIPOVIA_RESIDENZA") = "piazza";
  editor.at("EMAIL") = "m@example.it";
  bool read_only = false;
  answers = {ui::IDYES};  // the missing residence and domicile data
  EXPECT_EQ(run(editor,
                [&](AddEditSoggetto& d) {
                  read_only = d.Item<ui::Edit>(IDC_PERS_CF)->IsReadOnly();
                  EXPECT_EQ(d.GetWindowText(), "Modifica soggetto anagrafico (utente DEMO)");
                  EXPECT_EQ(date_picker_text(picker(d)), "01/01/1970");
                  return int(ui::IDOK);
                }),
            ui::IDOK);
  EXPECT_TRUE(read_only);
  const std::string e = T("");
  const std::string expected = T("Rossi") + T("mario") + T("F") + T("01/01/1970") + T("H501") +
                               T("00100") + e + e + e + e + e + e + e + e + T("m@example.it") + e +
                               e + e + e + T("PIAZZA") + e + e + e + e + e + T("RSSMRA70A01H501U");
  EXPECT_EQ(sent("update_soggetto"), (std::vector<std::string>{expected}));
  EXPECT_TRUE(sent("insert_via").empty());  // no code and street beside the type

  // A key that fails the tax code's check is still sent in modification.
  AddEditSoggetto bad(*context, nullptr);
  bad.creation = false;
  bad.record = editor.record;
  bad.at("CF_SOGGETTO") = "X1";
  answers = {ui::IDYES};
  boxes.clear();
  run(bad, [](AddEditSoggetto&) { return int(ui::IDOK); });
  const std::vector<std::string> updates = sent("update_soggetto");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_TRUE(updates[0].ends_with(T("X1")));
  // The server knows no such person: the failure keeps the dialog open.
  EXPECT_EQ(box_texts().back(), "Errore in fase di aggiornamento");
}

TEST_F(person_editor, ChecksRefuseInOrderAndSendNothing) {
  const std::string question =
      "ATTENZIONE:\n\nPrefisso indirizzo di domicilio vuoto!\nE-mail vuota!\n\n"
      "Vuoi proseguire ugualmente?";
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, std::string>> changes;
    int day_offset;  // from today; 0 keeps 25 June 1980
    bool use_offset;
    std::string box;
    uint32_t icon;
  };
  const Case cases[] = {
      {"surname",
       {{IDC_PERS_COGNOME, "  "}, {IDC_PERS_NOME, ""}},
       0,
       false,
       "Campo cognome vuoto",
       ui::MB_ICONWARNING},
      {"name",
       {{IDC_PERS_NOME, "%"}, {IDC_PERS_CF, ""}},
       0,
       false,
       "Campo nome vuoto",
       ui::MB_ICONWARNING},
      {"tax code", {{IDC_PERS_CF, ""}}, 0, false, "Campo codice fiscale vuoto", ui::MB_ICONWARNING},
      {"tax code form",
       {{IDC_PERS_CF, "VRDLCU80A01D7O4X"}, {IDC_NASC_CODICE, ""}},
       0,
       false,
       "Codice fiscale: Codice fiscale del comune di nascita errato",
       ui::MB_OK},
      {"birth place",
       {{IDC_NASC_CODICE, ""}, {IDC_NASC_CAP, ""}},
       0,
       false,
       "Selezionare il comune di nascita",
       ui::MB_ICONWARNING},
      {"birth postal code",
       {{IDC_NASC_CAP, ""}},
       0,
       false,
       "Selezionare il CAP del comune di nascita",
       ui::MB_ICONWARNING},
      {"born today",
       {},
       0,
       true,
       "La data di nascita \xE8 maggiore/uguale alla data corrente",
       ui::MB_ICONWARNING},
      {"born tomorrow",
       {},
       1,
       true,
       "La data di nascita \xE8 maggiore/uguale alla data corrente",
       ui::MB_ICONWARNING},
      {"optional data declined",
       {{IDC_DOM_TIPOVIA, ""}, {IDC_EMAIL, ""}},
       0,
       false,
       question,
       ui::MB_ICONQUESTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddEditSoggetto editor(*context, nullptr);
    bool open = false;
    answers = {ui::IDNO};
    boxes.clear();
    on_dialog = [&](ui::Dialog& d) {
      fill(d, full_person());
      fill(d, c.changes);
      picker(d).SetTime(c.use_offset ? today_plus(c.day_offset) : ui::Date{1980, 6, 25});
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      open = d.IsModalRunning();
      return int(ui::IDCANCEL);
    };
    EXPECT_EQ(editor.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(open);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.box);
    EXPECT_EQ(boxes[0].icon, c.icon);
    EXPECT_TRUE(sent("insert_soggetto").empty());
    EXPECT_TRUE(sent("insert_via").empty());
  }
}

TEST_F(person_editor, StreetsGoOnlyWithCodeTypeAndNameAndAfterAFailure) {
  ASSERT_EQ(g.command({"fail", kApplicationId, "insert_soggetto", "9", "rifiutato"}), 0);
  AddEditSoggetto editor(*context, nullptr);
  answers = {ui::IDYES};
  bool open = false;
  on_dialog = [&](ui::Dialog& d) {
    fill(d, full_person());
    fill(d, {{IDC_DOM_TIPOVIA, ""}});
    picker(d).SetTime({1999, 2, 25});
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    open = d.IsModalRunning();
    return int(ui::IDCANCEL);
  };
  EXPECT_EQ(editor.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(open);
  EXPECT_EQ(sent("insert_soggetto").size(), 1u);
  EXPECT_EQ(sent("insert_via"), (std::vector<std::string>{T("V001") + T("VIA") + T("DEI MILLE")}));
  EXPECT_EQ(box_texts().back(), "Errore in fase di inserimento");
  EXPECT_EQ(editor.at("CF_SOGGETTO"), "");  // nothing saved, nothing kept
}

TEST_F(person_editor, MunicipalitySearchResultIsCutAndBringsThePostalCode) {
  AddEditSoggetto editor(*context, nullptr);
  std::string seed;
  nested = [&](ui::Dialog& d) {
    EXPECT_EQ(d.template_id(), IDD_RICERCA_COMUNE);
    auto& s = dynamic_cast<RicercaComune&>(d);
    seed = d.GetDlgItem(IDC_COMUNE_NOME)->GetWindowText();
    s.list().SelectItem(0);
    return int(ui::IDOK);
  };
  std::vector<std::string> group;
  run(editor, [&](AddEditSoggetto& d) {
    fill(d, {{IDC_RES_COMUNE, "forl"}, {IDC_RES_CAP, "99999"}});
    d.OnComune(IDC_RES_CERCA);
    for (int32_t id : {IDC_RES_CODICE, IDC_RES_COMUNE, IDC_RES_PROV, IDC_RES_CAP})
      group.push_back(d.GetDlgItem(id)->GetWindowText());
    return int(ui::IDCANCEL);
  });
  EXPECT_EQ(seed, "forl");
  EXPECT_EQ(group, (std::vector<std::string>{"D704", "FORL\xCC", "FC", "47121"}));
  EXPECT_EQ(sent("getCAPfromComune"), (std::vector<std::string>{T("FORL\xCC")}));
}

TEST_F(person_editor, CopyKeepsTheDomicileProvinceAndClearKeepsThePostalCode) {
  AddEditSoggetto editor(*context, nullptr);
  std::vector<std::string> domicile;
  answers = {ui::IDYES, ui::IDYES};
  run(editor, [&](AddEditSoggetto& d) {
    fill(d, full_person());
    fill(d, {{IDC_DOM_PROV, "XX"}});
    d.OnCopiaResidenza();
    for (int32_t id : {IDC_DOM_COMUNE, IDC_DOM_CODICE, IDC_DOM_CAP, IDC_DOM_VIA, IDC_DOM_TIPOVIA,
                       IDC_DOM_NCIV, IDC_DOM_PROV})
      domicile.push_back(d.GetDlgItem(id)->GetWindowText());
    d.OnCancella(IDC_NASC_CANCELLA);
    for (int32_t id : {IDC_NASC_CODICE, IDC_NASC_COMUNE, IDC_NASC_PROV, IDC_NASC_CAP})
      domicile.push_back(d.GetDlgItem(id)->GetWindowText());
    return int(ui::IDCANCEL);
  });
  EXPECT_EQ(domicile, (std::vector<std::string>{"VALLEVERDE", "V001", "01010", "dei mille", "via",
                                                "12b", "XX", "", "", "", "47121"}));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{
                             "Confermi la copia dei dati della residenza sui dati del domicilio?",
                             "Confermi la cancellazione?"}));
}

TEST_F(person_editor, ImageAndSiteAddressesAreChecked) {
  struct Case {
    const char* url;
    std::string box;
    uint32_t icon;
  };
  const Case cases[] = {
      {"", "Nessun indirizzo web specificato", ui::MB_ICONERROR},
      {"http://127.0.0.1/foto.jpeg", "Formato immagine non valido (diverso da bmp, jpg, png e gif)",
       ui::MB_ICONERROR},
      {"http://127.0.0.1/foto", "Formato immagine non valido (diverso da bmp, jpg, png e gif)",
       ui::MB_ICONERROR},
      {"file:///etc/foto.png", "Indirizzo web non valido", ui::MB_ICONWARNING},
  };
  AddEditSoggetto editor(*context, nullptr);
  run(editor, [&](AddEditSoggetto& d) -> int {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.url);
      fill(d, {{IDC_PERS_URL, c.url}});
      d.OnScaricaImmagine();
      EXPECT_EQ(boxes.size(), 1u);
      if (boxes.empty()) continue;
      EXPECT_EQ(boxes[0].text, c.box);
      EXPECT_EQ(boxes[0].icon, c.icon);
      boxes.clear();
    }
    fill(d, {{IDC_SITOWEB, "javascript:alert(1)"}, {IDC_PERS_URL, "HTTPS://example.it/a.png"}});
    d.OnSitoWeb();
    d.OnApriImmagine();
    fill(d, {{IDC_SITOWEB, ""}});
    d.OnSitoWeb();
    return int(ui::IDCANCEL);
  });
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Indirizzo web non valido"}));
  EXPECT_EQ(opened, (std::vector<std::string>{"HTTPS://example.it/a.png"}));
}

}  // namespace
}  // namespace velmo::testing
