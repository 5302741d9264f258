// The repository server lists: files of a folder read into one table of
// servers, and the rule that finds the folder.
#include "console/repository/server_repository.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files.h"
#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

// A server as one line: name|address|resource|port|user|auth|applications|file.
std::string describe(const server_config& s) {
  std::string auth, apps;
  for (const auto& [k, v] : s.connection_auth) auth += (auth.empty() ? "" : ",") + k + "=" + v;
  for (const auto& a : s.applications) apps += (apps.empty() ? "" : ",") + a;
  return s.name + "|" + s.address + "|" + s.resource + "|" + int_to_string(s.port) + "|" +
         s.default_user_name + "|" + auth + "|" + apps + "|" + file_name_of(s.source);
}

struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // name, text
  std::vector<std::string> servers;                        // described
};

const Case kCases[] = {
    {"every field, the first tag of each wins",
     {{"one.config",
       "<server>\n"
       "  <resource>gis</resource>\n"
       "  <name>Alfa</name>\n"
       "  <ip>10.0.0.1</ip>\n"
       "  <name>Beta</name>\n"
       "  <ip>10.0.0.2</ip>\n"
       "  <resource>other</resource>\n"
       "  <default_username>rossi</default_username>\n"
       "  <default_username>bianchi</default_username>\n"
       "  <connection_auth>k=v</connection_auth>\n"
       "  <connection_auth>z=9</connection_auth>\n"
       "  <application>tvlt</application>\n"
       "</server>\n"}},
     {"Alfa|10.0.0.1|gis|80|rossi|k=v|tvlt|one.config"}},
    {"ports: 80 then 8080 gives 8080, 8080 then 9090 gives 8080",
     {{"p.config",
       "<server>\n<name>a</name>\n<port>80</port>\n<port>8080</port>\n</server>\n"
       "<server>\n<name>b</name>\n<port>8080</port>\n<port>9090</port>\n</server>\n"}},
     {"a|||8080||||p.config", "b|||8080||||p.config"}},
    {"a port not beginning with a digit changes nothing; blanks before it are skipped",
     {{"p.config",
       "<server>\n<name>a</name>\n<port>x81</port>\n<port>-82</port>\n<port>  83z</port>\n"
       "</server>\n<server>\n<name>b</name>\n<port></port>\n</server>\n"}},
     {"a|||83||||p.config", "b|||80||||p.config"}},
    {"applications are a set; connection_auth splits at ; : =, the first of a key wins",
     {{"a.config",
       "<server>\n<name>a</name>\n<application>vonk</application>\n"
       "<application>tvlt</application>\n<application>vonk</application>\n"
       "<connection_auth>a=1;b:2;a=3;lone;c=;=5;d=4=x</connection_auth>\n</server>\n"}},
     {"a|||80||a=1,b=2,d=4|tvlt,vonk|a.config"}},
    {"<server> with a name on its line opens a block without the name",
     {{"a.config", "<server><name>x</name>\n<ip>h</ip>\n</server>\n"}},
     {"|h||80||||a.config"}},
    {"an unclosed value swallows </server> and the next block",
     {{"a.config",
       "<server>\n<name>A</name>\n<ip>10.0.0.1</ip> trailing\n</server>\n"
       "<server>\n<name>B</name>\n<ip>10.0.0.2</ip>\n</server>\n"}},
     {"A|10.0.0.1</server><server><name>B</name><ip>10.0.0.2||80||||a.config"}},
    {"a block cut by the next <server>, and one its file leaves open, are dropped",
     {{"a.config",
       "<server>\n<name>cut</name>\n<server>\n<name>kept</name>\n</server>\n"
       "<server>\n<name>open at the end</name>\n"},
      {"b.config", "<name>orphan</name>\n</server>\n"}},
     {"kept|||80||||a.config"}},
    {"text outside blocks, catalogues and other files add nothing",
     {{"client.tvlt.config",
       "<group>\n<name>Scarico</name>\n<command>\n<name>c</name>\n</command>\n</group>\n"},
      {"notes.txt", "<server>\n<name>not a list</name>\n</server>\n"},
      {"a.config",
       "# servers\n<name>outside</name>\n<server>\n<name>in</name>\n</server>\ntail\n"}},
     {"in|||80||||a.config"}},
    {"files in name order, blocks in file order",
     {{"b.config",
       "<server><name>x</name>\n<name>B1</name>\n</server>\n"
       "<server>\n<name>B2</name>\n</server>\n"},
      {"a.config", "<server>\n<name>A</name>\n</server>\n"}},
     {"A|||80||||a.config", "B1|||80||||b.config", "B2|||80||||b.config"}},
    {"a value over several lines is joined",
     {{"a.config", "<server>\n<name>Demo\n  Valdoliva</name>\n</server>\n"}},
     {"DemoValdoliva|||80||||a.config"}},
};

TEST(ServerRepository, FilesAsOneTable) {
  for (const Case& c : kCases) {
    platform::temp_dir dir;
    for (const auto& [name, text] : c.files)
      ASSERT_TRUE(platform::write_file_atomic(dir.file(name), text)) << c.what;
    server_repository repo(dir.path());
    std::vector<std::string> got;
    for (const server_config& s : repo.servers()) got.push_back(describe(s));
    EXPECT_EQ(got, c.servers) << c.what;
    for (const server_config& s : repo.servers())
      EXPECT_EQ(s.source, dir.path() + "/" + file_name_of(s.source)) << c.what;
  }
}

TEST(ServerRepository, MissingFolderGivesNoServers) {
  platform::temp_dir dir;
  EXPECT_EQ(server_repository(dir.file("none")).count(), 0u);
}

// Runs in `folder` for its life.
class scoped_current_folder {
 public:
  explicit scoped_current_folder(const std::string& folder)
      : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~scoped_current_folder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

TEST(ServerRepository, FolderRule) {
  platform::temp_dir dir;
  const std::string named = dir.file("named");
  const std::string with_repository = dir.file("work");
  const std::string without = dir.file("empty");
  for (const std::string& f : {named, with_repository, without}) ASSERT_TRUE(platform::make_dir(f));
  ASSERT_TRUE(platform::make_dir(with_repository + "/repository"));
  testing::scoped_env data("XDG_DATA_HOME", dir.file("data"));
  struct Rule {
    const char* what;
    std::optional<std::string> variable;
    std::string current;
    std::string folder;
  } rules[] = {
      {"TARNO_REPOSITORY naming a folder", named, with_repository, named},
      {"TARNO_REPOSITORY missing: repository here", dir.file("gone"), with_repository,
       with_repository + "/repository"},
      {"TARNO_REPOSITORY empty: repository here", "", with_repository,
       with_repository + "/repository"},
      {"unset: repository here", std::nullopt, with_repository, with_repository + "/repository"},
      {"neither: the fixed folder, unchecked", dir.file("gone"), without,
       dir.file("data") + "/tarno/repository"},
  };
  for (const Rule& r : rules) {
    testing::scoped_env variable("TARNO_REPOSITORY", r.variable);
    scoped_current_folder here(r.current);
    EXPECT_EQ(repository_folder(), r.folder) << r.what;
    EXPECT_EQ(server_repository().folder(), r.folder) << r.what;
  }
}

}  // namespace
}  // namespace velmo
