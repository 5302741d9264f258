// The wine programs' login dialog, work-list browser and information box
// against the demo server: the login's checks and messages, what it keeps
// in the registry and in the secret store, the browser's requests and
// choice, and the information texts.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/gfx/bitmap.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"
#include "winelists/common/browse_id_lav.h"
#include "winelists/common/finestra_info.h"
#include "winelists/common/tests/wine_fixture.h"
#include "winelists/common/wine_login.h"
#include "winelists/common/wine_resources.h"
#include "winelists/common/wine_utils.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::params;
using testing::set_user_values;
using testing::user_values;

constexpr int32_t kInfoButton = 1027;

void register_test_resources() {
  static std::once_flag once;
  std::call_once(once, [] {
    register_wine_resources({u"Vinework", kInfoButton, true, 145, 146, {}});
  });
}

// The common dialog with a program step that only ends it.
class test_login : public wine_login_dialog {
 public:
  test_login() : wine_login_dialog({0, 0, 0, 0, 0, kInfoButton, true}) {}
  int logins = 0;

 protected:
  void after_login() override {
    ++logins;
    EndDialog(ui::IDOK);
  }
  void show_info() override {}
};

class WineDialogs : public testing::wine_fixture {
 protected:
  void SetUp() override {
    wine_fixture::SetUp();
    register_test_resources();
  }
  // Runs the login dialog; `drive` types and presses.
  int run_login(test_login& d, const std::function<void(test_login&)>& drive) {
    hooks.dialog = [&](ui::Dialog& dlg) {
      if (&dlg == &d) drive(d);
      return dlg.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
    rehook();
    return d.DoModal();
  }
  static void type_and_login(ui::Dialog& d, const std::string& user, const std::string& password) {
    platform::ui::user::type_into(*d.GetDlgItem(IDC_LOGIN_USER), std::string(user));
    platform::ui::user::type_into(*d.GetDlgItem(IDC_LOGIN_PASSWORD), std::string(password));
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
  }
  platform::secret_key demo_key() const { return {"127.0.0.1", g->port, "demo"}; }
};

TEST_F(WineDialogs, TheChecksInOrderThenTheServersAnswers) {
  struct Case {
    std::map<std::string, std::string> registry;
    const char* user;
    const char* password;
    testing::box_seen box;
  } cases[] = {
      {{{"SERVER", ""}, {"PORT", ""}},
       "demo",
       "demo",
       {"Attenzione: manca l'indirizzo ip del server tarno", 48}},
      {{{"PORT", ""}}, "demo", "demo", {"Attenzione: manca la porta del server tarno", 48}},
      {{}, "", "demo", {"Attenzione: nome utente non inserito", 48}},
      {{{"PORT", "1"}}, "demo", "demo", {"Inizializzazione connessione fallita", 16}},
      {{}, "demo", "sbagliata", {"Nome utente/password errato", 48}},
  };
  for (const Case& c : cases) {
    SetUp();
    set_user_values(c.registry);
    boxes.clear();
    const int logins = g->stat("login tolmviewv2 ok");
    test_login d;
    run_login(d, [&](test_login& dlg) {
      type_and_login(dlg, c.user, c.password);
      EXPECT_TRUE(dlg.IsModalRunning()) << c.box.text;
    });
    ASSERT_EQ(boxes.size(), 1u) << c.box.text;
    EXPECT_EQ(boxes[0].text, c.box.text);
    EXPECT_EQ(boxes[0].icon, c.box.icon) << c.box.text;
    EXPECT_EQ(d.logins, 0);
    EXPECT_EQ(g->stat("login tolmviewv2 ok"), logins) << c.box.text;
    EXPECT_EQ(user_values()->count("USERNAME"), 0u) << "written only after a login";
    TearDown();
  }
}

TEST_F(WineDialogs, EveryStartRegistersEveryLoginWritesTheUserAndKeepsThePasswordAsked) {
  set_user_values({{"USERNAME", "demo"}, {"PASSWORD", "demo"}});
  // An older build's plain password presets once, then leaves the registry.
  test_login first;
  run_login(first, [&](test_login& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_USER), "demo");
    EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_PASSWORD), "demo");
    EXPECT_TRUE(d.save_password);
    EXPECT_TRUE(d.GetDlgItem(IDC_LOGIN_SAVE_PASSWORD)->IsWindowEnabled());
    EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_SERVER), "127.0.0.1" + std::to_string(g->port));
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
  });
  EXPECT_EQ(first.logins, 1);
  auto v = user_values();
  EXPECT_EQ((*v)["VERSION"], "1.0");
  EXPECT_FALSE((*v)["PATH"].empty());
  EXPECT_EQ((*v)["USERNAME"], "demo");
  EXPECT_EQ(v->count("PASSWORD"), 0u);
  EXPECT_EQ(secrets.lookup(demo_key()), std::optional<std::string>("demo"));

  // The kept one presets the next start; unchecked, the login forgets it.
  test_login second;
  run_login(second, [&](test_login& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_PASSWORD), "demo");
    platform::ui::user::click(*d.Item<ui::Button>(IDC_LOGIN_SAVE_PASSWORD));
    EXPECT_FALSE(d.save_password);
    platform::ui::user::click(*d.Item<ui::Button>(IDC_LOGIN_SAVE_PASSWORD));
    EXPECT_TRUE(d.save_password) << "the box keeps its state";
    platform::ui::user::click(*d.Item<ui::Button>(IDC_LOGIN_SAVE_PASSWORD));
    type_and_login(d, "demo", "demo");
  });
  EXPECT_EQ(second.logins, 1);
  EXPECT_EQ(secrets.lookup(demo_key()), std::nullopt);
  EXPECT_EQ((*user_values())["USERNAME"], "demo") << "written back";
  EXPECT_EQ(user_values()->count("PASSWORD"), 0u);

  test_login third;
  run_login(third, [&](test_login& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_PASSWORD), "");
    platform::ui::user::click(*d.Item<ui::Button>(IDC_LOGIN_ESCI));
    EXPECT_FALSE(d.IsModalRunning()) << "Esci ends it";
  });
  EXPECT_EQ(third.logins, 0);
}

TEST_F(WineDialogs, WithoutASecretServiceTheBoxIsOffAndNothingIsKept) {
  secrets.present = false;
  set_user_values({{"PASSWORD", "demo"}});
  test_login d;
  run_login(d, [&](test_login& dlg) {
    EXPECT_FALSE(dlg.save_password);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_LOGIN_SAVE_PASSWORD)->IsWindowEnabled());
    type_and_login(dlg, "demo", "demo");
  });
  EXPECT_EQ(d.logins, 1);
  EXPECT_TRUE(secrets.secrets.empty());
  EXPECT_EQ(user_values()->count("PASSWORD"), 0u);
}

TEST_F(WineDialogs, TheBrowsersOfBothProgramsTheirRequestsAndTheChoice) {
  ASSERT_TRUE(login("demo"));
  struct Case {
    browse_setup setup;
    params sent;
  } cases[] = {
      {{"elenco_id_lavorazione_filtrata", true, 0, 0, 0}, params().t("demo").i(2025)},
      {{"elenco_id_lavorazione", false, 0, 0, 0}, params().i(2025)},
  };
  for (const Case& c : cases) {
    BrowseIdLav d(c.setup);
    hooks.dialog = [&](ui::Dialog&) {
      ui::Edit* year = d.Item<ui::Edit>(IDC_BROWSE_YEAR);
      platform::ui::user::type_into(*year, std::u16string(u"20265"));
      EXPECT_EQ(d.GetDlgItemText(IDC_BROWSE_YEAR), "2026") << "four digits at most";
      platform::ui::user::click(*d.Item<ui::Button>(IDC_BROWSE_FILTER));
      EXPECT_EQ(d.list().GetItemCount(), 1);
      EXPECT_EQ(d.list().GetItemTextA(0, 0), "13");
      platform::ui::user::type_into(*d.GetDlgItem(IDC_BROWSE_YEAR), std::string("2025"));
      g->requests();
      platform::ui::user::click(*d.Item<ui::Button>(IDC_BROWSE_FILTER));
      const auto sent = this->sent(c.setup.service);
      EXPECT_EQ(sent.size(), 1u);
      if (!sent.empty()) {
        EXPECT_EQ(sent[0].params, c.sent.b) << c.setup.service;
      }
      EXPECT_EQ(d.list().GetItemCount(), 1) << "the second search replaces the first";
      EXPECT_EQ(d.list().GetColumnWidth(0), 0);
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      EXPECT_TRUE(d.IsModalRunning()) << "no row chosen";
      EXPECT_EQ(d.id_lav, "");
      platform::ui::user::click_item(d.list(), 0);
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
    rehook();
    EXPECT_EQ(d.DoModal(), ui::IDOK) << c.setup.service;
    EXPECT_EQ(d.id_lav, "11");
    EXPECT_EQ(d.prov_rif, "VL");
    EXPECT_EQ(d.descrizione, "Controlli 2025 - demo");
  }
  EXPECT_TRUE(boxes.empty());
}

TEST(WineInfoText, BothProgramsWithAndWithoutResourceAndFile) {
  const wine_info plain{"1.0", "10.0.0.1", "8080", "", "tolmviewv2", ""};
  wine_info full = plain;
  full.resource = "gis";
  full.last_file = "/tmp/vino.csv";
  const std::string head =
      " (versione 1.0)\nGestione delle liste di lavorazione vino - uso "
      "interno\n\nServer tarno: 10.0.0.1:8080\n";
  struct Case {
    bool loader;
    wine_info info;
    std::string text;
  } cases[] = {
      {true, plain, "Vineloader" + head + "Versione servizi: 23\nConnection: tolmviewv2"},
      {true, full,
       "Vineloader" + head +
           "Versione servizi: 23\nRisorsa del server: gis\nConnection: tolmviewv2\n\nUltimo "
           "shape selezionato: /tmp/vino.csv"},
      {false, plain, "Vinework" + head + "Connection: tolmviewv2\nVersione servizi: 23"},
      {false, full,
       "Vinework" + head + "Connection: tolmviewv2\nVersione servizi: 23\nRisorsa del server: gis"},
      {true,
       {"", "h", "1", "", "c", ""},
       "Vineloader (versione )\nGestione delle liste di lavorazione vino - uso interno\n\nServer "
       "tarno: h:1\nVersione servizi: 23\nConnection: c"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wine_info_text(c.loader, c.info), c.text) << c.loader << " " << c.info.resource;
}

TEST_F(WineDialogs, TheBoxReadsTheVersionAndTheLoginsServer) {
  set_user_values({{"VERSION", "1.0"}, {"file_selezionato", "vino.csv"}});
  login_params p;
  p[1] = "127.0.0.1";
  p[2] = "8080";
  p[5] = "tolmviewv2";
  FinestraInfo box(145, 146, true, p);
  // The icon's place shows the program's icon: its leaf green and grapes.
  int leaf = 0, grapes = 0;
  hooks.dialog = [&](ui::Dialog& d) {
    const std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(*d.GetDlgItem(IDC_INFO_ICON));
    for (int y = 0; shot && y < shot->height(); ++y)
      for (int x = 0; x < shot->width(); ++x) {
        const platform::gfx::Color c = shot->get_pixel(x, y);
        leaf += c == platform::gfx::Color(60, 130, 50);
        grapes += c == platform::gfx::Color(110, 30, 90);
      }
    return ui::IDOK;
  };
  rehook();
  box.DoModal();
  EXPECT_GT(leaf, 100);
  EXPECT_GT(grapes, 20);
  EXPECT_EQ(box.text(),
            wine_info_text(true, {"1.0", "127.0.0.1", "8080", "", "tolmviewv2", "vino.csv"}));
}

}  // namespace
}  // namespace velmo
