// The upload plug-in's steps without a server: the sub-folders offered,
// the step that waits for a choice, the work lists found and the session
// given up at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/files.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/modal_hooks.h"
#include "plugins/tvlt_carica/tests/carica_host.h"
#include "testsupport/gisserver.h"

namespace velmo {
namespace {

using testing::carica_host;
namespace ui = platform::ui;

// Nothing listens on port 1 (no test server binds a port below 1024):
// every connection fails at once.
int32_t closed_port() { return 1; }

class Steps : public ::testing::Test {
 protected:
  void SetUp() override {
    hooks.message_box = [](const ui::MessageBoxCall&) { return ui::IDOK; };
    scoped = std::make_unique<ui::ScopedModalHooks>(hooks);
  }
  ui::ModalHooks hooks;
  std::unique_ptr<ui::ScopedModalHooks> scoped;
  platform::temp_dir dir;
};

TEST_F(Steps, SubFoldersAreTheChoices) {
  ASSERT_TRUE(make_dir(dir.file("11")));
  ASSERT_TRUE(make_dir(dir.file("RM")));
  ASSERT_TRUE(make_dir(dir.file(".nascosta")));
  ASSERT_TRUE(platform::write_file_atomic(dir.file("x.slt"), "x"));
  // In the order the file system lists them.
  std::vector<std::pair<std::string, std::string>> expected;
  for (const auto& e : platform::list_folder(dir.path()))
    if (e.is_dir && e.name[0] != '.') expected.emplace_back("Prov. rif: " + e.name, e.name);
  ASSERT_EQ(expected.size(), 2u);
  for (const std::string& field : {dir.path(), dir.path() + "/"}) {
    carica_host h(closed_port());
    h.start();
    EXPECT_EQ(h.lines(0), std::vector<std::string>{"Connessione a tarno non riuscita!!!"});
    h.set_value(3, field);
    EXPECT_EQ(h.go(), 0) << field;
    EXPECT_EQ(h.choices, expected) << field;
    EXPECT_EQ(h.plugin->folder, dir.path() + "/") << field;
    EXPECT_EQ(h.lines(0),
              std::vector<std::string>{"Premere Avanti per ricaricare i dati in remoto"});
  }
}

TEST_F(Steps, NoChoiceKeepsTheUploadStep) {
  carica_host h(closed_port());
  h.start();
  h.set_value(3, dir.path());
  ASSERT_EQ(h.go(), 0);
  EXPECT_EQ(h.go(), 1);
  EXPECT_EQ(h.step, 1);
  EXPECT_EQ(h.lines(0).back(), "Non hai selezionato Prov. rif.");
}

TEST_F(Steps, TheLastStepHoldsNoSession) {
  testing::gisserver_process g;
  ASSERT_TRUE(testing::serve_demo(g));
  struct Case {
    int32_t port;
    bool connected;
  } const cases[] = {{g.port, true}, {closed_port(), false}};
  for (const Case& c : cases) {
    carica_host h(c.port);
    h.start();
    EXPECT_EQ(h.plugin->session_id() != 0, c.connected) << c.port;
    h.set_value(3, dir.path());
    ASSERT_EQ(h.go(), 0);
    h.set_value(9, ".");
    ASSERT_EQ(h.go(), 0);
    EXPECT_EQ(h.plugin->session_id(), 0) << c.port;
    EXPECT_EQ(h.lines(0),
              std::vector<std::string>{"Operazione terminata, premi chiudi per uscire"});
    EXPECT_EQ(h.go(), 1);
    EXPECT_EQ(h.lines(1), std::vector<std::string>{"Fine sessione di upload"});
  }
}

TEST_F(Steps, WorkListsAndTheirCodes) {
  for (const char* name : {"A_058091_lavorazioni.slt", "x.slt", "lavorazioni.slt",
                           "058092_lavorazioni.slt", "B_058093_lavorazioni.SLT"})
    ASSERT_TRUE(platform::write_file_atomic(dir.file(name), "x"));
  ASSERT_TRUE(make_dir(dir.file("C_058094_lavorazioni.slt")));
  carica_host h(closed_port());
  h.plugin->folder = dir.path() + "/";
  h.plugin->read_work_lists();
  std::vector<std::string> codes = h.plugin->municipality_codes;
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"058091", "058093"}));
  ASSERT_EQ(h.plugin->work_list_files.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(h.plugin->work_list_files[i],
              dir.path() + "/" +
                  (h.plugin->municipality_codes[i] == "058091" ? "A_058091_lavorazioni.slt"
                                                               : "B_058093_lavorazioni.SLT"));
  // The names without a code are told, not guessed.
  std::vector<std::string> told = h.lines(1);
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<std::string>{
                      "Elenco lavorazioni senza codice comune: 058092_lavorazioni.slt",
                      "Elenco lavorazioni senza codice comune: lavorazioni.slt"}));
}

}  // namespace
}  // namespace velmo
