// Vinework's window 134 against the demo server: the requests of its
// services, what a failure leaves, the CSV file, the tray, the
// recalculation, the reference province, a user without the wine right,
// the login that opens the window, and its picture after Filtra.
#include "winelists/vinework/finestra_lista_particelle.h"

#include <gtest/gtest.h>

#include "mapctl/tests/golden_image.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "winelists/common/browse_id_lav.h"
#include "winelists/common/tests/wine_fixture.h"
#include "winelists/common/wine_resources.h"
#include "winelists/vinework/vinework_dlg.h"
#include "winelists/vinework/vinework_resources.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::params;
using testing::inflated;
using testing::set_user_values;

const std::vector<std::string> kParticelle = {"1", "5", "9", "13", "17", "21", "25", "29"};

class Vinework : public testing::wine_fixture {
 protected:
  void SetUp() override {
    wine_fixture::SetUp();
    start_vinework();
  }

  // Runs the window with `drive`; a browser it opens picks the year's
  // first list (or is cancelled while `cancel_browser` is set).
  void run(const std::function<void(FinestraListaParticelle&)>& drive) {
    hooks.dialog = [&](ui::Dialog& d) {
      if (auto* b = dynamic_cast<BrowseIdLav*>(&d)) {
        if (cancel_browser) return ui::IDCANCEL;
        platform::ui::user::type_into(*b->GetDlgItem(IDC_BROWSE_YEAR), std::string("2025"));
        platform::ui::user::click(*b->Item<ui::Button>(IDC_BROWSE_FILTER));
        platform::ui::user::click_item(b->list(), 0);
        platform::ui::user::click(*b->Item<ui::Button>(ui::IDOK));
        return ui::kNoAnswer;
      }
      if (auto* w = dynamic_cast<FinestraListaParticelle*>(&d)) drive(*w);
      return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
    rehook();
    FinestraListaParticelle window;
    window.DoModal();
  }
  static void press(ui::Dialog& d, int32_t id) { platform::ui::user::click(*d.Item<ui::Button>(id)); }
  // The list chosen, its municipality Valdoliva.
  void choose_list(FinestraListaParticelle& w) {
    press(w, IDC_CHOOSE_LIST);
    platform::ui::user::choose(*w.Item<ui::ComboBox>(IDC_COMUNE), 1);
  }
  static std::vector<std::string> column(FinestraListaParticelle& w, int c) {
    std::vector<std::string> out;
    for (int r = 0; r < w.list().GetItemCount(); ++r) out.push_back(w.list().GetItemTextA(r, c));
    return out;
  }
  static params parcel_request(const char* prov_rif, params pairs) {
    params p;
    if (prov_rif) p.t(prov_rif);
    else p.null();
    p.i(51).raw(pairs.b).t("V001");
    if (prov_rif) p.t(prov_rif);
    else p.null();
    return p.i(11);
  }

  bool cancel_browser = false;
};

TEST_F(Vinework, TheListItsProvincesMunicipalitiesAndTheParcelRequests) {
  ASSERT_TRUE(login("demo"));
  run([&](FinestraListaParticelle& w) {
    EXPECT_FALSE(w.GetDlgItem(IDC_FILTRA)->IsWindowEnabled());
    w.OnBnClickedFiltra();  // the handler checks all the same
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{"Attenzione: nessuna provincia selezionata!!!"});
    boxes.clear();
    g->requests();
    choose_list(w);
    auto provinces = sent("elenco_provincie");
    ASSERT_EQ(provinces.size(), 1u);
    EXPECT_EQ(provinces[0].params, params().i(11).b);
    EXPECT_EQ(w.GetDlgItemText(IDC_LIST_PROV_RIF), "VL");
    EXPECT_EQ(w.GetDlgItemText(IDC_LIST_DESCRIPTION), "Controlli 2025 - demo");
    EXPECT_EQ(combo_items(w, IDC_PROVINCIA), std::vector<std::string>{"VALDOLIVA"});
    EXPECT_EQ(combo_items(w, IDC_COMUNE), (std::vector<std::string>{"P\xE8rgola", "Valdoliva"}));
    EXPECT_TRUE(w.GetDlgItem(IDC_FILTRA)->IsWindowEnabled());
    EXPECT_EQ(w.municipality_index, 1);

    struct Case {
      const char* what;
      const char* prov_rif;
      int unar, vine;  // the list entries, -1 with the box off
      std::vector<std::string> particelle;
      const char* warning;
    } cases[] = {
        {"boxes off", "VL", -1, -1, kParticelle, ""},
        {"both boxes on", "VL", 1, 0, {"13", "29"}, ""},
        {"the list's reference province empty: two nulls", "", -1, -1, kParticelle,
         "Non hai selezionato alcun elenco di lavorazione"},
    };
    for (const Case& c : cases) {
      if ((c.unar >= 0) != w.unar_filter) press(w, IDC_CHECK_UNAR);
      if ((c.vine >= 0) != w.vine_filter) press(w, IDC_CHECK_VINE);
      EXPECT_EQ(w.GetDlgItem(IDC_FILTER_UNAR)->IsWindowEnabled(), c.unar >= 0) << c.what;
      if (c.unar >= 0) platform::ui::user::choose(*w.Item<ui::ComboBox>(IDC_FILTER_UNAR), c.unar);
      if (c.vine >= 0) platform::ui::user::choose(*w.Item<ui::ComboBox>(IDC_FILTER_VINE), c.vine);
      w.SetDlgItemText(IDC_LIST_PROV_RIF, c.prov_rif);
      g->requests();
      press(w, IDC_FILTRA);
      const params pairs =
          params()
              .raw((c.unar < 0 ? params().null().i(1) : params().i(c.unar).i(0)).b)
              .raw((c.vine < 0 ? params().null().i(1) : params().i(c.vine).i(0)).b);
      auto requests = sent("elenco_particelle_vino_elenco_v2");
      ASSERT_EQ(requests.size(), 1u) << c.what;
      EXPECT_EQ(requests[0].params, parcel_request(*c.prov_rif ? c.prov_rif : nullptr, pairs).b)
          << c.what;
      EXPECT_EQ(column(w, 2), c.particelle) << c.what;
      EXPECT_EQ(w.GetDlgItemText(IDC_LIST_WARNING), c.warning) << c.what;
      EXPECT_EQ(w.GetDlgItemText(IDC_STATUS),
                "La lista particelle contiene " + std::to_string(c.particelle.size()) + " records");
      EXPECT_TRUE(w.GetDlgItem(IDC_SALVA)->IsWindowVisible());
    }
    EXPECT_EQ(w.list().GetColumnCount(), 8);
    EXPECT_EQ(w.list().GetItemTextA(0, 7), "1001") << "the hidden identifier is read";
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Vinework, ACancelledBrowserReloadsTheProvincesAndAFailedFiltraKeepsTheRows) {
  ASSERT_TRUE(login("demo"));
  run([&](FinestraListaParticelle& w) {
    cancel_browser = true;
    press(w, IDC_CHOOSE_LIST);
    auto first = sent("elenco_provincie");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].params, params().i(0).b) << "no list yet";
    EXPECT_EQ(w.province_index, -1);
    EXPECT_FALSE(w.GetDlgItem(IDC_FILTRA)->IsWindowEnabled());
    cancel_browser = false;
    choose_list(w);
    press(w, IDC_FILTRA);
    cancel_browser = true;
    g->requests();
    press(w, IDC_CHOOSE_LIST);
    auto again = sent("elenco_provincie");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].params, params().i(11).b) << "the list chosen before";
    EXPECT_EQ(combo_items(w, IDC_PROVINCIA), std::vector<std::string>{"VALDOLIVA"});
    EXPECT_EQ(w.list().GetItemCount(), 0) << "the list starts over";
    platform::ui::user::choose(*w.Item<ui::ComboBox>(IDC_COMUNE), 1);
    press(w, IDC_FILTRA);
    ASSERT_EQ(w.list().GetItemCount(), 8);
    ASSERT_EQ(g->command({"fail", "tolmviewv2", "elenco_particelle_vino_elenco_v2", "5",
                          "Servizio fuori uso"}),
              0);
    boxes.clear();
    press(w, IDC_FILTRA);
    ASSERT_EQ(g->command({"fail", "tolmviewv2", "elenco_particelle_vino_elenco_v2", "0"}), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Servizio fuori uso"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(column(w, 2), kParticelle) << "the rows of the last Filtra stay";
    EXPECT_EQ(w.GetDlgItemText(IDC_STATUS), "La lista particelle contiene 8 records");
  });
}

TEST_F(Vinework, TheCsvFileItsNameAndAFileThatCannotBeWritten) {
  ASSERT_TRUE(login("demo"));
  platform::temp_dir dir;
  const std::string header =
      "\"Cod.naz.\";\"Foglio\";\"Particella\";\"Sub\";\"LAVO\";\"UNAR\";\"Vite\";"
      "\"IDparticella\"\r\n";
  run([&](FinestraListaParticelle& w) {
    choose_list(w);
    w.unar_filter = false;
    press(w, IDC_CHECK_UNAR);
    platform::ui::user::choose(*w.Item<ui::ComboBox>(IDC_FILTER_UNAR), 1);
    press(w, IDC_CHECK_VINE);
    platform::ui::user::choose(*w.Item<ui::ComboBox>(IDC_FILTER_VINE), 0);
    press(w, IDC_FILTRA);
    ASSERT_EQ(w.list().GetItemCount(), 2);
    struct Case {
      std::string chosen, written;
      testing::box_seen box;
    } cases[] = {
        {dir.file("ParticelleVino"),
         dir.file("ParticelleVino.csv"),
         {"Salvataggio completato", 64}},
        {dir.file("Lista.CSV"), dir.file("Lista.CSV"), {"Salvataggio completato", 64}},
        {dir.file("manca/Lista"), "", {"Errore di salvataggio del file", 16}},
    };
    for (const Case& c : cases) {
      boxes.clear();
      chosen_file = c.chosen;
      press(w, IDC_SALVA);
      ASSERT_EQ(boxes.size(), 1u) << c.chosen;
      EXPECT_EQ(boxes[0].text, c.box.text) << c.chosen;
      EXPECT_EQ(boxes[0].icon, c.box.icon) << c.chosen;
      EXPECT_TRUE(w.GetDlgItem(IDC_FILTRA)->IsWindowEnabled());
      EXPECT_FALSE(w.GetDlgItem(IDC_PROGRESS)->IsWindowVisible());
      if (c.written.empty()) continue;
      std::string bytes;
      ASSERT_TRUE(platform::read_file(c.written, bytes)) << c.written;
      EXPECT_EQ(bytes, header +
                           "\"V001\";\"1\";\"13\";\"\";\"N\";\"4\";\"0\";\"1013\"\r\n"
                           "\"V001\";\"1\";\"29\";\"\";\"N\";\"2\";\"0\";\"1029\"\r\n");
    }
    ASSERT_FALSE(choosers.empty());
    EXPECT_EQ(choosers[0].kind, ui::ChooserKind::SaveFile);
    EXPECT_EQ(choosers[0].initial, u"ParticelleVino");
    EXPECT_EQ(choosers[0].filter, u"CSV file (*.csv)|*.csv||");
  });
}

TEST_F(Vinework, TheTrayOfTheRowsAndOfAnEmptyList) {
  ASSERT_TRUE(login("demo"));
  run([&](FinestraListaParticelle& w) {
    choose_list(w);
    press(w, IDC_CHECK_VINE);
    platform::ui::user::choose(*w.Item<ui::ComboBox>(IDC_FILTER_VINE), 1);
    press(w, IDC_FILTRA);
    ASSERT_EQ(column(w, 6), (std::vector<std::string>{"7001", "7003", "7005", "7007"}));
    g->requests();
    press(w, IDC_VASSOIO);
    params full;
    full.item().t("demo").end();
    for (int vite : {7001, 7003, 7005, 7007}) full.item().i(vite).t("demo");
    full.end();
    auto tray = sent("carica_vassoio_particelle");
    ASSERT_EQ(tray.size(), 1u);
    EXPECT_EQ(tray[0].kind, 4);
    EXPECT_EQ(inflated(tray[0].params), full.b);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Particelle inserite nel vassoio"});

    platform::ui::user::choose(*w.Item<ui::ComboBox>(IDC_COMUNE), 0);  // Pergola: no split parcel
    press(w, IDC_FILTRA);
    ASSERT_EQ(w.list().GetItemCount(), 0);
    EXPECT_EQ(w.GetDlgItemText(IDC_STATUS), "Nessuna particella estratta da database");
    EXPECT_FALSE(w.GetDlgItem(IDC_SALVA)->IsWindowVisible());
    g->requests();
    press(w, IDC_VASSOIO);
    auto empty = sent("carica_vassoio_particelle");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(inflated(empty[0].params), params().item().t("demo").end().end().b);
  });
}

TEST_F(Vinework, TheReferenceProvinceShownOrAsked) {
  ASSERT_TRUE(login("demo"));
  run([&](FinestraListaParticelle& w) {
    platform::ui::user::type_into(*w.GetDlgItem(IDC_PROV_RIF), std::string("xx"));
    press(w, IDC_READ_PROV_RIF);
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{
                  "Entrare prima in TolmviewV2 e selezionare un elenco di lavorazione"});
    EXPECT_EQ(w.GetDlgItemText(IDC_PROV_RIF), "xx");
    set_user_values({{"PROV_RIF", "VL"}});
    press(w, IDC_READ_PROV_RIF);
    EXPECT_EQ(w.GetDlgItemText(IDC_PROV_RIF), "VL");
    EXPECT_EQ(boxes.size(), 1u);
  });
}

TEST_F(Vinework, TheLoginRunsTheWindowAndReleasesTheSessionAfter) {
  bool window_seen = false;
  VineworkDlg login;
  hooks.dialog = [&](ui::Dialog& d) {
    if (&d == &login) {
      platform::ui::user::type_into(*d.GetDlgItem(IDC_LOGIN_USER), std::string("demo"));
      platform::ui::user::type_into(*d.GetDlgItem(IDC_LOGIN_PASSWORD), std::string("demo"));
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return ui::kNoAnswer;
    }
    window_seen = dynamic_cast<FinestraListaParticelle*>(&d) != nullptr;
    EXPECT_TRUE(the_wine_session().logged_in);
    return ui::IDCANCEL;
  };
  rehook();
  EXPECT_EQ(login.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(window_seen);
  EXPECT_EQ(the_wine_session().engine(), nullptr) << "released once the window closed";
  EXPECT_EQ((*testing::user_values())["USERNAME"], "demo");
}

TEST_F(Vinework, TheWindowAfterFiltra) {
  ASSERT_TRUE(login("demo"));
  run([&](FinestraListaParticelle& w) {
    choose_list(w);
    press(w, IDC_FILTRA);
    ui::pump_until_idle();
    std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(w);
    ASSERT_TRUE(shot);
    velmo::testing::expect_golden(*shot, "finestra_lista_particelle.png");
  });
}

// The suites below change the demo's data: each has a server of its own.
class VineworkRecalculation : public Vinework {};

TEST_F(VineworkRecalculation, RecalculationThenFiltraAndAUserWithoutTheRight) {
  ASSERT_TRUE(login("verdi"));
  run([&](FinestraListaParticelle& w) {
    w.OnBnClickedRicalcolo();
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{"Attenzione: nessuna provincia selezionata!!!"});
    boxes.clear();
    press(w, IDC_CHOOSE_LIST);  // verdi's list 12
    platform::ui::user::choose(*w.Item<ui::ComboBox>(IDC_COMUNE), 0);
    g->requests();
    press(w, IDC_RICALCOLO);
    // Said as the user reads it, not as the server's technical report.
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Utente non autorizzato"});
    EXPECT_TRUE(sent("elenco_particelle_vino_elenco_v2").empty()) << "no Filtra after a refusal";
  });
  the_wine_session().close();
  boxes.clear();
  ASSERT_TRUE(login("demo"));
  run([&](FinestraListaParticelle& w) {
    choose_list(w);
    press(w, IDC_FILTRA);
    EXPECT_EQ(column(w, 5), (std::vector<std::string>{"4", "0", "0", "4", "2", "0", "0", "2"}));
    g->requests();
    press(w, IDC_RICALCOLO);
    auto recalculated = sent("ricalcola_comune_vino");
    ASSERT_EQ(recalculated.size(), 1u);
    EXPECT_EQ(recalculated[0].params, params().i(51).t("V001").b);
    for (const std::string& unar : column(w, 5)) EXPECT_NE(unar, "0") << "filtered again";
  });
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace velmo
