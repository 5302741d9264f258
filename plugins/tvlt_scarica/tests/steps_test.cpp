// The download plug-in's steps against `gisserver demo`: what each step
// shows and asks, what an answer does, the login, and the values that
// would name a path outside the chosen folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files.h"
#include "platform/base/folders.h"
#include "platform/base/temp_dir.h"
#include "plugins/tvlt_scarica/tests/demo_server.h"
#include "plugins/tvlt_scarica/tests/step_host.h"
#include "server/server_connection.h"
#include "server/server_session.h"

namespace velmo {
namespace {

using lines = std::vector<std::string>;
using testing::step_host;

// One answer of a run and what follows it.
struct Answer {
  const char* input;
  int32_t status;
  lines message;       // area 0 afterwards
  lines result_added;  // what area 1 gained
};

void run_answers(step_host& h, const lines& first_prompt, const std::vector<Answer>& answers) {
  h.start();
  EXPECT_EQ(h.lines(0), first_prompt);
  EXPECT_EQ(h.lines(1), lines{});
  for (const Answer& a : answers) {
    const size_t before = h.lines(1).size();
    const int32_t status = h.go(a.input);
    EXPECT_EQ(status, a.status) << "'" << a.input << "'";
    EXPECT_EQ(h.lines(0), a.message) << "'" << a.input << "'";
    const lines& result = h.lines(1);
    EXPECT_EQ(lines(result.begin() + long(std::min(before, result.size())), result.end()),
              a.result_added)
        << "'" << a.input << "'";
    // A finished step empties the input; an unfinished one keeps it.
    EXPECT_EQ(h.value(2), a.status == 0 ? "" : a.input) << "'" << a.input << "'";
  }
}

class Steps : public ::testing::Test {
 protected:
  testing::demo_server demo;
};

TEST_F(Steps, PromptsOfTheMunicipalityCommand) {
  step_host h("scarica_particelle", demo.g.port);
  run_answers(
      h, {"Immetti anno di riferimento"},
      {
          {"", 1, {"Immetti anno di riferimento"}, {"Non hai inserito l'anno di riferimento"}},
          {"2025",
           0,
           {"Immetti elenco di lavorazione (es. 2009086)"},
           {"Anno di riferimento:", "2025"}},
          {"",
           1,
           {"Immetti elenco di lavorazione (es. 2009086)"},
           {"Non hai inserito l'elenco di lavorazione"}},
          {"11", 0, {"Immetti il codice nazionale"}, {"Stai lavorando sull'elenco:", "11"}},
          {"", 1, {"Immetti il codice nazionale"}, {"Non hai inserito il codice nazionale "}},
          // Typed in lower case, kept in upper case.
          {"v001", 0, {"Premi avanti per iniziare il download"}, {"Codice comune:", "V001"}},
      });
  EXPECT_EQ(h.plugin->year, "2025");
  EXPECT_EQ(h.plugin->list_or_province, "11");
  EXPECT_EQ(h.plugin->municipality_code, "V001");
  // Logged in, its buffer files in the user's temporary folder, never in
  // the current one.
  ASSERT_NE(h.plugin->session_id(), 0);
  server_session* session = h.map.find_server_id(h.plugin->session_id());
  ASSERT_NE(session, nullptr);
  server_connection* dich = session->find_application("tvlt");
  ASSERT_NE(dich, nullptr);
  EXPECT_EQ(dich->tag, "dich");
  EXPECT_EQ(dich->buffer_folder(), platform::private_temp_folder() + "/");
}

TEST_F(Steps, PromptsOfTheCentroidCommand) {
  step_host h("scarica_cent_isole", demo.g.port);
  run_answers(
      h, {"Immetti anno di riferimento"},
      {
          {"", 1, {"Immetti anno di riferimento"}, {"Non hai inserito l'anno di riferimento"}},
          {"2025",
           0,
           {"Immetti codice settore TolmConvoca di riferimento"},
           {"Anno di riferimento:", "2025"}},
          {"",
           1,
           {"Immetti codice settore TolmConvoca di riferimento"},
           {"Non hai inserito il settore di riferimento"}},
          // Blanks are part of what was typed.
          {" 1",
           0,
           {"Immetti provincia di riferimento TolmConvoca"},
           {"Stai lavorando:", "2025", "Settore  1"}},
          {"",
           1,
           {"Immetti provincia di riferimento TolmConvoca"},
           {"Non hai inserito la provincia di riferimento"}},
          {"VL", 0, {"Premi avanti per iniziare il download"}, {"Prov rif:", "VL"}},
      });
  EXPECT_EQ(h.plugin->sector, " 1");
  EXPECT_EQ(h.plugin->list_or_province, "VL");
}

// A refused login says so in place of the first prompt; the steps go on,
// and the download step writes nothing and says why.
TEST_F(Steps, ARefusedLoginDownloadsNothing) {
  platform::temp_dir dir;
  step_host h("scarica_particelle", demo.g.port, "demo", "sbagliata");
  h.start();
  EXPECT_EQ(h.lines(0), lines{"Connessione a tarno non riuscita!!!"});
  EXPECT_EQ(h.plugin->session_id(), 0);
  for (const char* input : {"2025", "11", "V001"}) EXPECT_EQ(h.go(input), 0) << input;
  h.set_value(3, dir.path());
  EXPECT_EQ(h.answer(""), 0);
  EXPECT_EQ(h.lines(1).back(), "Connessione a tarno non riuscita!!!");
  EXPECT_EQ(h.lines(0).back(), "Operazione terminata, premi chiudi per uscire");
  EXPECT_FALSE(is_directory(dir.file("11")));
  EXPECT_EQ(demo.g.requests().size(), 0u);
  h.next();
  EXPECT_EQ(h.lines(0), lines{});
  EXPECT_EQ(h.lines(1).back(), "Fine sessione di download");
}

// A work list, province or municipality code becomes a folder or file
// name: one that could reach outside the chosen folder is refused.
TEST_F(Steps, ValuesThatNameAnotherPathAreRefused) {
  const char* const unsafe[] = {"../x", "..", "a/b", "a\\b", "C:", "x\ty", "a\x7F"};
  struct Case {
    const char* function;
    std::vector<const char*> before;  // the answers up to the step
  } cases[] = {
      {"scarica_particelle", {"2025"}},
      {"scarica_particelle", {"2025", "11"}},
      {"scarica_cent_isole", {"2025", "1"}},
  };
  for (const Case& c : cases) {
    step_host h(c.function, demo.g.port);
    h.start();
    for (const char* input : c.before) ASSERT_EQ(h.go(input), 0) << input;
    for (const char* value : unsafe) {
      EXPECT_EQ(h.go(value), 1) << c.function << " " << c.before.size() << " " << value;
      EXPECT_EQ(h.lines(1).back(), "Valore non valido") << value;
    }
    EXPECT_EQ(h.go("Ok.1 2"), 0) << "dots and blanks are fine";
  }
}

}  // namespace
}  // namespace velmo
