// The command catalogue: groups, clients and commands of one file read in
// two passes, commands filed in their group and tied to their client.
#include "console/repository/command_catalogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

// The commands stand before the groups and clients they name; "tre" is a
// group name written in two cases, "cli" a client name given twice.
constexpr const char* kCatalogue =
    "prima riga fuori dai blocchi\n"
    "<command>\n"
    "  <name>scarico</name>\n"
    "  <description>Scarico dati per la citt\xE0</description>\n"
    "  <function>scarica</function>\n"
    "  <fid>12</fid>\n"
    "  <fid>99</fid>\n"
    "  <group>Uno</group>\n"
    "  <group>Due</group>\n"
    "  <client>cli</client>\n"
    "  <step><name>Scelta cartella</name></step>\n"
    "  <step>\n"
    "  </step>\n"
    "  <step><name>Fine</name></step>\n"
    "  <req>\n"
    "    <type>PATH</type>\n"
    "    <description>Cartella di LAVORO</description>\n"
    "  </req>\n"
    "  <req>\n    <type>LogFile</type>\n    <description>Il LOG</description>\n  </req>\n"
    "</command>\n"
    "<command>\n"
    "  <name>carico</name>\n"
    "  <description>Carico\n"
    "  </description>\n"
    "  <function>carica</function>\n"
    "  <fid>x7</fid>\n"
    "  <group>Uno</group>\n"
    "  <client>nessuno</client>\n"
    "  <client>altro</client>\n"
    "</command>\n"
    "<command>\n"
    "  <name>orfano</name>\n"
    "  <group>UNO</group>\n"
    "  <client>CLI</client>\n"
    "</command>\n"
    "<group>\n"
    "  <name>Uno</name>\n"
    "  <description>Gruppo uno</description>\n"
    "</group>\n"
    "<group>\n<name>Uno</name>\n<description>Doppione</description>\n</group>\n"
    "<client>\n"
    "  <name>cli</name>\n"
    "  <file>primo.dll</file>\n"
    "</client>\n"
    "<client>\n<name>altro</name>\n<file>c:\\tarno\\altro.dll</file>\n</client>\n"
    "<client>\n<name>cli</name>\n<description>Ultimo</description>\n<file>ultimo.dll</file>\n"
    "</client>\n";

command_catalogue read_text(const std::string& text) {
  command_catalogue c;
  std::istringstream in(text);
  read_command_catalogue(in, c);
  return c;
}

TEST(CommandCatalogue, GroupsClientsAndCommandsOfOneFile) {
  const command_catalogue c = read_text(kCatalogue);
  ASSERT_EQ(c.groups.size(), 2u);
  EXPECT_EQ(c.groups[0].name, "Uno");
  EXPECT_EQ(c.groups[0].description, u"Gruppo uno");
  EXPECT_EQ(c.groups[1].description, u"Doppione");
  ASSERT_EQ(c.clients.size(), 3u);
  EXPECT_EQ(c.clients[1].file, "c:\\tarno\\altro.dll") << "kept as written";
  EXPECT_EQ(c.clients[2].description, u"Ultimo");

  // Both commands naming "Uno" sit in its first group, in file order; the
  // one naming "UNO" sits nowhere.
  EXPECT_EQ(c.groups[0].commands, (std::vector<uint32_t>{0, 1}));
  EXPECT_TRUE(c.groups[1].commands.empty());

  struct Case {
    const char* name;
    std::u16string description;
    int32_t group, client;
    const char* function;
    int32_t fid;
    std::vector<std::string> steps;
    std::vector<std::string> requirements;  // type:description
  } cases[] = {
      // The first fid and the first group win; "cli" is the last such client.
      {"scarico",
       u"Scarico dati per la citt\u00E0",
       0,
       2,
       "scarica",
       12,
       {"Scelta cartella", "", "Fine"},
       {"path:cartella di lavoro", "logfile:il log"}},
      // An unknown client name leaves the index 0 for the next tag to try;
      // a value over two lines is joined; a fid not a number is none.
      {"carico", u"Carico", 0, 1, "carica", -1, {}, {}},
      // Names are compared exactly: neither "UNO" nor "CLI" is found.
      {"orfano", u"", 0, 0, "", -1, {}, {}},
  };
  ASSERT_EQ(c.commands.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& want = cases[i];
    const catalogue_command& got = c.commands[i];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.description, want.description);
    EXPECT_EQ(got.group, want.group);
    EXPECT_EQ(got.client, want.client);
    EXPECT_EQ(got.function, want.function);
    EXPECT_EQ(got.fid, want.fid);
    EXPECT_EQ(got.steps, want.steps);
    std::vector<std::string> requirements;
    for (const catalogue_requirement& r : got.requirements)
      requirements.push_back(r.type + ":" + r.description);
    EXPECT_EQ(requirements, want.requirements);
  }
}

TEST(CommandCatalogue, ABlockNeverClosedTakesTheRestOfTheFile) {
  const command_catalogue c = read_text(
      "<group><name>g</name></group>\n"
      "<command>\n<name>a</name>\n<group>g</group>\n<step><name>uno</name></step>\n"
      "<command>\n<name>b</name>\n");
  ASSERT_EQ(c.commands.size(), 1u);
  EXPECT_EQ(c.commands[0].name, "a");
  EXPECT_EQ(c.commands[0].steps, (std::vector<std::string>{"uno"}));
  EXPECT_EQ(c.groups[0].commands, (std::vector<uint32_t>{0}));
}

TEST(CatalogueStore, ReadsTheApplicationsFileAndAppendsOnASecondRead) {
  platform::temp_dir repo;
  ASSERT_TRUE(platform::write_file_atomic(repo.file("client.tvlt.config"), kCatalogue));
  catalogue_store store(repo.path());
  EXPECT_EQ(store.folder(), repo.path() + "/");

  store.read("tvlt");
  EXPECT_EQ(store.catalogue("tvlt").commands.size(), 3u);
  store.read("tvlt");
  const command_catalogue& twice = store.catalogue("tvlt");
  EXPECT_EQ(twice.groups.size(), 4u);
  EXPECT_EQ(twice.clients.size(), 6u);
  ASSERT_EQ(twice.commands.size(), 6u);
  // The second reading files its commands in the first group of the name,
  // now holding both readings' commands.
  EXPECT_EQ(twice.groups[0].commands, (std::vector<uint32_t>{0, 1, 3, 4}));
  EXPECT_EQ(twice.commands[3].client, 5) << "the last \"cli\" of both readings";

  // No file, or a name reaching out of the folder: an empty catalogue.
  ASSERT_TRUE(platform::make_dir(repo.file("sub")));
  ASSERT_TRUE(platform::write_file_atomic(repo.file("sub/x.config"), kCatalogue));
  for (const char* name : {"vuota", "/../sub/x", "\\x"}) {
    store.read(name);
    const command_catalogue& empty = store.catalogue(name);
    EXPECT_TRUE(empty.groups.empty() && empty.clients.empty() && empty.commands.empty()) << name;
  }
}

}  // namespace
}  // namespace velmo
