// Vineloader's window 133 against the demo server: the login and the
// loader right, the CSV file remembered, method 1 (questions, skips, the
// existence checks, the emptying after the whole file, the one insert and
// its bytes, failures) and method 2, and its picture.
#include "winelists/vineloader/finestra_carica_elenco.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "core/bin_store.h"
#include "core/files.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "testsupport/scoped_env.h"
#include "winelists/common/browse_id_lav.h"
#include "winelists/common/tests/wine_fixture.h"
#include "winelists/common/wine_resources.h"
#include "winelists/common/wine_utils.h"
#include "winelists/vineloader/vineloader_dlg.h"
#include "winelists/vineloader/vineloader_resources.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::params;
using testing::inflated;
using testing::set_user_values;

constexpr const char* kSkip = "\n\nVuoi saltare questo record e proseguire con la procedura?";
constexpr const char* kNothing = "Attenzione: nessun dato caricato!!!";

class Vineloader : public testing::wine_fixture {
 protected:
  void SetUp() override {
    wine_fixture::SetUp();
    start_vineloader();
    hooks.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back({platform::utf16_to_cp1252(c.text), c.icon});
      // The loader's own boxes, or the server's under the caption's title.
      const std::string title = platform::utf16_to_cp1252(c.caption);
      EXPECT_TRUE(title == "Vineloader" || title == "VELMO") << title;
      if (c.buttons != ui::MB_YESNO) return ui::IDOK;
      EXPECT_EQ(title, "Vineloader");
      EXPECT_EQ(c.icon, ui::MB_ICONQUESTION);
      if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << boxes.back().text;
        return ui::IDNO;
      }
      const bool yes = answers.front();
      answers.pop_front();
      return yes ? ui::IDYES : ui::IDNO;
    };
    rehook();
  }

  // Runs the window: the login as `user`, then `drive`; a browser it
  // opens picks the first list of 2025.
  int run(const std::string& user, const std::function<void(FinestraCaricaElenco&)>& drive) {
    bool driven = false;
    hooks.dialog = [&](ui::Dialog& d) {
      if (dynamic_cast<CVineloaderDlg*>(&d)) {
        if (leave_login) return ui::IDCANCEL;
        platform::ui::user::type_into(*d.GetDlgItem(IDC_LOGIN_USER), std::string(user));
        platform::ui::user::type_into(*d.GetDlgItem(IDC_LOGIN_PASSWORD), std::string("demo"));
        platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
        return ui::kNoAnswer;
      }
      if (auto* b = dynamic_cast<BrowseIdLav*>(&d)) {
        platform::ui::user::type_into(*b->GetDlgItem(IDC_BROWSE_YEAR), std::string("2025"));
        platform::ui::user::click(*b->Item<ui::Button>(IDC_BROWSE_FILTER));
        platform::ui::user::click_item(b->list(), 0);
        platform::ui::user::click(*b->Item<ui::Button>(ui::IDOK));
        return ui::kNoAnswer;
      }
      if (auto* w = dynamic_cast<FinestraCaricaElenco*>(&d)) {
        driven = true;
        drive(*w);
      }
      return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
    rehook();
    FinestraCaricaElenco window;
    const int result = window.DoModal();
    window_driven = driven;
    return result;
  }
  static void press(ui::Dialog& d, int32_t id) { platform::ui::user::click(*d.Item<ui::Button>(id)); }

  // A CSV file of these lines chosen and remembered.
  std::string csv(const std::string& text) {
    const std::string path = dir.file("parcels.csv");
    EXPECT_TRUE(platform::write_file_atomic(path, text, 0644));
    set_user_values({{"file_selezionato", path}});
    return path;
  }
  // Whether the demo table holds the parcel, asked through the session.
  std::string exists(int32_t id) {
    bin_store p = bin_store::init_with_markers();
    p.put_int(id);
    p.finish();
    return the_wine_session().read_value("exists_particella_vino", p, program_caption());
  }
  static std::string items(std::initializer_list<int32_t> ids) {
    params p;
    for (int32_t id : ids) p.item().i(11).i(id);
    return p.end().b;
  }

  platform::temp_dir dir;
  std::deque<bool> answers;
  bool leave_login = false;
  bool window_driven = false;
};

TEST_F(Vineloader, RecordEstimate) {
  const struct {
    double size;
    int estimate;
  } cases[] = {{2200, 100}, {219, 0}, {0, 0}, {439, 10}, {440, 20}};
  for (const auto& c : cases)
    EXPECT_EQ(record_estimate(c.size),
              "(numero stimato di record da caricare: " + std::to_string(c.estimate) + ")")
        << c.size;
}

TEST_F(Vineloader, TenRowsTwoBadAnsweredYesGoInOneInsert) {
  const std::string path =
      csv("V001;1;00030;X\r\n"
          "V001;1;00031;X\r\n"
          "v001;1;00032;X\r\n"
          "\r\n"
          "V001;1;00033;\r\n"
          " V001 ; 1 ;00034;X\r\n"
          "V001;1;00035;X\r\n"
          "\"V001\";\"1\";\"00036\";\"X\"\r\n"
          "V001;;00037;X\r\n"
          "V001;1;00038;X\r\n"
          "V001;1;00039;X\r\n");
  const std::string here = platform::current_folder();
  ASSERT_TRUE(platform::set_current_folder(dir.path()));
  answers = {true, true};
  EXPECT_EQ(run("demo",
                [&](FinestraCaricaElenco& w) {
                  EXPECT_EQ(w.GetDlgItemText(IDC_FILE), path);
                  EXPECT_EQ(w.GetDlgItemText(IDC_INFO_FILE), record_estimate(175));
                  press(w, IDC_SCEGLI_ELENCO);
                  EXPECT_EQ(w.GetDlgItemText(IDC_ID_LAV), "11");
                  EXPECT_EQ(w.GetDlgItemText(IDC_ELENCO), "VL");
                  g->requests();
                  boxes.clear();
                  press(w, IDC_CARICA);
                  EXPECT_FALSE(w.loading_busy);
                  EXPECT_EQ(w.GetDlgItemText(IDC_STATO_1), "");
                }),
            ui::IDCANCEL);
  EXPECT_TRUE(window_driven);
  ASSERT_TRUE(platform::set_current_folder(here));
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, std::string("Attenzione: formato di input errato alla riga n.3\n\n") +
                               "Primo carattere del codice nazionale errato (v)" + kSkip);
  EXPECT_EQ(boxes[1].text, std::string("Attenzione: formato di input errato alla riga n.8\n\n") +
                               "Numero foglio vuoto" + kSkip)
      << "the empty line is not counted";
  EXPECT_EQ(boxes[2].text,
            "8 records caricati con successo (su un totale di 10 records letti da csv)");
  EXPECT_EQ(boxes[2].icon, ui::MB_ICONINFORMATION);
  std::vector<std::string> order;
  std::vector<testing::gisserver_process::received_request> decodes, inserts;
  for (auto& r : g->requests()) {
    order.push_back(r.service);
    if (r.service == "decode_particella") decodes.push_back(r);
    if (r.service == "insert_particella_vino") inserts.push_back(r);
  }
  ASSERT_EQ(decodes.size(), 8u);
  EXPECT_EQ(decodes[2].params, params().t("V001").i(1).t("00033").t(" ").b)
      << "an empty fourth field travels as a blank";
  EXPECT_EQ(decodes[3].params, params().t("V001").i(1).t("00034").t("X").b) << "trimmed";
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0].kind, 4);
  EXPECT_EQ(inflated(inserts[0].params), items({1030, 1031, 1033, 1034, 1035, 1036, 1038, 1039}));
  EXPECT_EQ(std::count(order.begin(), order.end(), "exists_particella_vino"), 8);
  EXPECT_EQ(order.back(), "insert_particella_vino");
  EXPECT_FALSE(file_exists(dir.file("LOG.html"))) << "the log lets nothing through";
  ASSERT_TRUE(login("demo"));
  EXPECT_EQ(exists(1036), "1");
}

TEST_F(Vineloader, ParcelsAlreadyThereAreNotInsertedAndAllThereLoadsNothing) {
  csv("V001;1;00001;X\nV001;1;00005;X\n");
  run("demo", [&](FinestraCaricaElenco& w) {
    press(w, IDC_SCEGLI_ELENCO);
    g->requests();
    boxes.clear();
    press(w, IDC_CARICA);
  });
  EXPECT_EQ(box_texts(), std::vector<std::string>{kNothing});
  EXPECT_EQ(boxes[0].icon, ui::MB_ICONWARNING);
  auto inserts = sent("insert_particella_vino");
  ASSERT_EQ(inserts.size(), 1u) << "sent also empty";
  EXPECT_EQ(inflated(inserts[0].params), items({}));
}

TEST_F(Vineloader, NoAtAnyQuestionSendsNothingEvenWithSvuota) {
  struct Case {
    const char* what;
    const char* file;
    std::deque<bool> answers;
    std::string last_question;
  } cases[] = {
      {"a bad row",
       "V001;1;00040;X\nV001;1;0040;X\nV001;1;00041;X\n",
       {false},
       "Attenzione: formato di input errato alla riga n.2\n\nLunghezza numero particella diversa "
       "da 5 caratteri (0040)" +
           std::string(kSkip)},
      {"an undecodable row",
       "V001;1;00999;X\n",
       {false},
       "Attenzione: il records n.1 non \xE8 stato decodificato correttamente!!!" +
           std::string(kSkip)},
      {"a letters-only id, No at the second question",
       "V001;9;ABCDE;X\n",
       {true, false},
       "Attenzione: la decodifica del records n.1 ha restituito una particella con ID nullo!!!" +
           std::string(kSkip)},
  };
  for (const Case& c : cases) {
    csv(c.file);
    answers = c.answers;
    boxes.clear();
    run("demo", [&](FinestraCaricaElenco& w) {
      press(w, IDC_SCEGLI_ELENCO);
      press(w, IDC_SVUOTA);
      EXPECT_TRUE(w.empty_table_first);
      g->requests();
      press(w, IDC_CARICA);
      EXPECT_FALSE(w.loading_busy) << c.what;
      EXPECT_EQ(w.Item<ui::ProgressCtrl>(IDC_PROGRESSO)->GetPos(), 0);
    });
    EXPECT_TRUE(answers.empty()) << c.what;
    ASSERT_FALSE(boxes.empty()) << c.what;
    EXPECT_EQ(boxes.back().text, c.last_question) << c.what << ": no closing message";
    for (auto& r : g->requests())
      EXPECT_TRUE(r.service == "decode_particella") << c.what << ": " << r.service;
  }
  ASSERT_TRUE(login("demo"));
  EXPECT_EQ(exists(1001), "1") << "the table was not emptied";
}

TEST_F(Vineloader, UndecodableAndLettersOnlyIdsAreSkippedOnce) {
  csv("V001;1;00999;X\nV001;9;ABCDE;X\nV001;1;00050;X\n");
  answers = {true, true, true};
  run("demo", [&](FinestraCaricaElenco& w) {
    press(w, IDC_SCEGLI_ELENCO);
    g->requests();
    boxes.clear();
    press(w, IDC_CARICA);
  });
  EXPECT_EQ(box_texts(),
            (std::vector<std::string>{
                "Attenzione: il records n.1 non \xE8 stato decodificato correttamente!!!" +
                    std::string(kSkip),
                "Attenzione: la decodifica del records n.2 ha restituito una particella con ID "
                "non numerico!!!" +
                    std::string(kSkip),
                "Attenzione: la decodifica del records n.2 ha restituito una particella con ID "
                "nullo!!!" +
                    std::string(kSkip),
                "1 records caricati con successo (su un totale di 3 records letti da csv)"}));
  int checks = 0;
  std::string insert;
  for (auto& r : g->requests()) {
    checks += r.service == "exists_particella_vino";
    if (r.service == "insert_particella_vino") insert = inflated(r.params);
  }
  EXPECT_EQ(checks, 1) << "only the decoded row is looked up";
  EXPECT_EQ(insert, items({1050}));
}

TEST_F(Vineloader, TheGuardsBeforeALoad) {
  run("demo", [&](FinestraCaricaElenco& w) {
    EXPECT_EQ(w.GetDlgItemText(IDC_FILE), "[ NESSUN FILE CSV SELEZIONATO ]");
    EXPECT_FALSE(w.GetDlgItem(IDC_CARICA)->IsWindowEnabled());
    EXPECT_TRUE(w.GetDlgItem(IDC_SCEGLI_ELENCO)->IsWindowEnabled());
    w.OnBnClickedCarica();
    w.OnBnClickedCaricaElenco();  // no list shown: nothing at all
    press(w, IDC_SCEGLI_ELENCO);
    EXPECT_TRUE(w.GetDlgItem(IDC_CARICA)->IsWindowEnabled());
    w.OnBnClickedCarica();
    w.last_csv_file = dir.file("gone.csv");
    w.OnBnClickedCarica();
    w.loading_busy = true;
    w.OnBnClickedCarica();
    w.OnBnClickedSvuota();
    EXPECT_FALSE(w.empty_table_first) << "the box is not read while loading";
  });
  EXPECT_EQ(box_texts(), (std::vector<std::string>{
                             "Prima devi selezionare un elenco di lavorazione",
                             "Attenzione: selezionare un file csv da caricare",
                             "Attenzione: il file selezionato non esiste",
                         }));
  EXPECT_TRUE(sent("insert_particella_vino").empty());
  EXPECT_TRUE(sent("processa_elenco").empty());
}

TEST_F(Vineloader, TheCsvFileRememberedChosenAndSaved) {
  const std::string gone = dir.file("gone.csv");
  set_user_values({{"file_selezionato", gone}});
  const std::string chosen = dir.file("scelto.csv");
  ASSERT_TRUE(platform::write_file_atomic(chosen, std::string(2200, 'x'), 0644));
  run("demo", [&](FinestraCaricaElenco& w) {
    EXPECT_EQ(w.GetDlgItemText(IDC_FILE), gone);
    EXPECT_EQ(w.GetDlgItemText(IDC_INFO_FILE), "Attenzione: il file selezionato non esiste!!!");
    press(w, IDC_SCEGLI_ELENCO);
    chosen_file = std::nullopt;
    press(w, IDC_SELEZIONA);
    EXPECT_EQ(w.last_csv_file, gone) << "a cancelled chooser changes nothing";
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(platform::utf16_to_cp1252(choosers[0].initial), gone);
    chosen_file = chosen;
    press(w, IDC_SELEZIONA);
    EXPECT_EQ(w.GetDlgItemText(IDC_FILE), chosen);
    EXPECT_EQ(w.GetDlgItemText(IDC_INFO_FILE), "(numero stimato di record da caricare: 100)");
    EXPECT_EQ(read_user_value(user_key, "file_selezionato"), chosen);
    EXPECT_TRUE(boxes.empty());

    // A store that cannot be written: the choice is kept in memory only.
    ASSERT_TRUE(platform::write_file_atomic(dir.file("plain"), "", 0644));
    testing::scoped_env registry("VELMO_REGISTRY", dir.file("plain/registry"));
    chosen_file = gone;
    press(w, IDC_SELEZIONA);
    EXPECT_EQ(w.last_csv_file, gone);
    EXPECT_EQ(w.GetDlgItemText(IDC_INFO_FILE), "Attenzione: il file selezionato non esiste!!!");
  });
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Errore di salvataggio della chiave di registro"});
}

TEST_F(Vineloader, LeavingTheLoginOrLackingTheRightEndsTheWindow) {
  leave_login = true;
  EXPECT_EQ(run("demo", [](FinestraCaricaElenco&) {}), ui::IDCANCEL);
  EXPECT_FALSE(window_driven);
  EXPECT_TRUE(boxes.empty());
  leave_login = false;
  g->requests();
  EXPECT_EQ(run("verdi", [](FinestraCaricaElenco&) {}), ui::IDCANCEL);
  EXPECT_FALSE(window_driven) << "the window ends before the user can use it";
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Utente non autorizzato a caricare dati VINO"});
  auto asked = sent("elenco_software_per_utente");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].params, params().t("VERDI").b) << "the user upper-cased";
  EXPECT_EQ(the_wine_session().engine(), nullptr) << "the session released with the window";
}

TEST_F(Vineloader, TheServerRefusesTheLoadingServicesToAUserWithoutTheSoftware) {
  ASSERT_TRUE(login("verdi"));
  wine_session& s = the_wine_session();
  bin_store none = bin_store::init_with_markers();
  none.finish();
  bin_store insert = bin_store::init_with_markers();
  insert.put_item_mark();
  insert.put_int(12);
  insert.put_int(1040);
  insert.put_end_mark();
  insert.finish();
  bin_store process = bin_store::init_with_markers();
  process.put_string("VL");
  process.put_int(12);
  process.finish();
  const struct {
    const char* service;
    const bin_store& store;
    int32_t kind;
  } cases[] = {{"svuota_particella_vino", none, 2},
               {"insert_particella_vino", insert, 4},
               {"processa_elenco", process, 2}};
  for (const auto& c : cases) {
    boxes.clear();
    EXPECT_FALSE(s.execute_only(c.service, c.store, program_caption(), c.kind)) << c.service;
    ASSERT_EQ(boxes.size(), 1u) << c.service;
    EXPECT_NE(boxes[0].text.find("Utente non autorizzato a caricare dati VINO"), std::string::npos)
        << boxes[0].text;
  }
  s.close();
  ASSERT_TRUE(login("demo"));
  EXPECT_EQ(exists(1001), "1") << "not emptied";
  bin_store other = bin_store::init_with_markers();
  other.put_item_mark();
  other.put_int(12);  // verdi's list
  other.put_int(1040);
  other.put_end_mark();
  other.finish();
  boxes.clear();
  EXPECT_FALSE(s.execute_only("insert_particella_vino", other, program_caption(), 4))
      << "another user's list";
  EXPECT_EQ(exists(1040), "0");
}

TEST_F(Vineloader, TheWindowWithAListAndAFileChosen) {
  csv("V001;1;00030;X\n");
  run("demo", [&](FinestraCaricaElenco& w) {
    press(w, IDC_SCEGLI_ELENCO);
    ui::pump_until_idle();
    // The file's folder differs from run to run: show a fixed name.
    w.SetDlgItemText(IDC_FILE, "/home/demo/particelle.csv");
    ui::pump_until_idle();
    std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(w);
    ASSERT_TRUE(shot);
    velmo::testing::expect_golden(*shot, "finestra_carica_elenco.png");
  });
}

// The suites below empty or fill the demo table: each has a server of its own.
class VineloaderEmptying : public Vineloader {};

TEST_F(VineloaderEmptying, EmptyLinesEmptyTheTableAndSendAnEmptyInsert) {
  csv("\n\r\n\n");
  run("demo", [&](FinestraCaricaElenco& w) {
    press(w, IDC_SCEGLI_ELENCO);
    press(w, IDC_SVUOTA);
    g->requests();
    press(w, IDC_CARICA);
  });
  EXPECT_EQ(box_texts(), std::vector<std::string>{kNothing});
  std::vector<std::string> order;
  std::string insert;
  for (auto& r : g->requests()) {
    order.push_back(r.service);
    if (r.service == "insert_particella_vino") insert = inflated(r.params);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"svuota_particella_vino", "insert_particella_vino"}));
  EXPECT_EQ(insert, items({}));
  ASSERT_TRUE(login("demo"));
  EXPECT_EQ(exists(1001), "0");
}

TEST_F(VineloaderEmptying, FailuresOfTheEmptyingAndOfTheInsert) {
  struct Case {
    const char* what;
    const char* failing;  // the service made to fail
    std::deque<bool> answers;
    std::vector<std::string> services;  // sent after the decode
    std::string closing;
    uint32_t icon;
  } cases[] = {
      {"emptying failed, No",
       "svuota_particella_vino",
       {false},
       {"svuota_particella_vino"},
       kNothing,
       ui::MB_ICONWARNING},
      {"emptying failed, Yes",
       "svuota_particella_vino",
       {true},
       {"svuota_particella_vino", "insert_particella_vino"},
       "1 records caricati con successo (su un totale di 1 records letti da csv)",
       ui::MB_ICONINFORMATION},
      {"emptied, then the insert failed",
       "insert_particella_vino",
       {},
       {"svuota_particella_vino", "insert_particella_vino"},
       "Attenzione: la tabella \xE8 stata svuotata e nessun dato \xE8 stato caricato!!!",
       ui::MB_ICONWARNING},
  };
  csv("V001;1;00060;X\n");
  for (const Case& c : cases) {
    ASSERT_EQ(g->command({"fail", "tolmviewv2", c.failing, "5", "Tabella bloccata"}), 0);
    answers = c.answers;
    boxes.clear();
    run("demo", [&](FinestraCaricaElenco& w) {
      press(w, IDC_SCEGLI_ELENCO);
      press(w, IDC_SVUOTA);
      g->requests();
      press(w, IDC_CARICA);
    });
    ASSERT_EQ(g->command({"fail", "tolmviewv2", c.failing, "0"}), 0);
    std::vector<std::string> services;
    for (auto& r : g->requests()) services.push_back(r.service);
    std::vector<std::string> expected = {"decode_particella"};  // the whole file first
    expected.insert(expected.end(), c.services.begin(), c.services.end());
    EXPECT_EQ(services, expected) << c.what;
    ASSERT_FALSE(boxes.empty()) << c.what;
    EXPECT_NE(boxes[0].text.find("Tabella bloccata"), std::string::npos) << c.what;
    EXPECT_EQ(boxes.back().text, c.closing) << c.what;
    EXPECT_EQ(boxes.back().icon, c.icon) << c.what;
    if (!c.answers.empty()) {
      EXPECT_EQ(boxes[1].text,
                "Attenzione: la tabella non \xE8 stata svuotata con successo!!! Vuoi proseguire "
                "ugualmente con l'inserimento dei nuovi records?")
          << c.what;
    }
  }
}

class VineloaderMethod2 : public Vineloader {};

TEST_F(VineloaderMethod2, ProcessingTheListSucceedsOrFails) {
  run("demo", [&](FinestraCaricaElenco& w) {
    press(w, IDC_SCEGLI_ELENCO);
    g->requests();
    press(w, IDC_CARICA_ELENCO);
    auto sent_now = sent("processa_elenco");
    ASSERT_EQ(sent_now.size(), 1u);
    EXPECT_EQ(sent_now[0].params, params().t("VL").i(11).b);
    EXPECT_EQ(sent_now[0].kind, 2);
    EXPECT_EQ(w.GetDlgItemText(IDC_STATO_2), "Lista lavorazione vino caricata con successo!!!");
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Caricamento completato con successo"});
    EXPECT_EQ(exists(1013), "1") << "a parcel of list 11 now loaded";
    ASSERT_EQ(g->command({"fail", "tolmviewv2", "processa_elenco", "5", "Elenco bloccato"}), 0);
    boxes.clear();
    press(w, IDC_CARICA_ELENCO);
    ASSERT_EQ(g->command({"fail", "tolmviewv2", "processa_elenco", "0"}), 0);
    EXPECT_EQ(w.GetDlgItemText(IDC_STATO_2), "Errore in fase di caricamento!!!");
    ASSERT_EQ(boxes.size(), 1u) << "the server's own box only";
  });
}

}  // namespace
}  // namespace velmo
