// The step plug-in framework through the exports of a plug-in made of it
// alone (default_steps.so, loaded from its folder as the console does),
// with a host of the test's own behind the four services.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/step_plugin.h"
#include "core/text_utils.h"
#include "platform/base/module.h"
#include "plugins/common/plugintv_session.h"

namespace velmo {
namespace {

// What the plug-in did to the step dialog, and what its reads find.
struct host {
  std::vector<std::string> calls;
  std::map<int32_t, std::u16string> areas;
  int32_t add_answer = 1;
};

std::string narrow(const char16_t* t) { return t ? to_narrow(t) : "(null)"; }

void clear_area(void* d, int32_t area) {
  static_cast<host*>(d)->calls.push_back("clear " + int_to_string(area));
}
void write_area(void* d, int32_t area, const char16_t* text, int32_t number) {
  static_cast<host*>(d)->calls.push_back("write " + int_to_string(area) + " " + narrow(text) +
                                         " #" + int_to_string(number));
}
int32_t add_choice(void* d, int32_t code, const char16_t* description, int32_t,
                   const char16_t* text, int32_t) {
  auto* h = static_cast<host*>(d);
  h->calls.push_back("choice " + int_to_string(code) + " " + narrow(description) + " " +
                     narrow(text));
  return h->add_answer;
}
void read_area(void* d, int32_t area, char16_t* buffer, int32_t size) {
  auto* h = static_cast<host*>(d);
  h->calls.push_back("read " + int_to_string(area) + " of " + int_to_string(size));
  const std::u16string text = h->areas[area].substr(0, size_t(size - 1));
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
}

step_host_service services(int32_t n) {
  switch (n) {
    case 1:
      return reinterpret_cast<step_host_service>(&clear_area);
    case 2:
      return reinterpret_cast<step_host_service>(&write_area);
    case 3:
      return reinterpret_cast<step_host_service>(&add_choice);
    case 4:
      return reinterpret_cast<step_host_service>(&read_area);
    default:
      return nullptr;
  }
}
step_host_service no_services(int32_t) { return nullptr; }

// A command of the context with its step names.
struct command {
  std::string function;
  int32_t fid;
  std::vector<std::string> steps;
};

class StepFramework : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library.load("default_steps.so", VELMO_STEP_PLUGIN_FIXTURES)) << library.error();
    for (const char* name :
         {"init", "close", "version", "function_id", "steps", "prepare", "dostep", "status"})
      ASSERT_NE(library.own_symbol(name), nullptr) << name;
    init = reinterpret_cast<step_init_fn>(library.own_symbol("init"));
    close = reinterpret_cast<step_close_fn>(library.own_symbol("close"));
    version = reinterpret_cast<step_version_fn>(library.own_symbol("version"));
    function_id = reinterpret_cast<step_function_id_fn>(library.own_symbol("function_id"));
    steps = reinterpret_cast<step_steps_fn>(library.own_symbol("steps"));
    prepare = reinterpret_cast<step_step_fn>(library.own_symbol("prepare"));
    dostep = reinterpret_cast<step_step_fn>(library.own_symbol("dostep"));
    status = reinterpret_cast<step_step_fn>(library.own_symbol("status"));
  }
  void TearDown() override {
    if (handle) close(handle);
  }

  // Starts the plug-in on the commands, as the console's init does.
  void start(std::vector<command> list, step_host_callback callback = &services) {
    commands = std::move(list);
    names.clear();
    records.clear();
    for (const command& c : commands) {
      std::vector<const char*> n;
      for (const std::string& s : c.steps) n.push_back(s.c_str());
      names.push_back(std::move(n));
    }
    for (size_t i = 0; i < commands.size(); ++i)
      records.push_back({commands[i].function.c_str(), commands[i].fid, names[i].data(),
                         int32_t(names[i].size())});
    context.commands = records.data();
    context.command_count = int32_t(records.size());
    context.step_dialog = nullptr;  // set by the console after function_id
    handle = init(&context, callback);
    ASSERT_NE(handle, nullptr);
    context.step_dialog = &dialog;
  }

  platform::module library;
  step_init_fn init = nullptr;
  step_close_fn close = nullptr;
  step_version_fn version = nullptr;
  step_function_id_fn function_id = nullptr;
  step_steps_fn steps = nullptr;
  step_step_fn prepare = nullptr;
  step_step_fn dostep = nullptr;
  step_step_fn status = nullptr;

  std::vector<command> commands;
  std::vector<std::vector<const char*>> names;
  std::vector<step_command> records;
  console_context context{};
  host dialog;
  void* handle = nullptr;
};

TEST_F(StepFramework, FunctionIdComparesTheWholeTextByteForByte) {
  start({{"scarica", 5, {}}, {"carica", 7, {}}, {"Carica", 9, {}}, {"scarica", 11, {}}});
  struct Case {
    const char* name;
    int32_t length;
    int32_t fid;
  } cases[] = {
      {"scarica", 7, 5},  // the first command of that function
      {"carica", 6, 7},    {"Carica", 6, 9}, {"CARICA", 6, 0},  // case counts
      {"Carica", 1, 9},                                         // the length is not used...
      {"scarica_x", 7, 0},                                      // ...in either direction
      {"scar", 4, 0},      {"", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(function_id(handle, c.name, c.length), c.fid) << c.name << " " << c.length;
  EXPECT_EQ(version(handle, 3, 4), 1);
  EXPECT_TRUE(dialog.calls.empty()) << "no service before the dialog exists";
}

TEST_F(StepFramework, CommandsOfOneFidShareTheFirstOnesSteps) {
  start({{"a", 5, {"uno", "due"}}, {"b", 5, {"tre"}}, {"c", 7, {}}, {"d", 7, {"x", "y", "z"}}});
  EXPECT_EQ(steps(handle, 5), 2);
  EXPECT_EQ(steps(handle, 7), 3) << "the first command of 7 had none to give";
  EXPECT_EQ(steps(handle, 99), 0) << "an unknown fid has an empty session";
  EXPECT_EQ(status(handle, 99, 0), 1);
}

TEST_F(StepFramework, DefaultStepsWriteReadAndFinish) {
  start({{"prova", 4, {"uno", "due", "tre", "quattro"}}});
  struct Case {
    const char* what;
    int32_t step;  // prepared, then done
    std::u16string input, choice;
    std::vector<std::string> prepared;  // calls of prepare
    std::vector<std::string> done;      // calls of dostep
    int32_t status;
  } cases[] = {
      {"an empty input keeps the step",
       0,
       u"",
       u"",
       {"clear 0", "clear 2", "write 0 siamo allo step: 0 #18"},
       {"read 2 of 1024", "write 1 hai scritto: '' #15"},
       1},
      {"an input finishes it",
       1,
       u"ciao",
       u"",
       {"clear 0", "clear 2", "write 0 siamo allo step: 1 #18"},
       {"read 2 of 1024", "write 1 hai scritto: 'ciao' #19"},
       0},
      {"step 3 offers three choices and reads the chosen code",
       3,
       u"non letto",
       u"due",
       {"clear 0", "clear 2", "write 0 siamo allo step: 3 #18", "choice 1 Prima stringa uno",
        "choice 2 Seconda stringa due", "choice 3 Terza stringa tre"},
       {"read 9 of 1024", "write 1 hai scritto: 'due' #18"},
       0},
      {"no choice at step 3 keeps it",
       3,
       u"non letto",
       u"",
       {"clear 0", "clear 2", "write 0 siamo allo step: 3 #18", "choice 1 Prima stringa uno",
        "choice 2 Seconda stringa due", "choice 3 Terza stringa tre"},
       {"read 9 of 1024", "write 1 hai scritto: '' #15"},
       1},
      {"past the last step it still answers",
       4,
       u"fine",
       u"",
       {"clear 0", "clear 2", "write 0 siamo allo step: 4 #18"},
       {"read 2 of 1024", "write 1 hai scritto: 'fine' #19"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialog.calls.clear();
    dialog.areas = {{2, c.input}, {9, c.choice}};
    prepare(handle, 4, c.step);
    EXPECT_EQ(status(handle, 4, c.step), 1) << "prepared, not finished";
    EXPECT_EQ(dialog.calls, c.prepared);
    dialog.calls.clear();
    // dostep works on the prepared step, whatever step it is given.
    dostep(handle, 4, 77);
    EXPECT_EQ(dialog.calls, c.done);
    EXPECT_EQ(status(handle, 4, c.step), c.status);
  }
}

TEST_F(StepFramework, AHostWithoutServicesAndASecondRun) {
  start({{"prova", 4, {"uno"}}}, &no_services);
  prepare(handle, 4, 3);
  dostep(handle, 4, 3);
  EXPECT_EQ(status(handle, 4, 3), 1) << "nothing read";
  EXPECT_TRUE(dialog.calls.empty());
  close(handle);
  handle = nullptr;
  // A new run starts afresh.
  start({{"prova", 4, {"uno", "due"}}});
  EXPECT_EQ(steps(handle, 4), 2);
  prepare(handle, 4, 0);
  EXPECT_EQ(dialog.calls.size(), 3u);
}

TEST(PlugintvSession, StepNames) {
  plugintv_session s;
  EXPECT_EQ(s.step_name(0), "") << "a command without steps";
  EXPECT_EQ(s.get_status(), 1);
  EXPECT_EQ(s.get_current_step(), 0);
  EXPECT_EQ(s.get_data(), nullptr);
  for (const char* n : {"uno", "", "tre"}) s.add_step(n);
  struct Case {
    int32_t i;
    const char* name;
  } cases[] = {{0, "uno"}, {1, ""}, {2, "tre"}, {3, "tre"}, {100, "tre"}, {-1, "uno"}};
  for (const Case& c : cases) EXPECT_EQ(s.step_name(c.i), c.name) << c.i;
  EXPECT_EQ(s.step_count(), 3);
}

}  // namespace
}  // namespace velmo
