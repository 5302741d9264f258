// The step dialog: its surfaces through the host services, the progress
// labels, the requirement checks before each step, the parameters in the
// registry and their pickers, the areas' menus, and dialog 131 at the
// default plug-in's step 3.
#include "console/step_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/host_services.h"
#include "console/tests/console_run.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/registry.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/shell.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::block;
using testing::choose;
using testing::console_run;
using testing::press;
using testing::value;

// The plug-in's side of the services, on the dialog of the run.
struct services {
  void* dialog;
  void clear(int32_t area) const {
    reinterpret_cast<step_clear_area_fn>(host_callback(1))(dialog, area);
  }
  void write(int32_t area, const char16_t* text, int32_t number = 0) const {
    reinterpret_cast<step_write_area_fn>(host_callback(2))(dialog, area, text, number);
  }
  int32_t add(int32_t code, const char16_t* description, const char16_t* code_text) const {
    return reinterpret_cast<step_add_choice_fn>(host_callback(3))(dialog, code, description, 0,
                                                                  code_text, 0);
  }
  std::u16string read(int32_t area, int32_t size = 256) const {
    std::u16string buffer(size_t(std::max(size, 1)) + 4, u'#');
    reinterpret_cast<step_read_area_fn>(host_callback(4))(dialog, area, buffer.data(), size);
    return size > 0 ? std::u16string(buffer.c_str()) : buffer.substr(0, 1);
  }
};

// A command of the recording plug-in with these requirements and steps.
std::string catalogue(const std::vector<std::string>& requirements = {},
                      const std::string& client_file = "step_recorder.dll",
                      const std::vector<std::string>& steps = {}) {
  std::vector<std::string> lines{value("description", "Prova"), value("function", "prova"),
                                 value("fid", "6"), value("group", "g"), value("client", "c")};
  for (const std::string& s : steps) lines.push_back(block("step", {value("name", s)}));
  for (size_t i = 0; i + 1 < requirements.size(); i += 2)
    lines.push_back(
        block("req", {value("type", requirements[i]), value("description", requirements[i + 1])}));
  return block("group", {value("name", "g"), value("description", "Gruppo")}) +
         block("client", {value("name", "c"), value("file", client_file)}) +
         block("command", lines);
}

// Runs the command, `drive` working its step dialog, which then ends with
// `answer`.
void run_command(console_run& r, std::function<void(CTrnCommand&, const services&)> drive,
                 int answer = ui::IDCANCEL) {
  r.on_commands = [&](Coperation& d) {
    ASSERT_TRUE(choose(d, u"Gruppo", u"Prova"));
    press(d, IDC_ESEGUI);
  };
  r.on_step = [&](CTrnCommand& d) {
    drive(d, services{r.state.view.step_dialog});
    return answer;
  };
  r.run();
  EXPECT_EQ(r.step_dialogs, 1);
}

TEST(StepDialog, AreasSetAndRead) {
  console_run r;
  r.write_catalogue(catalogue());
  run_command(r, [&](CTrnCommand& d, const services& s) {
    struct Case {
      const char* what;
      std::function<void()> act;
      int32_t area;
      int32_t size;
      std::u16string read;
    } cases[] = {
        {"a message: the last line with its line end",
         [&] {
           s.write(0, u"prima");
           s.write(0, u"seconda");
         },
         0, 256, u"seconda\r\n"},
        {"a read takes size - 1 characters", nullptr, 0, 4, u"sec"},
        {"size 1 leaves the zero only", nullptr, 0, 1, u""},
        {"size 0 writes nothing", nullptr, 0, 0, u"#"},
        {"cleared", [&] { s.clear(0); }, 0, 256, u""},
        {"a result", [&] { s.write(1, u"esito", 5); }, 1, 256, u"esito\r\n"},
        {"a null text is an empty one", [&] { s.write(1, nullptr); }, 1, 256, u""},
        {"the input as written", [&] { s.write(2, u"ciao"); }, 2, 256, u"ciao"},
        {"the input as typed",
         [&] {
           platform::ui::user::type_into(*d.GetDlgItem(IDC_INPUT), std::u16string(u"citt\u00E0"));
         },
         2, 256, u"citt\u00E0"},
        {"the folder", [&] { s.write(3, u"/dati/lavoro"); }, 3, 256, u"/dati/lavoro"},
        {"the file", [&] { s.write(4, u"/dati/in.txt"); }, 4, 256, u"/dati/in.txt"},
        {"the log file", [&] { s.write(5, u"/dati/log.txt"); }, 5, 256, u"/dati/log.txt"},
        {"progress areas read nothing", [&] { s.write(6, u"", 4); }, 6, 256, u""},
        {"no row chosen: no code",
         [&] {
           EXPECT_NE(s.add(7, u"Prima stringa", u"uno"), 0);
           EXPECT_NE(s.add(-20, u"Seconda stringa", u"due"), 0);
         },
         8, 256, u""},
        {"no row chosen: no first column", nullptr, 9, 256, u""},
        {"no row chosen: no second column", nullptr, 10, 256, u""},
        {"text into a choice area changes nothing", [&] { s.write(9, u"x"); }, 9, 256, u""},
        {"other areas", [&] { s.write(11, u"x"); }, 11, 256, u""},
        {"negative areas", [&] { s.write(-1, u"x"); }, -1, 256, u""},
    };
    for (const Case& c : cases) {
      if (c.act) c.act();
      EXPECT_EQ(s.read(c.area, c.size), c.read) << c.what;
    }
    // What the controls show.
    EXPECT_EQ(d.GetDlgItemTextW(IDC_MESSAGE_AREA), u"");
    s.write(0, u"uno");
    s.write(0, u"due");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_MESSAGE_AREA), u"uno\ndue\n");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_RESULT_AREA), u"");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_INPUT), u"citt\u00E0");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_FOLDER_LABEL), u"/dati/lavoro");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_FILE_LABEL), u"/dati/in.txt");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_LOG_LABEL), u"/dati/log.txt");

    // The choice list, a row chosen by the user.
    auto* list = dynamic_cast<ui::ListCtrl*>(d.GetDlgItem(IDC_CHOICES));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemTextW(1, 0), u"due");
    EXPECT_EQ(list->GetItemTextW(1, 1), u"Seconda stringa");
    platform::ui::user::click_item(*list, 1);
    EXPECT_EQ(s.read(8), u"-20");
    EXPECT_EQ(s.read(9), u"due");
    EXPECT_EQ(s.read(10), u"Seconda stringa");
    s.write(9, u"altro");
    EXPECT_EQ(list->GetItemCount(), 2) << "only an empty text empties the list";
    s.write(10, u"");
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(s.read(8), u"");
  });
}

TEST(StepDialog, ProgressLabels) {
  console_run r;
  r.write_catalogue(catalogue());
  run_command(r, [&](CTrnCommand& d, const services& s) {
    struct Case {
      int32_t area, number;
      const char* label;
    } cases[] = {
        {6, 4, "0% \t0/4"},  {7, 3, "75% \t3/4"},  {6, 3, "0% \t0/3"},
        {7, 1, "34% \t1/3"}, {7, 5, "100% \t5/3"}, {6, 0, "-"},
    };
    for (const Case& c : cases) {
      s.write(c.area, u"", c.number);
      EXPECT_EQ(d.GetDlgItemText(IDC_PROGRESS_LABEL), c.label) << c.area << " " << c.number;
    }
    // The ceiling of the division in doubles: 7 / 100 x 100 is 7.000000000000001.
    s.write(6, u"", 100);
    s.write(7, u"", 7);
    EXPECT_EQ(d.GetDlgItemText(IDC_PROGRESS_LABEL), "8% \t7/100");
  });
  // A plug-in without steps: the step label stays empty.
  console_run none;
  none.write_catalogue(catalogue());
  testing::scoped_env zero("VELMO_STEP_RECORDER_STEPS", "0");
  run_command(none, [&](CTrnCommand& d, const services&) {
    EXPECT_EQ(d.GetDlgItemText(IDC_STEP_LABEL), "");
    EXPECT_EQ(d.GetDlgItemText(IDC_PROGRESS_LABEL), "-");
  });
}

TEST(StepDialog, RequirementsAreCheckedBeforeEveryStep) {
  console_run r;
  r.write_catalogue(catalogue(
      {"PATH", "Cartella di LAVORO", "LogFile", "Il file di log", "file", "Il file di ingresso"}));
  run_command(r, [&](CTrnCommand& d, const services& s) {
    // Empty parameters show their requirements' descriptions, lower-cased.
    EXPECT_EQ(d.GetDlgItemTextW(IDC_FOLDER_LABEL), u"cartella di lavoro");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_LOG_LABEL), u"il file di log");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_FILE_LABEL), u"il file di ingresso");
    EXPECT_EQ(s.read(3), u"") << "never the description";
    r.calls();
    struct Case {
      int32_t fill;  // the area given a value before the press; -1 none
      const char16_t* refused;
    } cases[] = {
        {-1, u"Devi impostare un file di log"},
        {5, u"Devi impostare un file di input"},
        {4, u"Devi impostare una cartella"},
        {3, nullptr},
    };
    for (const Case& c : cases) {
      r.boxes.clear();
      if (c.fill >= 0) s.write(c.fill, u"/dati/x");
      press(d, IDC_GO);
      if (c.refused) {
        ASSERT_EQ(r.boxes.size(), 1u) << c.fill;
        EXPECT_EQ(r.boxes[0].text, c.refused);
        EXPECT_EQ(r.boxes[0].caption, u"Requisite not found");
        EXPECT_EQ(r.boxes[0].icon, ui::MB_ICONEXCLAMATION);
        EXPECT_EQ(r.boxes[0].buttons, ui::MB_OK);
        EXPECT_TRUE(r.calls().empty()) << "the step is not done";
      } else {
        EXPECT_TRUE(r.boxes.empty());
        EXPECT_EQ(r.calls(),
                  (std::vector<std::string>{"dostep 6 0", "status 6 0 0", "prepare 6 1"}));
      }
    }
    // Before the next step again: an emptied folder shows its description
    // and stops it.
    s.write(3, u"");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_FOLDER_LABEL), u"cartella di lavoro");
    r.boxes.clear();
    press(d, IDC_GO);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, u"Devi impostare una cartella");
    EXPECT_TRUE(r.calls().empty());
    // Enter in the input field presses "Vai avanti".
    s.write(3, u"/dati/x");
    ui::Wnd* input = d.GetDlgItem(IDC_INPUT);
    platform::ui::user::click(*input);
    platform::ui::user::key(*input, ui::VK_RETURN);
    EXPECT_EQ(r.calls(), (std::vector<std::string>{"dostep 6 1", "status 6 1 0", "prepare 6 2"}));
    EXPECT_TRUE(d.IsModalRunning());
  });
}

// The GLOBAL values of the console's registry key, as FOLDER|FILE|LOGFILE.
std::string stored(const console_run& r) {
  platform::registry_key root;
  EXPECT_TRUE(platform::registry_store(r.registry_file).read(root));
  const platform::registry_key* key = root.find("software\\velmo\\TOLMConsolle");
  if (!key) return "no key";
  std::string out;
  for (const char* name : {"FOLDER", "FILE", "LOGFILE"}) {
    const std::string* v = key->find_value(name);
    out += (out.empty() ? "" : "|") + (v ? *v : std::string("-"));
  }
  return out;
}

TEST(StepDialog, ParametersChangeInTheRegistryOnlyThroughChiudi) {
  console_run r;
  r.write_catalogue(catalogue());
  struct Case {
    const char* what;
    int answer;  // how the dialog ends
    std::u16string folder;
    std::string stored;
  } cases[] = {
      {"Escape keeps what was stored: nothing", ui::IDCANCEL, u"/primo", "-|-|-"},
      {"Chiudi stores the three", ui::IDOK, u"/secondo", "/secondo|/dati/in.txt|/dati/l\xE0g"},
      {"Escape again keeps them", ui::IDCANCEL, u"/terzo", "/secondo|/dati/in.txt|/dati/l\xE0g"},
  };
  for (const Case& c : cases) {
    run_command(
        r,
        [&](CTrnCommand&, const services& s) {
          s.write(3, c.folder.c_str());
          s.write(4, u"/dati/in.txt");
          s.write(5, u"/dati/l\u00E0g");
        },
        c.answer);
    EXPECT_EQ(stored(r), c.stored) << c.what;
    r.step_dialogs = 0;
  }
  // The next run starts with what "Chiudi" stored.
  run_command(r, [&](CTrnCommand& d, const services& s) {
    EXPECT_EQ(s.read(3), u"/secondo");
    EXPECT_EQ(s.read(4), u"/dati/in.txt");
    EXPECT_EQ(s.read(5), u"/dati/l\u00E0g");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_FOLDER_LABEL), u"/secondo");
  });
}

TEST(StepDialog, PickersAndOpeners) {
  console_run r;
  r.write_catalogue(catalogue({"path", "la cartella"}));
  platform::temp_dir chosen;
  const std::string before = platform::current_folder();
  run_command(r, [&](CTrnCommand& d, const services& s) {
    const std::u16string folder = platform::cp1252_to_utf16(chosen.path());
    r.chooser = [&](const ui::ChooserCall&) { return std::optional<std::u16string>(folder); };
    s.write(3, u"/iniziale");
    press(d, IDC_PICK_FOLDER);
    ASSERT_EQ(r.choosers.size(), 1u);
    EXPECT_EQ(r.choosers[0].kind, ui::ChooserKind::Folder);
    EXPECT_EQ(r.choosers[0].title, u"Seleziona percorso cartella locale...");
    EXPECT_EQ(r.choosers[0].initial, u"/iniziale");
    EXPECT_EQ(s.read(3), folder);
    EXPECT_EQ(d.GetDlgItemTextW(IDC_FOLDER_LABEL), folder);
    EXPECT_EQ(std::filesystem::canonical(platform::current_folder()),
              std::filesystem::canonical(chosen.path()))
        << "the chosen folder is the current one";

    press(d, IDC_OPEN_FOLDER);
    EXPECT_EQ(r.opened, (std::vector<std::u16string>{folder}));

    // A cancelled browser empties the folder.
    r.chooser = [](const ui::ChooserCall&) { return std::nullopt; };
    press(d, IDC_PICK_FOLDER);
    EXPECT_EQ(s.read(3), u"");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_FOLDER_LABEL), u"la cartella");
    press(d, IDC_OPEN_FOLDER);
    EXPECT_EQ(r.opened.size(), 1u) << "an empty folder opens nothing";

    // The file and the log: a cancelled picker keeps the value.
    for (auto [pick, open, area] :
         {std::tuple{IDC_PICK_FILE, IDC_OPEN_FILE, 4}, std::tuple{IDC_PICK_LOG, IDC_OPEN_LOG, 5}}) {
      r.choosers.clear();
      s.write(area, u"/dati/vecchio.txt");
      r.chooser = [](const ui::ChooserCall&) { return std::nullopt; };
      press(d, pick);
      ASSERT_EQ(r.choosers.size(), 1u);
      EXPECT_EQ(r.choosers[0].kind, ui::ChooserKind::OpenFile);
      EXPECT_EQ(r.choosers[0].initial, u"/dati/vecchio.txt");
      EXPECT_EQ(s.read(area), u"/dati/vecchio.txt");
      r.chooser = [](const ui::ChooserCall&) {
        return std::optional<std::u16string>(u"/dati/nuovo.txt");
      };
      press(d, pick);
      EXPECT_EQ(s.read(area), u"/dati/nuovo.txt");
      r.opened.clear();
      press(d, open);
      EXPECT_EQ(r.opened, (std::vector<std::u16string>{u"/dati/nuovo.txt"}));
    }
  });
  ASSERT_TRUE(platform::set_current_folder(before));
}

TEST(StepDialog, TheAreasMenusSaveAndCopyTheLastLine) {
  console_run r;
  r.write_catalogue(catalogue());
  const std::string file = r.work.file("salvato.txt");
  run_command(r, [&](CTrnCommand& d, const services& s) {
    s.write(0, u"vecchia riga");
    s.write(0, u"citt\u00E0 \u20AC");
    s.write(1, u"esito finale");
    std::vector<ui::PopupMenuCall::Item> offered;
    int32_t choice = 0;
    r.popup = [&](const ui::PopupMenuCall& c) {
      offered = c.items;
      return choice;
    };
    r.chooser = [&](const ui::ChooserCall& c) {
      EXPECT_EQ(c.kind, ui::ChooserKind::SaveFile);
      return std::optional<std::u16string>(platform::cp1252_to_utf16(file));
    };
    struct Case {
      const char* what;
      int32_t area, command;
      int answer;  // to the question; 0: none asked
      std::string file;
    } cases[] = {
        {"a new file", IDC_MESSAGE_AREA, ID_MESSAGGIO_SALVASUFILE, 0, "citt\xE0 \x80\r\n"},
        {"Yes appends", IDC_RESULT_AREA, ID_OUTPUT_SALVASUFILE, ui::IDYES,
         "citt\xE0 \x80\r\nesito finale\r\n"},
        {"No replaces", IDC_MESSAGE_AREA, ID_MESSAGGIO_SALVASUFILE, ui::IDNO, "citt\xE0 \x80\r\n"},
    };
    for (const Case& c : cases) {
      r.boxes.clear();
      r.box_answer = [&](const ui::MessageBoxCall&) { return c.answer; };
      choice = c.command;
      platform::ui::user::click(*d.GetDlgItem(c.area), {5, 5}, ui::MouseButton::Right);
      ASSERT_EQ(offered.size(), 2u) << c.what;
      EXPECT_EQ(offered[0].text, u"Salva su file");
      EXPECT_EQ(offered[1].text, u"Salva in clipboard");
      if (c.answer) {
        ASSERT_EQ(r.boxes.size(), 1u) << c.what;
        EXPECT_EQ(r.boxes[0].text,
                  u"Il file indicato esiste gi\u00E0, vuoi appendere in coda al file?");
        EXPECT_EQ(r.boxes[0].caption, u"File already exists");
        EXPECT_EQ(r.boxes[0].buttons, ui::MB_YESNO);
        EXPECT_EQ(r.boxes[0].icon, ui::MB_ICONQUESTION);
      } else {
        EXPECT_TRUE(r.boxes.empty()) << c.what;
      }
      std::string bytes;
      EXPECT_TRUE(platform::read_file(file, bytes));
      EXPECT_EQ(bytes, c.file) << c.what;
    }
    choice = ID_OUTPUT_SALVAINCLIPBOARD;
    platform::ui::user::click(*d.GetDlgItem(IDC_RESULT_AREA), {5, 5}, ui::MouseButton::Right);
    EXPECT_EQ(ui::GetClipboardText(), "esito finale\r\n");
    choice = ID_MESSAGGIO_SALVAINCLIPBOARD;
    platform::ui::user::click(*d.GetDlgItem(IDC_MESSAGE_AREA), {5, 5}, ui::MouseButton::Right);
    EXPECT_EQ(ui::GetClipboardText(), "citt\xE0 \x80\r\n");
  });
}

TEST(StepDialog, DefaultStepsUpToStepThreeAndItsScreenshot) {
  console_run r;
  r.write_catalogue(
      catalogue({}, "default_steps.dll", {"Inizio", "Dati", "Verifica", "Scelta", "Fine"}));
  std::unique_ptr<platform::gfx::Bitmap> shot;
  run_command(
      r,
      [&](CTrnCommand& d, const services&) {
        EXPECT_EQ(d.GetDlgItemTextW(IDC_MESSAGE_AREA), u"siamo allo step: 0\n");
        // An empty input keeps the step.
        press(d, IDC_GO);
        EXPECT_EQ(d.current_step(), 0);
        EXPECT_EQ(d.GetDlgItemTextW(IDC_RESULT_AREA), u"hai scritto: ''\n");
        for (const char16_t* input : {u"a", u"b", u"c"}) {
          platform::ui::user::type_into(*d.GetDlgItem(IDC_INPUT), std::u16string(input));
          press(d, IDC_GO);
        }
        EXPECT_EQ(d.current_step(), 3);
        EXPECT_EQ(d.GetDlgItemTextW(IDC_MESSAGE_AREA), u"siamo allo step: 3\n");
        EXPECT_EQ(d.GetDlgItemText(IDC_STEP_LABEL), "80% \t4/5");
        EXPECT_EQ(d.GetDlgItemTextW(IDC_INPUT), u"") << "prepare cleared the input";
        auto* list = dynamic_cast<ui::ListCtrl*>(d.GetDlgItem(IDC_CHOICES));
        EXPECT_EQ(list->GetItemCount(), 3);
        ui::pump_until_idle();
        shot = ui::grab_window(d);
        // Step 3 reads the chosen row's code.
        platform::ui::user::type_into(*d.GetDlgItem(IDC_INPUT), std::u16string(u"ignorato"));
        platform::ui::user::click_item(*list, 1);
        press(d, IDC_GO);
        EXPECT_EQ(d.current_step(), 4);
        EXPECT_EQ(d.GetDlgItemTextW(IDC_RESULT_AREA),
                  u"hai scritto: ''\nhai scritto: 'a'\nhai scritto: 'b'\nhai scritto: 'c'\n"
                  u"hai scritto: 'due'\n");
      },
      ui::IDOK);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "step_dialog_default_step3.png");
}

}  // namespace
}  // namespace velmo
