// The log file's bytes and the message catalogue's box.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/app.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/types.h"
#include "registry/base_logger.h"
#include "registry/profile_context.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

std::string file_text(const std::string& path) {
  std::string bytes;
  platform::read_file(path, bytes);
  return bytes;
}

// "\n" + head + text for each entry written; the head's date and time are
// matched by shape.
const std::regex kEntry(R"(\n(INFO |WARNING |ERROR )?\d\d/\d\d/\d{4} \d\d:\d\d:\d\d - ([^\n]*))");

TEST(FileLogger, EntriesBelowTheThresholdReachNothingAndHeadsFollowTheLevel) {
  platform::temp_dir dir;
  FileLogger log;
  log.file_path = dir.file("log.txt");
  log.threshold = 2;
  struct Case {
    int level;
    const char* text;
    const char* word;  // nullptr: not written
  };
  const Case cases[] = {
      {0, "info", nullptr},
      {1, "warning", nullptr},
      {2, "error", "ERROR "},
      {3, "other", ""},
  };
  std::string expected;
  for (const Case& c : cases) {
    log.level = c.level;
    log.begin_entry() << c.text;
    log.write_message();
    const std::string now = file_text(log.file_path);
    if (!c.word) {
      EXPECT_EQ(now, expected) << c.text;
      continue;
    }
    std::smatch m;
    const std::string tail = now.substr(expected.size());
    ASSERT_TRUE(std::regex_match(tail, m, kEntry)) << c.text << ": [" << tail << "]";
    EXPECT_EQ(m[1].str(), c.word) << c.text;
    EXPECT_EQ(m[2].str(), c.text);
    expected = now;
  }
  // A text composed below the threshold does not reach the next entry.
  log.level = 1;
  log.begin_entry() << "dropped";
  log.write_message();
  log.level = 2;
  log.begin_entry() << "kept";
  log.write_message();
  EXPECT_EQ(file_text(log.file_path).find("dropped"), std::string::npos);
  EXPECT_NE(file_text(log.file_path).find(" - kept"), std::string::npos);
}

TEST(FileLogger, ADeletedFileIsMadeAgainStartingWithALineEnd) {
  platform::temp_dir dir;
  FileLogger log;
  log.file_path = dir.file("log.txt");
  log.level = 2;
  log.begin_entry() << "first";
  log.write_message();
  ASSERT_TRUE(platform::remove_file(log.file_path));
  log.begin_entry() << "second";
  log.write_message();
  const std::string text = file_text(log.file_path);
  EXPECT_TRUE(std::regex_match(text, kEntry)) << text;
  EXPECT_EQ(text.find("first"), std::string::npos);
}

class context_test : public ::testing::Test {
 protected:
  platform::temp_dir data;
  testing::scoped_env data_home{"XDG_DATA_HOME", data.path()};
};

TEST_F(context_test, EachStartAddsAnEmptyLineAndTheSessionHeader) {
  for (int start = 0; start < 2; ++start) profile_context context;
  const std::string text = file_text(data.file("Peoplebook/log.txt"));
  const std::regex two(
      R"((\n\nINFO \d\d/\d\d/\d{4} \d\d:\d\d:\d\d - \*{10} INIT SESSION \*{10}){2})");
  EXPECT_TRUE(std::regex_match(text, two)) << text;
}

TEST_F(context_test, MessageBoxShowsTheTextOfAKeyOrTheKeyItselfAndOnlyYesIsTrue) {
  ui::ensure_application();
  ui::WinApp app(u"Altro");
  profile_context context;
  struct Case {
    const char* key;
    uint32_t flags;
    int answer;
    const char* shown;  // Windows-1252
    bool result;
  };
  const Case cases[] = {
      {"conf_dissoc", ui::MB_YESNO, ui::IDYES, "Confermi la dissociazione tra utente e anagrafica?",
       true},
      {"CONF_DISSOC", ui::MB_YESNO, ui::IDNO, "Confermi la dissociazione tra utente e anagrafica?",
       false},
      {"fileLogDel", ui::MB_ICONINFORMATION, ui::IDOK, "Il file di log \xE8 stato cancellato",
       false},
      {"Servizio: testo del server", ui::MB_ICONERROR, ui::IDOK, "Servizio: testo del server",
       false},
      {"", ui::MB_OK, ui::IDOK, "", false},
  };
  for (const Case& c : cases) {
    std::u16string caption, title_inside;
    ui::ModalHooks h;
    h.message_box = [&](const ui::MessageBoxCall& call) {
      caption = call.caption;
      title_inside = app.app_name();
      EXPECT_EQ(platform::utf16_to_cp1252(call.text), c.shown) << c.key;
      EXPECT_EQ(call.buttons | call.icon, c.flags) << c.key;
      return c.answer;
    };
    ui::ScopedModalHooks hooks(h);
    EXPECT_EQ(context.show_message(c.key, c.flags), c.result) << c.key;
    EXPECT_EQ(caption, u"Peoplebook") << c.key;
    EXPECT_EQ(title_inside, u"Peoplebook") << c.key;
    EXPECT_EQ(app.app_name(), u"Altro") << c.key;
  }
}

}  // namespace
}  // namespace velmo
