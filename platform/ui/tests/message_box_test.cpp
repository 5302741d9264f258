#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>

#include "platform/base/codepage.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace {

using namespace platform::ui;

TEST(MessageBoxTest, HookSeesTextCaptionIconAndButtonsAndItsAnswerIsReturned) {
  struct Case {
    uint32_t type;
    uint32_t icon, buttons;
    int answer;
  };
  const std::vector<Case> cases = {
      {MB_ICONINFORMATION | MB_OK, MB_ICONINFORMATION, MB_OK, IDOK},
      {MB_ICONWARNING | MB_OK, MB_ICONWARNING, MB_OK, IDOK},
      {MB_ICONEXCLAMATION | MB_OKCANCEL, MB_ICONEXCLAMATION, MB_OKCANCEL, IDCANCEL},
      {MB_ICONQUESTION | MB_YESNO, MB_ICONQUESTION, MB_YESNO, IDYES},
      {MB_ICONQUESTION | MB_YESNO, MB_ICONQUESTION, MB_YESNO, IDNO},
      {MB_ICONERROR | MB_OK, MB_ICONERROR, MB_OK, IDOK},
  };
  for (const Case& c : cases) {
    std::vector<MessageBoxCall> calls;
    ModalHooks h;
    h.message_box = [&](const MessageBoxCall& call) {
      calls.push_back(call);
      return c.answer;
    };
    ScopedModalHooks hooks(h);
    // Narrow texts are Windows-1252: 0xE8 is "è", 0xB0 is "°".
    int r = MessageBox(nullptr, std::string("L'ortofoto non \xE8 caricabile (90\xB0)"),
                       std::string("Attenzione"), c.type);
    EXPECT_EQ(r, c.answer);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, u"L'ortofoto non \u00E8 caricabile (90\u00B0)");
    EXPECT_EQ(calls[0].caption, u"Attenzione");
    EXPECT_EQ(calls[0].icon, c.icon);
    EXPECT_EQ(calls[0].buttons, c.buttons);
    EXPECT_EQ(calls[0].owner, nullptr);
  }
}

TEST(MessageBoxTest, ApplicationBoxIsTitledWithTheProgramAndTakesStringResources) {
  WinApp app(u"Tolmview V2");
  resources::add_string(100, u"Inizializzazione OLE non riuscita.");
  std::vector<MessageBoxCall> calls;
  ModalHooks h;
  h.message_box = [&](const MessageBoxCall& c) {
    calls.push_back(c);
    return IDOK;
  };
  ScopedModalHooks hooks(h);
  AfxMessageBox(100, MB_ICONERROR);
  AfxMessageBox(std::string("Pi\xF9 tardi"));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].caption, u"Tolmview V2");
  EXPECT_EQ(calls[0].text, u"Inizializzazione OLE non riuscita.");
  EXPECT_EQ(calls[1].text, u"Pi\u00F9 tardi");
}

TEST(MessageBoxTest, ApplicationBoxAfterTheMainWindowIsGoneHasNoOwner) {
  WinApp app(u"Tolmview V2");
  std::vector<Wnd*> owners;
  ModalHooks h;
  h.message_box = [&](const MessageBoxCall& c) {
    owners.push_back(c.owner);
    return IDOK;
  };
  ScopedModalHooks hooks(h);
  {
    Dialog main(DialogTemplate{u"Principale", {ctl(ControlKind::Button, IDOK, u"OK").at(0, 0)}});
    ASSERT_TRUE(main.Create());
    app.set_main_wnd(&main);
    AfxMessageBox(std::u16string(u"prima"));
    EXPECT_EQ(owners.back(), &main);
  }
  // A program often reports a last failure after its main window is gone.
  AfxMessageBox(std::u16string(u"dopo"));
  EXPECT_EQ(owners.back(), nullptr);
  EXPECT_EQ(app.main_wnd(), nullptr);
}

void UnansweredYesNoBox() {
  ModalHooks h;  // no message box hook: nobody can answer
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  ScopedModalHooks hooks(h);
  EXPECT_EQ(MessageBox(nullptr, std::u16string(u"Salvare?"), std::u16string(u"Domanda"),
                       MB_YESNO | MB_ICONQUESTION),
            IDNO);
}

TEST(MessageBoxTest, UnansweredBoxFailsTheTestInsteadOfHanging) {
  EXPECT_NONFATAL_FAILURE(UnansweredYesNoBox(), "unanswered message box \"Domanda\": Salvare?");
}

// A reader thread reports its errors in boxes: the box is shown (here:
// answered) on the UI thread and the worker waits for the answer.
TEST(MessageBoxTest, BoxFromAWorkerThreadIsShownOnTheUiThread) {
  std::vector<std::thread::id> hook_threads;
  ModalHooks h;
  h.message_box = [&](const MessageBoxCall& c) {
    hook_threads.push_back(std::this_thread::get_id());
    return c.buttons == MB_YESNO ? IDYES : IDOK;
  };
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  ScopedModalHooks hooks(h);
  std::atomic<bool> done{false};
  std::vector<int> answers;
  std::thread worker([&] {
    answers.push_back(MessageBox(nullptr, std::string("PurgeComm failed"), std::string(""), MB_OK));
    answers.push_back(AfxMessageBox(std::u16string(u"Riprovare?"), MB_YESNO | MB_ICONQUESTION));
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents);
  worker.join();
  EXPECT_EQ(answers, (std::vector<int>{IDOK, IDYES}));
  EXPECT_EQ(hook_threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

// A test that sets no hooks at all still cannot hang on a box: the program
// stops with the box's text.
TEST(MessageBoxDeathTest, BoxWithoutAnyHookOffscreenStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_FALSE(modal_hooks_active());
  EXPECT_DEATH(MessageBox(nullptr, std::u16string(u"Salvare le modifiche?"), std::u16string(u"Domanda"),
                          MB_YESNO | MB_ICONQUESTION),
               "nobody can answer: unanswered message box \"Domanda\": Salvare le modifiche\\?");
}

TEST(MessageBoxTest, ChoosersAreAnsweredByTheHook) {
  std::vector<ChooserCall> calls;
  ModalHooks h;
  h.chooser = [&](const ChooserCall& c) -> std::optional<std::u16string> {
    calls.push_back(c);
    if (c.kind == ChooserKind::Folder) return std::nullopt;
    return std::u16string(u"/tmp/foto/vign\u00E0");
  };
  ScopedModalHooks hooks(h);
  FileDialogOptions open;
  open.title = u"Apri foto";
  open.filter = u"Immagini|*.jpg;*.png|Tutti|*.*||";
  EXPECT_EQ(ChooseOpenFile(nullptr, open), std::u16string(u"/tmp/foto/vign\u00E0"));
  FileDialogOptions save;
  save.default_ext = u"jpg";
  // A saved name without extension takes the default one.
  EXPECT_EQ(ChooseSaveFile(nullptr, save), std::u16string(u"/tmp/foto/vign\u00E0.jpg"));
  EXPECT_EQ(ChooseFolder(nullptr, u"Seleziona percorso cartella locale..."), std::nullopt);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, ChooserKind::OpenFile);
  EXPECT_EQ(calls[0].filter, open.filter);
  EXPECT_EQ(calls[1].kind, ChooserKind::SaveFile);
  EXPECT_EQ(calls[2].title, u"Seleziona percorso cartella locale...");
}

TEST(ShellTest, FilterTextListsEachDescriptionWithItsPatternsOnce) {
  struct Case {
    const char16_t* filter;
    const char16_t* shown;
  } cases[] = {
      {u"Immagini|*.jpg;*.png|Tutti|*.*||", u"Immagini (*.jpg *.png);;Tutti (*.*)"},
      {u"TolmviewV2 Files (*.tv2)|*.tv2||", u"TolmviewV2 Files (*.tv2)"},
      {u"Shape (*.shp)|*.shp|Tutti|*.*||", u"Shape (*.shp);;Tutti (*.*)"},
      {u"Vecchi (*.old)|*.bak||", u"Vecchi (*.old) (*.bak)"},
      {u"", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(file_filter_text(c.filter), c.shown) << platform::utf16_to_utf8(c.filter);
}

// The toolkit's own texts (file chooser, standard buttons) are Italian.
TEST(ShellTest, TheToolkitSpeaksItalian) {
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annulla"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QString("Apri"));
  EXPECT_FALSE(load_toolkit_translations("xx")) << "no such translation";
  EXPECT_TRUE(load_toolkit_translations(kProgramLanguage));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annulla"));
}

// Under the hook a box is not shown, but it can be drawn as it would be.
TEST(MessageBoxTest, TheHookCanDrawTheBox) {
  std::vector<std::pair<int, int>> sizes;
  ModalHooks h;
  h.message_box = [&](const MessageBoxCall& c) {
    auto shot = c.render();
    EXPECT_NE(shot, nullptr);
    if (shot) sizes.emplace_back(shot->width(), shot->height());
    return IDOK;
  };
  ScopedModalHooks hooks(h);
  MessageBox(nullptr, std::u16string(u"Breve"), std::u16string(u"Avviso"), MB_OK | MB_ICONWARNING);
  MessageBox(nullptr, std::u16string(u"Un testo molto pi\u00F9 lungo del primo, su una riga"),
             std::u16string(u"Avviso"), MB_YESNO | MB_ICONQUESTION);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_GT(sizes[0].first, 50);
  EXPECT_GT(sizes[0].second, 30);
  EXPECT_GT(sizes[1].first, sizes[0].first) << "the longer text, the wider box";
}

// A short text under a long caption: the box is as wide as its title, so
// the title bar shows it whole, not elided.
TEST(MessageBoxTest, TheBoxIsAtLeastAsWideAsItsTitle) {
  struct Case {
    std::u16string caption;
    uint32_t type;
  } cases[] = {
      {u"VELMO Amministratore liste vino - Caricamento elenco particelle", MB_OK | MB_ICONWARNING},
      {u"VELMO Peoplebook - Anagrafica soggetti e utenti del sistema", MB_YESNO | MB_ICONQUESTION},
      {u"Avviso", MB_OK},
  };
  int width = 0;
  ModalHooks h;
  h.message_box = [&](const MessageBoxCall& c) {
    auto shot = c.render();
    width = shot ? shot->width() : 0;
    return IDOK;
  };
  ScopedModalHooks hooks(h);
  QFont title_font = QApplication::font("QMessageBox");
  title_font.setBold(true);
  const QFontMetrics metrics(title_font);
  for (const Case& c : cases) {
    MessageBox(nullptr, std::u16string(u"Fatto."), c.caption, c.type);
    const QString caption = QString::fromStdU16String(c.caption);
    EXPECT_GE(width, metrics.horizontalAdvance(caption)) << caption.toStdString();
  }
}

TEST(ShellTest, ClipboardKeepsCodePageTextAndBeepsGoToTheHook) {
  ASSERT_TRUE(SetClipboardText("Superficie: 12,5 m\xB2 \x80"));
  EXPECT_EQ(GetClipboardText(), "Superficie: 12,5 m\xB2 \x80");
  std::vector<uint32_t> beeps;
  ModalHooks h;
  h.beep = [&](uint32_t t) { beeps.push_back(t); };
  ScopedModalHooks hooks(h);
  MessageBeep(MB_ICONEXCLAMATION);
  EXPECT_EQ(beeps, std::vector<uint32_t>{MB_ICONEXCLAMATION});
}

// A worker's copy is put on the clipboard by the UI thread, which the
// toolkit requires; the worker learns that it was done.
TEST(ShellTest, CopyFromAWorkerThreadLandsOnTheClipboard) {
  ASSERT_TRUE(CopyTextToClipboard(nullptr, "prima"));
  EXPECT_EQ(GetClipboardText(), "prima");
  std::atomic<bool> done{false};
  bool copied = false;
  std::thread worker([&] {
    copied = CopyTextToClipboard(nullptr, "ID 4711 \x80");
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents);
  worker.join();
  EXPECT_TRUE(copied);
  EXPECT_EQ(GetClipboardText(), "ID 4711 \x80");
}

TEST(ResourcesTest, TooltipIsTheTextAfterTheFirstLineBreakCutAt80) {
  resources::add_string(32800, u"Zoom sulla selezione\nZoom selezione");
  resources::add_string(32801, u"Solo il messaggio");
  resources::add_string(32802, u"p\n" + std::u16string(100, u'x'));
  EXPECT_EQ(resources::tooltip(32800), u"Zoom selezione");
  EXPECT_EQ(resources::prompt(32800), u"Zoom sulla selezione");
  EXPECT_EQ(resources::tooltip(32801), u"");
  EXPECT_EQ(resources::tooltip(32802).size(), 80u);
  EXPECT_EQ(resources::string(4), u"");
}

}  // namespace

namespace {

using namespace platform::ui;

// A dialog-based program: InitInstance runs its dialog and returns false, so
// no main loop runs and ExitInstance gives the exit code.
class DialogApp : public WinApp {
 public:
  DialogApp() : WinApp(u"Vinework") {}
  int shown = 0;
  bool InitInstance() override {
    DialogTemplate t{u"Vinework", {ctl(ControlKind::Button, IDOK, u"OK").at(0, 0)}};
    Dialog dlg(t);
    shown = dlg.DoModal();
    return false;
  }
  int ExitInstance() override { return shown == IDOK ? 0 : 3; }
};

TEST(AppTest, DialogBasedProgramRunsItsDialogAndExits) {
  ModalHooks h;
  h.dialog = [](Dialog& d) { return d.GetWindowTextW() == u"Vinework" ? IDOK : IDCANCEL; };
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  ScopedModalHooks hooks(h);
  DialogApp app;
  char name[] = "vinework";
  char arg[] = "--comune=Citt\xC3\xA0";  // UTF-8 on the command line
  char* argv[] = {name, arg, nullptr};
  EXPECT_EQ(app.Run(2, argv), 0);
  EXPECT_EQ(app.shown, IDOK);
  ASSERT_EQ(app.args().size(), 1u);
  EXPECT_EQ(app.args()[0], "--comune=Citt\xE0");  // Windows-1252 in the program
  EXPECT_FALSE(app.program_folder().empty());
  EXPECT_EQ(AfxGetApp(), &app);
}

}  // namespace
