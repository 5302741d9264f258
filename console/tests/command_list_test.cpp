// The command list and its loader, with the recording plug-in of the test
// tree: groups and commands from the catalogue, the calls a run makes in
// order, and the runs that must not start.
#include "console/command_list_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/tests/console_run.h"

namespace velmo {
namespace {

using testing::block;
using testing::choose;
using testing::console_run;
using testing::press;
using testing::value;

std::string group(const std::string& name, const std::string& description) {
  return block("group", {value("name", name), value("description", description)});
}
std::string client(const std::string& name, const std::string& file) {
  return block("client", {value("name", name), value("file", file)});
}
std::string command(const std::string& description, const std::string& function, int fid,
                    const std::string& group_name, const std::string& client_name,
                    const std::vector<std::string>& steps = {}) {
  std::vector<std::string> lines{value("description", description), value("function", function),
                                 value("fid", std::to_string(fid)), value("group", group_name),
                                 value("client", client_name)};
  for (const std::string& s : steps) lines.push_back(block("step", {value("name", s)}));
  return block("command", lines);
}

// Group "Zeta" (a) sorts after "Alfa" (b); the commands of a stand in file
// order "Seconda", "Prima", and sort the other way round.
const std::string kCatalogue =
    command("Seconda", "seconda", 4, "a", "rec", {"tre"}) +
    command("Prima", "prima", 3, "a", "rec", {"uno", "due"}) +
    command("Altra", "altra", 9, "b", "rec") + group("a", "Zeta") + group("b", "Alfa") +
    client("rec", "step_recorder.dll") + group("c", "Difetti") +
    client("noinit", "step_recorder_no_init.dll") +
    client("noclose", "step_recorder_no_close.dll") +
    client("noversion", "step_recorder_no_version.dll") + client("missing", "assente.dll") +
    client("far", "c:\\altrove\\step_recorder.dll") + client("up", "../step_recorder.so") +
    command("Senza init", "x", 5, "c", "noinit") + command("Senza close", "x", 5, "c", "noclose") +
    command("Senza version", "x", 5, "c", "noversion") +
    command("Assente", "x", 5, "c", "missing") + command("Da un percorso", "x", 5, "c", "far") +
    command("Risalendo", "x", 5, "c", "up") + command("Init nullo", "x", 5, "c", "rec");

std::vector<std::u16string> entries(Coperation& d, int32_t id) {
  std::vector<std::u16string> out;
  if (id == IDC_GROUPS) {
    auto* c = d.Item<platform::ui::ComboBox>(id);
    for (int i = 0; i < c->GetCount(); ++i) out.push_back(c->GetLBTextW(i));
  } else {
    auto* l = d.Item<platform::ui::ListBox>(id);
    for (int i = 0; i < l->GetCount(); ++i) out.push_back(l->GetTextW(i));
  }
  return out;
}

TEST(CommandList, GroupsAndCommandsFromTheCatalogue) {
  console_run r;
  r.write_catalogue(kCatalogue);
  r.on_commands = [&](Coperation& d) {
    EXPECT_EQ(d.GetWindowTextW(), u"Elenco comandi");
    // The login opened before the list was shown, on the screen's centre
    // where the list then opens, not on the list's unplaced window.
    const platform::ui::Rect at = d.GetWindowRect();
    EXPECT_NEAR(r.login_at.left + r.login_at.Width() / 2, at.left + at.Width() / 2, 2);
    EXPECT_NEAR(r.login_at.top + r.login_at.Height() / 2, at.top + at.Height() / 2, 2);
    EXPECT_EQ(entries(d, IDC_GROUPS), (std::vector<std::u16string>{u"Alfa", u"Difetti", u"Zeta"}));
    // The first entry is chosen: "Alfa", group b.
    EXPECT_EQ(d.selected_group(), 1);
    EXPECT_EQ(d.GetDlgItemTextW(IDC_GROUP_TEXT), u"Alfa");
    EXPECT_EQ(entries(d, IDC_COMMANDS), (std::vector<std::u16string>{u"Altra"}));
    EXPECT_EQ(d.selected_command(), -1);

    ASSERT_TRUE(choose(d, u"Zeta", u"Seconda"));
    EXPECT_EQ(entries(d, IDC_COMMANDS), (std::vector<std::u16string>{u"Prima", u"Seconda"}));
    auto* list = d.Item<platform::ui::ListBox>(IDC_COMMANDS);
    EXPECT_EQ(list->GetItemData(0), 1) << "Prima is the group's second command";
    EXPECT_EQ(d.selected_command(), 0);
    EXPECT_EQ(d.GetDlgItemTextW(IDC_COMMAND_TEXT), u"Seconda");
    // The state follows the group, in the group's order.
    ASSERT_EQ(r.state.commands.size(), 2u);
    EXPECT_EQ(r.state.commands[0]->function, "seconda");
    EXPECT_EQ(r.state.commands[1]->function, "prima");
    // Another group: no command chosen, its own commands.
    ASSERT_TRUE(choose(d, u"Alfa", u""));
    EXPECT_EQ(d.selected_command(), -1);
    EXPECT_EQ(d.GetDlgItemTextW(IDC_COMMAND_TEXT), u"");
    ASSERT_EQ(r.state.commands.size(), 1u);
    EXPECT_EQ(r.state.commands[0]->function, "altra");
    EXPECT_FALSE(d.Item<platform::ui::Button>(platform::ui::IDCANCEL)->IsWindowVisible());
  };
  EXPECT_EQ(r.run(), platform::ui::IDOK);
  EXPECT_EQ(r.state.application, "tvlt");
  EXPECT_EQ(r.state.user, "");
}

// What the user picks in the command list, by mouse or by keys, is the
// command "Esegui" runs: the list answers the row inside its notification.
TEST(CommandList, TheCommandPickedByMouseOrKeysIsTheOneThatRuns) {
  namespace user = platform::ui::user;
  console_run r;
  r.write_catalogue(kCatalogue);
  std::vector<std::u16string> ran;
  r.on_step = [&](CTrnCommand& d) {
    ran.push_back(d.GetWindowTextW());
    return platform::ui::IDOK;
  };
  r.on_commands = [&](Coperation& d) {
    ASSERT_TRUE(choose(d, u"Zeta", u""));
    auto* list = d.Item<platform::ui::ListBox>(IDC_COMMANDS);
    struct Case {
      const char* what;
      std::function<void()> act;
      int32_t command;  // in the group's order: 0 "Seconda", 1 "Prima"
      std::u16string text;
    } cases[] = {
        {"a click on the second row", [&] { user::choose(*list, 1); }, 0, u"Seconda"},
        {"a click on the first row", [&] { user::choose(*list, 0); }, 1, u"Prima"},
        {"the Down key", [&] { user::key(*list, platform::ui::VK_DOWN); }, 0, u"Seconda"},
        {"the Up key", [&] { user::key(*list, platform::ui::VK_UP); }, 1, u"Prima"},
    };
    for (const Case& c : cases) {
      c.act();
      EXPECT_EQ(d.selected_command(), c.command) << c.what;
      EXPECT_EQ(d.GetDlgItemTextW(IDC_COMMAND_TEXT), c.text) << c.what;
      ran.clear();
      press(d, IDC_ESEGUI);
      EXPECT_EQ(ran, (std::vector<std::u16string>{c.text})) << c.what;
    }
  };
  EXPECT_EQ(r.run(), platform::ui::IDOK);
  EXPECT_EQ(r.step_dialogs, 4);
}

TEST(CommandList, ARunCallsThePluginInOrderAndFreesIt) {
  console_run r;
  r.write_catalogue(kCatalogue);
  testing::scoped_env statuses("VELMO_STEP_RECORDER_STATUS", "1,0,0");
  std::vector<std::string> labels;
  r.on_step = [&](CTrnCommand& d) {
    EXPECT_EQ(d.GetWindowTextW(), u"Seconda") << "the command's description";
    EXPECT_EQ(r.state.view.step_dialog, &d);
    auto shown = [&] {
      labels.push_back(d.GetDlgItemText(IDC_STEP_LABEL) + " | " +
                       d.GetDlgItemText(IDC_PROGRESS_LABEL));
    };
    shown();
    for (int i = 0; i < 3; ++i) {
      press(d, IDC_GO);
      shown();
    }
    return platform::ui::IDOK;
  };
  r.on_commands = [&](Coperation& d) {
    ASSERT_TRUE(choose(d, u"Zeta", u"Seconda"));
    r.calls();
    press(d, IDC_ESEGUI);
  };
  r.run();
  EXPECT_EQ(r.step_dialogs, 1);
  // init sees only the chosen group's commands, and no dialog yet.
  EXPECT_EQ(r.calls(), (std::vector<std::string>{
                           "loaded",
                           "init seconda:4:tre,prima:3:uno/due caption=Seconda function=seconda "
                           "user= application=tvlt connection=tvlt tag=gis session=0 "
                           "no dialog services",
                           "function_id seconda 7 no dialog",
                           "prepare 4 0",
                           "steps 4",
                           "dostep 4 0",
                           "status 4 0 1",
                           "dostep 4 0",
                           "status 4 0 0",
                           "prepare 4 1",
                           "dostep 4 1",
                           "status 4 1 0",
                           "prepare 4 2",
                           "close",
                           "unloaded",
                       }));
  EXPECT_EQ(labels, (std::vector<std::string>{"50% \t1/2 | -", "50% \t1/2 | -", "100% \t2/2 | -",
                                              "100% \t3/2 | -"}));
  EXPECT_EQ(r.state.fid, 4);
  EXPECT_EQ(r.state.view.fid, 4);
  EXPECT_EQ(r.state.view.plugin, nullptr);
  EXPECT_EQ(r.state.view.step_dialog, nullptr);
  EXPECT_EQ(r.state.view.module, nullptr);
  EXPECT_EQ(r.state.view.init, nullptr);
  EXPECT_EQ(r.state.view.status, nullptr);
}

TEST(CommandList, RunsThatMustNotStart) {
  struct Case {
    const char* what;
    std::u16string command;  // of "Difetti"; empty: none chosen
    const char* init;        // VELMO_STEP_RECORDER_INIT
    std::vector<std::string> calls;
    int dialogs;
  } cases[] = {
      {"no command chosen", u"", nullptr, {}, 0},
      {"no such library", u"Assente", nullptr, {}, 0},
      {"no init", u"Senza init", nullptr, {"loaded", "unloaded"}, 0},
      {"no close: not the C library's", u"Senza close", nullptr, {"loaded", "unloaded"}, 0},
      {"init gives 0", u"Init nullo", "0", {"loaded", "init", "unloaded"}, 0},
      {"no version is no matter",
       u"Senza version",
       nullptr,
       {"loaded", "init", "function_id", "prepare", "steps", "close", "unloaded"},
       1},
      {"a catalogue path: the file name from the plug-in folder",
       u"Da un percorso",
       nullptr,
       {"loaded", "init", "function_id", "prepare", "steps", "close", "unloaded"},
       1},
      {"a relative path: the same",
       u"Risalendo",
       nullptr,
       {"loaded", "init", "function_id", "prepare", "steps", "close", "unloaded"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console_run r;
    r.write_catalogue(kCatalogue);
    testing::scoped_env init("VELMO_STEP_RECORDER_INIT",
                             c.init ? std::optional<std::string>(c.init) : std::nullopt);
    r.on_commands = [&](Coperation& d) {
      ASSERT_TRUE(choose(d, u"Difetti", c.command));
      r.calls();
      press(d, IDC_ESEGUI);
    };
    r.run();
    std::vector<std::string> words;
    for (const std::string& line : r.calls()) words.push_back(text_before(line + " ", " "));
    EXPECT_EQ(words, c.calls);
    EXPECT_EQ(r.step_dialogs, c.dialogs);
    EXPECT_EQ(r.state.view.init, nullptr);
  }
}

TEST(CommandList, ACatalogueWithoutClientsRunsNothing) {
  console_run r;
  r.write_catalogue(group("a", "Gruppo") + command("Solo", "solo", 1, "a", "rec"));
  r.on_commands = [&](Coperation& d) {
    ASSERT_TRUE(choose(d, u"Gruppo", u"Solo"));
    press(d, IDC_ESEGUI);
  };
  r.run();
  EXPECT_TRUE(r.calls().empty());
  EXPECT_EQ(r.step_dialogs, 0);
}

TEST(CommandList, ALoginNotAcceptedEndsAtOnce) {
  console_run r;
  r.write_catalogue(kCatalogue);
  platform::ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.dialog = [](platform::ui::Dialog& d) {
    EXPECT_NE(dynamic_cast<CtolmconsolleDlg*>(&d), nullptr) << "only the login opens";
    return platform::ui::IDCANCEL;
  };
  platform::ui::ScopedModalHooks scoped(h);
  Coperation dlg(r.sessions, r.state, VELMO_STEP_PLUGIN_FIXTURES);
  EXPECT_EQ(dlg.DoModal(), platform::ui::IDCANCEL);
  EXPECT_EQ(dlg.login_result(), platform::ui::IDCANCEL);
}

}  // namespace
}  // namespace velmo
