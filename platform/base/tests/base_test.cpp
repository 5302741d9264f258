#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/clock.h"
#include "platform/base/env.h"
#include "platform/base/folders.h"
#include "platform/base/fs.h"
#include "platform/base/module.h"
#include "platform/base/temp_dir.h"
#include "platform/base/threads.h"

namespace {

// Sets environment variables for one test and puts them back after.
class scoped_env {
 public:
  void set(const char* name, const char* value) {
    saved_.push_back({name, platform::env_is_set(name), platform::env_get(name)});
    if (value) platform::env_set(name, value); else platform::env_unset(name);
  }
  ~scoped_env() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) platform::env_set(it->name, it->value); else platform::env_unset(it->name);
    }
  }

 private:
  struct saved { std::string name; bool had; std::string value; };
  std::vector<saved> saved_;
};

TEST(Folders, UserFoldersFollowTheEnvironment) {
  scoped_env env;
  env.set("HOME", "/home/tecnico");
  env.set("XDG_DATA_HOME", nullptr);
  env.set("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(platform::user_data_folder(), "/home/tecnico/.local/share");
  EXPECT_EQ(platform::user_config_folder(), "/home/tecnico/.config");
  env.set("XDG_DATA_HOME", "/srv/data/");
  env.set("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(platform::user_data_folder(), "/srv/data");
  EXPECT_EQ(platform::user_config_folder(), "/home/tecnico/.config");
  EXPECT_EQ(platform::data_path_for("c:\\tarno\\repository"), "/srv/data/tarno/repository");
  EXPECT_EQ(platform::data_path_for("c:\\controlli_v2\\"), "/srv/data/controlli_v2/");

  struct Case { const char* temp; const char* tmp; const char* tmpdir; const char* want; };
  const Case cases[] = {
      {"/t1", "/t2", "/t3", "/t1"}, {nullptr, "/t2", "/t3", "/t2"},
      {nullptr, nullptr, "/t3/", "/t3"}, {nullptr, nullptr, nullptr, "/tmp"},
  };
  for (const auto& c : cases) {
    env.set("TEMP", c.temp);
    env.set("TMP", c.tmp);
    env.set("TMPDIR", c.tmpdir);
    EXPECT_EQ(platform::temp_folder(), c.want);
  }
}

TEST(Folders, PrivateTempFolderIsOursAndClosed) {
  platform::temp_dir base;
  scoped_env env;
  env.set("XDG_RUNTIME_DIR", nullptr);
  env.set("TEMP", base.path().c_str());
  const std::string p = platform::private_temp_folder();
  ASSERT_EQ(p, base.path() + "/velmo-" + std::to_string(::geteuid()));
  struct stat st;
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);

  ::chmod(p.c_str(), 0777);  // loosened by someone: closed again
  EXPECT_EQ(platform::private_temp_folder(), p);
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);

  // The desktop's own folder of the user comes first when it is set.
  env.set("TEMP", nullptr);
  platform::temp_dir runtime;
  env.set("XDG_RUNTIME_DIR", runtime.path().c_str());
  EXPECT_EQ(platform::private_temp_folder(), runtime.path() + "/velmo");
  ASSERT_EQ(::stat((runtime.path() + "/velmo").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// A name taken first by someone else is refused, never followed or shared,
// and the user is told which folder and what to do.
TEST(Folders, PrivateTempFolderTakenBySomeoneElseIsNamed) {
  scoped_env env;
  env.set("XDG_RUNTIME_DIR", nullptr);
  const std::string name = "/velmo-" + std::to_string(::geteuid());
  struct Case {
    const char* what;
    void (*plant)(const std::string& at, const std::string& elsewhere);
    const char* reason;
  };
  const Case cases[] = {
      {"a link",
       [](const std::string& at, const std::string& elsewhere) {
         std::filesystem::create_directory_symlink(elsewhere, at);
       },
       "is a link"},
      {"a file",
       [](const std::string& at, const std::string&) {
         ASSERT_TRUE(platform::write_file_atomic(at, "x"));
       },
       "is not a folder"},
      {"another user's folder",
       [](const std::string& at, const std::string&) {
         ASSERT_EQ(::mkdir(at.c_str(), 0777), 0);
         if (::chown(at.c_str(), 4242, 4242) != 0) GTEST_SKIP() << "chown needs root";
       },
       "belongs to another user"},
  };
  // Every folder is made before TEMP moves: temp_dir itself follows TEMP.
  platform::temp_dir root, elsewhere, runtime;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string base = root.path() + "/" + std::to_string(++n);
    ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
    env.set("TEMP", base.c_str());
    const std::string at = base + name;
    c.plant(at, elsewhere.path());
    if (::testing::Test::IsSkipped()) return;
    std::string problem;
    EXPECT_EQ(platform::private_temp_folder(&problem), "");
    EXPECT_NE(problem.find(at), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    EXPECT_NE(problem.find("XDG_RUNTIME_DIR"), std::string::npos) << problem;
    // The desktop's folder, once set, is used instead.
    env.set("XDG_RUNTIME_DIR", runtime.path().c_str());
    EXPECT_EQ(platform::private_temp_folder(), runtime.path() + "/velmo");
    env.set("XDG_RUNTIME_DIR", nullptr);
  }
}

TEST(Files, WildcardMasks) {
  struct Case { const char* name; const char* mask; bool want; };
  const Case cases[] = {
      {"a.ecw", "*.ecw", true},  {"A.ECW", "*.ecw", true},   {"a.ecw.bak", "*.ecw", false},
      {"ecw", "*.ecw", false},   {"noext", "*.*", true},     {"x.jpg", "?.jpg", true},
      {"xy.jpg", "?.jpg", false}, {"plug_a.so", "plug*.so", true}, {"a.b.c", "*.c", true},
      {"", "*", true},           {"abc", "a*b*c", true},     {"acb", "a*b*c*d", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::wildcard_match(c.name, c.mask), c.want) << c.name << " " << c.mask;
}

TEST(Files, AtomicWriteAndReadBack) {
  platform::temp_dir dir;
  const std::string f = dir.file("data");
  std::string bytes("a\0b\xFF", 4), back;
  ASSERT_TRUE(platform::write_file_atomic(f, bytes, 0600));
  ASSERT_TRUE(platform::read_file(f, back));
  EXPECT_EQ(back, bytes);
  struct stat st;
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(platform::write_file_atomic(f, "new", 0600));
  ASSERT_TRUE(platform::read_file(f, back));
  EXPECT_EQ(back, "new");
  EXPECT_EQ(platform::list_folder(dir.path()).size(), 1u);  // no temporary left
  EXPECT_FALSE(platform::write_file_atomic(dir.file("missing/x"), "y", 0600));
  EXPECT_FALSE(platform::read_file(dir.file("none"), back));
}

TEST(Files, CurrentFolderChangesOnlyToAFolder) {
  const std::string before = platform::current_folder();
  platform::temp_dir dir;
  ASSERT_TRUE(platform::write_file_atomic(dir.file("plain"), "x", 0600));
  EXPECT_FALSE(platform::set_current_folder(dir.file("plain")));
  EXPECT_FALSE(platform::set_current_folder(dir.file("missing")));
  EXPECT_FALSE(platform::set_current_folder(""));
  EXPECT_EQ(platform::current_folder(), before);
  ASSERT_TRUE(platform::set_current_folder(dir.path()));
  EXPECT_EQ(std::filesystem::canonical(platform::current_folder()),
            std::filesystem::canonical(dir.path()));
  EXPECT_TRUE(platform::file_readable("plain"));
  ASSERT_TRUE(platform::set_current_folder(before));
}

TEST(Modules, LoadsOnlyFromTheProgramFolderByBareName) {
  EXPECT_EQ(platform::module::shared_object_name("velmopt.dll"), "velmopt.so");
  EXPECT_EQ(platform::module::shared_object_name("TarnoOliar.DLL"), "TarnoOliar.so");
  EXPECT_EQ(platform::module::shared_object_name("plugin"), "plugin.so");
  EXPECT_EQ(platform::module::shared_object_name("x.so"), "x.so");
  for (const char* bad : {"", "..", "../x.dll", "/usr/lib/x.so", "c:\\x.dll", "sub/x.dll"})
    EXPECT_EQ(platform::module::shared_object_name(bad), "") << bad;

  platform::module m;
  ASSERT_TRUE(m.load("velmo_test_module.dll")) << m.error();
  EXPECT_EQ(m.path(), platform::program_folder() + "/velmo_test_module.so");
  auto answer = reinterpret_cast<int (*)(int)>(m.symbol("velmo_test_module_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(20), 41);
  EXPECT_EQ(m.symbol("no_such_symbol"), nullptr);
  // Its own symbols only: "close" is the C library's, which it needs.
  EXPECT_EQ(m.own_symbol("velmo_test_module_answer"), reinterpret_cast<void*>(answer));
  EXPECT_NE(m.symbol("close"), nullptr);
  EXPECT_EQ(m.own_symbol("close"), nullptr);
  EXPECT_EQ(m.own_symbol("no_such_symbol"), nullptr);

  platform::module moved(std::move(m));
  EXPECT_FALSE(m.loaded());
  EXPECT_TRUE(moved.loaded());

  // The same name in the current folder is never picked up.
  platform::temp_dir dir;
  platform::module elsewhere;
  EXPECT_FALSE(elsewhere.load("velmo_test_module.dll", dir.path()));
  EXPECT_FALSE(elsewhere.load("../base/velmo_test_module.dll"));
  EXPECT_FALSE(elsewhere.load("velmo_test_module.dll", "relative/folder"));
  EXPECT_FALSE(elsewhere.error().empty());
}

TEST(Clock, ManualClockReplacesTheSystemClock) {
  platform::manual_clock clock(1000, 5);
  {
    platform::scoped_clock use(clock);
    EXPECT_EQ(platform::now_ms(), 5);
    EXPECT_EQ(platform::wall_seconds(), 1000);
    platform::sleep_ms(300);
    platform::sleep_ms(1000);
    EXPECT_EQ(platform::now_ms(), 1305);
    EXPECT_EQ(platform::wall_seconds(), 1001);
  }
  EXPECT_EQ(clock.sleeps(), (std::vector<int64_t>{300, 1000}));
  EXPECT_EQ(&platform::current_clock(), &platform::system_clock());
  EXPECT_GT(platform::wall_seconds(), 1600000000);
}

TEST(Threads, StartAndJoin) {
  std::thread t;
  std::atomic<int> ran{0};
  ASSERT_TRUE(platform::start_thread(t, [&] { ++ran; }));
  EXPECT_FALSE(platform::start_thread(t, [&] { ++ran; }));  // still joinable
  platform::join_thread(t);
  EXPECT_EQ(ran, 1);
  platform::join_thread(t);  // nothing to join
  platform::refuse_thread_starts(true);
  EXPECT_FALSE(platform::start_thread(t, [&] { ++ran; }));
  platform::refuse_thread_starts(false);
  EXPECT_FALSE(t.joinable());
}

}  // namespace
