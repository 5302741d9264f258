#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "client/tests/app_fixture.h"
#include "client/user_settings.h"
#include "platform/base/fs.h"
#include "platform/base/registry.h"

namespace velmo {
namespace {

using testing::app_folders;

// A value of the program's key (a sub-key for sections other than GLOBAL);
// nullopt when absent.
std::optional<std::string> stored(const app_folders& f, const std::string& section,
                                  const std::string& name) {
  platform::registry_key root;
  if (!platform::registry_store(f.registry_file()).read(root)) return std::nullopt;
  std::string path = "software\\velmo\\TolmviewV2";
  if (section != "GLOBAL") path += "\\" + section;
  const platform::registry_key* k = root.find(path);
  const std::string* v = k ? k->find_value(name) : nullptr;
  return v ? std::optional<std::string>(*v) : std::nullopt;
}

// What another program writes to the shared key.
void write_elsewhere(const app_folders& f, const std::string& key, const std::string& value,
                     const std::string& section) {
  settings_store other;
  other.set(key, value, section);
  ASSERT_TRUE(
      other.save(platform::registry_store(f.registry_file()), "software", "velmo", "TolmviewV2"));
}

TEST(AppSettings, FirstRunLeavesPathAndVersionDirectlyUnderTheKey) {
  app_folders f;
  std::string program;
  {
    CTolmviewV2App app;
    program = app.program_folder;
    EXPECT_EQ(app.user_settings.get("VERSION", "GLOBAL", ""), "Build 60");
    EXPECT_EQ(app.user_settings.sections().size(), 1u) << "only GLOBAL on a first start";
  }
  EXPECT_EQ(stored(f, "GLOBAL", "PATH"), program);
  EXPECT_EQ(stored(f, "GLOBAL", "VERSION"), "Build 60");
  EXPECT_EQ(program, platform::program_folder());
}

TEST(AppSettings, StaleValuesOfAnEarlierRunAreReplaced) {
  app_folders f;
  write_elsewhere(f, "PATH", "/old/place", "GLOBAL");
  write_elsewhere(f, "VERSION", "Build 12", "GLOBAL");
  {
    CTolmviewV2App app;
    EXPECT_EQ(app.user_settings.get("PATH", "GLOBAL", ""), app.program_folder);
    EXPECT_EQ(app.user_settings.get("VERSION", "GLOBAL", ""), "Build 60");
  }
  EXPECT_EQ(stored(f, "GLOBAL", "PATH"), platform::program_folder());
  EXPECT_EQ(stored(f, "GLOBAL", "VERSION"), "Build 60");
}

TEST(AppSettings, SavingWritesOnlyWhatThisRunSet) {
  app_folders f;
  write_elsewhere(f, "SERVER", "10.0.0.1", "USER");
  write_elsewhere(f, "PASSWORD", "old", "USER");
  write_elsewhere(f, "PORT", "8080", "USER");
  {
    CTolmviewV2App app;
    EXPECT_EQ(app.user_settings.get("SERVER", "USER", ""), "10.0.0.1");
    // The server configuration and a wine list program change the key now.
    write_elsewhere(f, "SERVER", "10.0.0.2", "USER");
    write_elsewhere(f, "PASSWORD", "new", "USER");
    // This run sets one value of its own.
    app.user_settings.set("PROV_RIF", "PG", "USER");
    app.user_settings.set("PORT", "8080", "USER");  // unchanged: nothing to write
    write_elsewhere(f, "PORT", "9090", "USER");
  }
  EXPECT_EQ(stored(f, "USER", "SERVER"), "10.0.0.2");
  EXPECT_EQ(stored(f, "USER", "PASSWORD"), "new");
  EXPECT_EQ(stored(f, "USER", "PORT"), "9090");
  EXPECT_EQ(stored(f, "USER", "PROV_RIF"), "PG");
}

TEST(AppSettings, FoldersAndOneObjectOnly) {
  app_folders f;
  CTolmviewV2App app;
  EXPECT_THROW(CTolmviewV2App second, std::logic_error);
  EXPECT_EQ(&theApp(), &app) << "the refused second leaves the first in place";
  ASSERT_FALSE(app.temp_folder.empty());
  EXPECT_EQ(app.temp_folder.back(), '/');
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(app.temp_folder).permissions(), fs::perms::owner_all);
  EXPECT_EQ(app.work_folder, f.dir.file("data") + "/tolmviewv2/");
  EXPECT_TRUE(fs::is_directory(app.work_folder));
  EXPECT_EQ(fs::status(app.work_folder).permissions(), fs::perms::owner_all);
  EXPECT_EQ(app.ortho_id, 0);
  EXPECT_EQ(app.message_catalogue.get("login", "login", ""), "Fai login per iniziare");
}

}  // namespace
}  // namespace velmo
