// The password change against gisserver: the rule rows from the server's
// parameters and their colours at every keystroke, the refusals by code,
// the change itself, and the rules asked again only while none came.
#include <gtest/gtest.h>

#include <map>

#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "registry/password_dialog.h"
#include "registry/peoplebook_dialog.h"
#include "registry/tests/editor_fixture.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {
namespace {

using password = peoplebook_fixture;

constexpr ui::Colour kRed{150, 0, 0};
constexpr ui::Colour kGreen{0, 150, 0};

const std::string kUser = "Password diversa dal nome utente";
const std::string kUpper = "La password deve contenere almeno una lettera maiuscola";
const std::string kLetter = "La password deve contenere almeno una lettera";
const std::string kDigit = "La password deve contenere almeno un numero";
const std::string kSymbol =
    "La password deve contenere almeno un simbolo diverso da numeri e lettere";
const std::string kLength = "La password deve essere lunga almeno ";
const std::string kSame = "Le password digitate devono coincidere";

// The server's password parameters given as SQL rows.
void set_rules(gisserver_process& g, const std::string& rows) {
  ASSERT_EQ(
      g.command({"service", "vonk_manager", "leggi_parametri_sso", "1", "--columns",
                 "name:3:30,VALUE:3:30", "--sql", rows.empty() ? "SELECT 'x', 'x' WHERE 0" : rows}),
      0);
}

// Each rule row as drawn: "+" green, "-" red, "?" anything else, read from
// a grab of the list a little inside the row's first cell.
std::string row_states(CambioPassword& d) {
  CReportCtrl& list = d.rules();
  const std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(list);
  if (!shot) return "no picture";
  std::string out;
  int next_row = 0;
  for (int y = 0; y + 3 < shot->height() && next_row < list.GetItemCount(); ++y) {
    if (list.HitTest({4, y}) != next_row) continue;
    const platform::gfx::Color c = shot->get_pixel(4, y + 3);
    const ui::Colour drawn{c.r(), c.g(), c.b()};
    out += drawn == kGreen ? "+" : drawn == kRed ? "-" : "?";
    ++next_row;
  }
  return out;
}

std::vector<std::string> row_texts(CambioPassword& d) {
  std::vector<std::string> out;
  for (int r = 0; r < d.rules().GetItemCount(); ++r) out.push_back(d.rules().GetItemTextA(r, 0));
  return out;
}

TEST_F(password, RulesFollowTheServersParametersAndEveryKeystroke) {
  struct Case {
    const char* name;
    std::string rows;  // SQL of the parameters
    std::vector<std::string> texts;
    std::string typed, repeated;  // cp1252
    std::string states;
    bool enabled;
  };
  const Case cases[] = {
      {"every rule off", "", {kUser, kSame}, "x", "x", "++", true},
      {"user name in another case", "", {kUser, kSame}, "DeMo", "DeMo", "-+", false},
      {"repetition differs", "", {kUser, kSame}, "abc", "abd", "+-", false},
      {"nothing typed", "", {kUser, kSame}, "", "", "+-", false},
      {"lower-case no keeps a rule on",
       "SELECT 'SSO_SYMBOLS', 'no' UNION ALL SELECT 'SSO_NUMBERS', 'NO'",
       {kUser, kSymbol, kSame},
       "abc123",
       "abc123",
       "+-+",
       false},
      {"a blank is a symbol",
       "SELECT 'SSO_SYMBOLS', 'SI'",
       {kUser, kSymbol, kSame},
       "ab c",
       "ab c",
       "+++",
       true},
      {"an accented letter is a symbol",
       "SELECT 'SSO_SYMBOLS', 'SI'",
       {kUser, kSymbol, kSame},
       "perch\xE8",
       "perch\xE8",
       "+++",
       true},
      {"length 0 adds no row",
       "SELECT 'SSO_PASS_LENGHT', '0'",
       {kUser, kSame},
       "a",
       "a",
       "++",
       true},
      {"length not a number adds no row",
       "SELECT 'SSO_PASS_LENGHT', 'otto'",
       {kUser, kSame},
       "a",
       "a",
       "++",
       true},
      {"length, letters and digits in catalogue order",
       "SELECT 'SSO_PASS_LENGHT', '8' UNION ALL SELECT 'SSO_NUMBERS', 'S' UNION ALL "
       "SELECT 'SSO_LETTERS', '1' UNION ALL SELECT 'SSO_UC_LETTERS', ''",
       {kUser, kUpper, kLetter, kDigit, kLength + "8", kSame},
       "abcdef1",
       "abcdef1",
       "+-++-+",
       false},
  };
  start();
  for (const Case& c : cases) {
    set_rules(g, c.rows);
    profile_context context;
    ASSERT_EQ(login(context, "demo"), "") << c.name;
    CambioPassword dialog(context, nullptr);
    on_dialog = [&](ui::Dialog& d) {
      EXPECT_EQ(row_texts(dialog), c.texts) << c.name;
      EXPECT_EQ(d.GetDlgItemText(IDC_PWD_UTENTE), "demo") << c.name;
      platform::ui::user::type_into(*d.GetDlgItem(IDC_PWD_NUOVA), std::string(c.typed));
      platform::ui::user::type_into(*d.GetDlgItem(IDC_PWD_RIPETI), std::string(c.repeated));
      EXPECT_EQ(row_states(dialog), c.states) << c.name;
      EXPECT_EQ(d.GetDlgItem(ui::IDOK)->IsWindowEnabled(), c.enabled) << c.name;
      EXPECT_EQ(dialog.label().GetWindowText(),
                c.enabled ? "" : "Attenzione: le passwords digitate non sono valide!!!")
          << c.name;
      return int(ui::IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL) << c.name;
  }
}

TEST_F(password, EachKeystrokeOfTheRepetitionRecolours) {
  start();
  profile_context context;
  ASSERT_EQ(login(context, "demo"), "");
  CambioPassword dialog(context, nullptr);
  std::vector<std::string> states;
  std::vector<bool> enabled;
  on_dialog = [&](ui::Dialog& d) {
    // The demo's rules: a symbol (its "no" keeps the rule on) and 8 characters.
    EXPECT_EQ(row_texts(dialog), (std::vector<std::string>{kUser, kSymbol, kLength + "8", kSame}));
    states.push_back(row_states(dialog));
    auto* repeat = d.Item<ui::Edit>(IDC_PWD_RIPETI);
    platform::ui::user::type_into(*d.GetDlgItem(IDC_PWD_NUOVA), std::u16string(u"lunga#1x"));
    platform::ui::user::click(*repeat);
    // The repetition typed on: "l", "lunga#1", "lunga#1x".
    for (const char16_t* typed : {u"l", u"unga#1", u"x"}) {
      states.push_back(row_states(dialog));
      enabled.push_back(d.GetDlgItem(ui::IDOK)->IsWindowEnabled());
      platform::ui::user::type(*repeat, std::u16string(typed));
    }
    states.push_back(row_states(dialog));
    enabled.push_back(d.GetDlgItem(ui::IDOK)->IsWindowEnabled());
    // Cancelling wipes both password edits before the window goes.
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDCANCEL));
    EXPECT_EQ(d.GetDlgItemText(IDC_PWD_NUOVA), "");
    EXPECT_EQ(d.GetDlgItemText(IDC_PWD_RIPETI), "");
    return ui::kNoAnswer;
  };
  EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(states, (std::vector<std::string>{"+---", "+++-", "+++-", "+++-", "++++"}));
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true}));
}

// Presses "Conferma"; a dialog the press left open is cancelled.
int confirm(ui::Dialog& d) {
  platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
  return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
}

// How one change ended and the boxes it showed.
struct change_outcome {
  int result = 0;
  std::vector<std::string> boxes;
};

TEST_F(password, RefusalsByCodeAndTheChangeItself) {
  start();
  // The client asks nothing: only the server's own rules refuse.
  set_rules(g, "");
  const std::string kNew = "nuova#pass";
  std::map<std::string, std::string> current = {{"demo", "demo"}, {"verdi", "demo"}};
  auto change = [&](const std::string& user, const std::string& target,
                    const std::string& new_password) {
    profile_context context;
    EXPECT_EQ(login_direct(context, kLoginServerName, kServiceTag, connection_text(), user,
                           current[user], kApplicationId, nullptr),
              "");
    CambioPassword dialog(context, nullptr);
    on_dialog = [&](ui::Dialog& d) {
      d.GetDlgItem(IDC_PWD_UTENTE)->SetWindowText(platform::cp1252_to_utf16(target));
      platform::ui::user::type_into(*d.GetDlgItem(IDC_PWD_NUOVA), new_password);
      platform::ui::user::type_into(*d.GetDlgItem(IDC_PWD_RIPETI), new_password);
      return confirm(d);
    };
    change_outcome out;
    boxes.clear();
    out.result = dialog.DoModal();
    for (const seen_box& b : boxes) out.boxes.push_back(b.text);
    // The password reaches no log.
    EXPECT_EQ(log_text(context).find(new_password), std::string::npos) << new_password;
    return out;
  };
  using boxes_t = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string user, target, password;
    boxes_t boxes;
    int result;
  };
  const Case cases[] = {
      {"another user's without the right",
       "verdi",
       "demo",
       kNew,
       {"Non hai i privilegi sufficienti per operare sull'utente selezionato"},
       ui::IDCANCEL},
      {"a user the server does not know",
       "demo",
       "nessuno",
       kNew,
       {"Nomeutente scaduto"},
       ui::IDCANCEL},
      {"the server's own rules",
       "demo",
       "demo",
       "corta#",
       {"La password non rispetta le regole sulla struttura della passwrod"},
       ui::IDCANCEL},
      {"changed", "demo", "demo", kNew, {"Cambio password eseguito con successo"}, ui::IDOK},
      {"the password he has",
       "demo",
       "demo",
       kNew,
       {"La nuova password deve essere diversa dalla vecchia passwrod"},
       ui::IDCANCEL},
      {"another user's with the right",
       "demo",
       "verdi",
       "altra#pass",
       {"Cambio password eseguito con successo"},
       ui::IDOK},
      {"empty user name", "demo", "", kNew, {"username_empty"}, ui::IDCANCEL},
  };
  for (const Case& c : cases) {
    const change_outcome out = change(c.user, c.target, c.password);
    EXPECT_EQ(out.boxes, c.boxes) << c.name;
    EXPECT_EQ(out.result, c.result) << c.name;
    if (out.result == ui::IDOK) current[c.target] = c.password;
  }
  // The server took both new passwords.
  profile_context demo, verdi;
  EXPECT_EQ(login_direct(demo, kLoginServerName, kServiceTag, connection_text(), "demo", kNew,
                         kApplicationId, nullptr),
            "");
  EXPECT_EQ(login_direct(verdi, kLoginServerName, kServiceTag, connection_text(), "verdi",
                         "altra#pass", kApplicationId, nullptr),
            "");
}

TEST_F(password, AnotherCodeOrNoErrorGivesTheGenericText) {
  start();
  struct Case {
    const char* name;
    std::vector<std::string> command;
  };
  const Case cases[] = {
      {"another code", {"fail", "vonk_manager", "change_password", "-99", "Rifiutato"}},
      {"no error entry", {"unservice", "vonk_manager", "change_password"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(g.command(c.command), 0) << c.name;
    profile_context context;
    ASSERT_EQ(login(context, "demo"), "") << c.name;
    CambioPassword dialog(context, nullptr);
    on_dialog = [&](ui::Dialog& d) {
      platform::ui::user::type_into(*d.GetDlgItem(IDC_PWD_NUOVA), std::string("nuova#pass"));
      platform::ui::user::type_into(*d.GetDlgItem(IDC_PWD_RIPETI), std::string("nuova#pass"));
      return confirm(d);
    };
    boxes.clear();
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].text, "Errore in fase di cambio password") << c.name;
    EXPECT_EQ(boxes[0].icon, ui::MB_ICONERROR) << c.name;
  }
}

TEST_F(password, RulesAreAskedAgainOnlyWhileNoneCameBack) {
  start();
  profile_context context;
  ASSERT_EQ(login(context, "demo"), "");
  g.requests();
  auto open = [&] {
    CambioPassword dialog(context, nullptr);
    size_t rows = 0;
    on_dialog = [&](ui::Dialog&) {
      rows = dialog.rows().size();
      return int(ui::IDCANCEL);
    };
    dialog.DoModal();
    int asked = 0;
    for (const auto& r : g.requests()) asked += r.service == "leggi_parametri_sso";
    return std::make_pair(asked, rows);
  };
  ASSERT_EQ(g.command({"fail", "vonk_manager", "leggi_parametri_sso", "5", "Non disponibile"}), 0);
  EXPECT_EQ(open(), std::make_pair(1, size_t(2)));
  EXPECT_EQ(open(), std::make_pair(1, size_t(2)));
  ASSERT_EQ(g.command({"fail", "vonk_manager", "leggi_parametri_sso", "0"}), 0);
  EXPECT_EQ(open(), std::make_pair(1, size_t(4)));
  EXPECT_EQ(open(), std::make_pair(0, size_t(4)));
}

TEST_F(password, MainDialogCommandOpensIt) {
  start();
  profile_context context;
  ASSERT_EQ(login(context, "demo"), "");
  CPeoplebookDlg main(context);
  std::vector<int32_t> opened;
  on_dialog = [&](ui::Dialog& d) {
    if (d.template_id() == IDD_PEOPLEBOOK_DIALOG) {
      platform::ui::user::click_toolbar(main.toolbar(), ID_UTENTE_PASSWORD);
      // File/"Esporta" and "Importa" live in the dialog's menu bar only,
      // which the driver cannot open: their commands as the items send them.
      for (int32_t id : {ID_FILE_ESPORTA, ID_FILE_IMPORTA}) {
        ui::CmdMsg m;
        m.id = id;
        d.OnCmdMsg(m);
      }
      return int(ui::IDCANCEL);
    }
    opened.push_back(d.template_id());
    return int(ui::IDCANCEL);
  };
  g.requests();
  main.DoModal();
  EXPECT_EQ(opened, (std::vector<int32_t>{IDD_CAMBIO_PASSWORD, IDD_ESPORTA, IDD_IMPORTA}));
  // The cards are shown afresh after the import only.
  int refreshes = 0;
  for (const auto& r : g.requests()) refreshes += r.service == "TrovaAssociazioneUtenteAnagrafica";
  EXPECT_EQ(refreshes, 2);
}

}  // namespace
}  // namespace velmo::testing
