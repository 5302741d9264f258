#include "core/settings_store.h"

#include <gtest/gtest.h>

#include "platform/base/env.h"
#include "platform/base/process.h"
#include "platform/base/temp_dir.h"
#include "testsupport/scoped_env.h"

namespace {

using velmo::settings_store;

// Points the registry store at a fresh file for the test.
class SettingsRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_ =
        std::make_unique<velmo::testing::scoped_env>("VELMO_REGISTRY", dir_.file("registry"));
  }
  void TearDown() override { registry_.reset(); }
  platform::registry_key read_tree() {
    platform::registry_key root;
    EXPECT_TRUE(platform::registry_store().read(root));
    return root;
  }
  platform::temp_dir dir_;
  std::unique_ptr<velmo::testing::scoped_env> registry_;
};

TEST(SettingsStore, NamesAreUpperCasedValuesKeptAsGiven) {
  settings_store s;
  s.set("path", " x ", "global");
  EXPECT_EQ(s.get("PATH", "GLOBAL", "def"), " x ");
  EXPECT_EQ(s.get("Path", "Global", ""), " x ");
  EXPECT_TRUE(s.has("Path", "Global"));
  EXPECT_FALSE(s.has("path", "user"));
  EXPECT_EQ(s.get("path", "user", "def"), "def");
  EXPECT_EQ(s.sections().count("USER"), 0u);  // get never creates
  EXPECT_EQ(s.sections().count("GLOBAL"), 1u);

  s.set("port", "42", "srv");
  s.set("bad", "abc", "srv");
  EXPECT_EQ(s.get_int("port", "srv"), 42);
  EXPECT_EQ(s.get_int("missing", "srv"), 0);
  EXPECT_EQ(s.get_int("bad", "srv"), 0);
  EXPECT_EQ(s.get_upper("bad", "srv", ""), "ABC");
  s.set("port", "43", "SRV");  // replaces
  EXPECT_EQ(s.get_int("PORT", "srv"), 43);

  s.set_wstring("city", u"citt\u00E0 \u20AC", "user");
  EXPECT_EQ(s.get("CITY", "USER", ""), "citt\xE0 \x80");
  EXPECT_EQ(s.get_wstring("city", u"", "user"), u"citt\u00E0 \u20AC");
  EXPECT_EQ(s.get_wstring("none", u"\u00B0", "user"), u"\u00B0");
  // Accented letters stay as written in names too (ASCII folding only).
  s.set("citt\xE0", "1", "x");
  EXPECT_TRUE(s.has("CITT\xE0", "X"));
  EXPECT_FALSE(s.has("CITT\xC0", "X"));
}

TEST(SettingsStore, ParseSettingsTexts) {
  settings_store s;
  EXPECT_TRUE(s.parse("mode=a=b;layer=x\tport:8080\r\nkey=;=;::;url:http://h:1", ";\t\r\n",
                      "GLOBAL"));
  struct Case { const char* key; const char* value; };
  const Case cases[] = {{"MODE", "a=b"}, {"LAYER", "x"}, {"PORT", "8080"},
                        {"KEY", ""},     {"URL", "http://h:1"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(s.has(c.key, "GLOBAL")) << c.key;
    EXPECT_EQ(s.get(c.key, "GLOBAL", "?"), c.value) << c.key;
  }
  EXPECT_EQ(s.sections().at("GLOBAL").size(), 5u);  // "=" and "::" give no key

  // Tokens that leave one part at "=" and at ":" alike: the key is the part
  // a separator was cut from. The value is what follows the key and one
  // separator, wherever the key begins.
  struct Token { const char* token; const char* key; const char* value; };
  const Token single[] = {{"port:", "PORT", ""},   {"key=", "KEY", ""},      {"flag", "FLAG", ""},
                          {"port::", "PORT", ":"}, {"Host:x", "HOST", "x"},  {"==x", "X", ""},
                          {"=x=", "X", ""},        {"::port:1", "PORT", "1"}};
  for (const auto& c : single) {
    settings_store one;
    EXPECT_TRUE(one.parse(c.token, ";", "GLOBAL")) << c.token;
    ASSERT_EQ(one.sections().count("GLOBAL"), 1u) << c.token;
    const auto& global = one.sections().at("GLOBAL");
    ASSERT_EQ(global.size(), 1u) << c.token;
    EXPECT_EQ(global.begin()->first, c.key) << c.token;
    EXPECT_EQ(global.begin()->second, c.value) << c.token;
  }

  settings_store empty;
  EXPECT_FALSE(empty.parse(";;\t\n", ";\t\r\n", "GLOBAL"));
  EXPECT_TRUE(empty.sections().empty());
}

TEST_F(SettingsRegistry, SaveAndLoadRoundTrip) {
  settings_store s;
  s.set("PATH", "/home/u/.local/share/TolmviewV2", "GLOBAL");
  s.set("version", "2.1", "Global");  // "GLOBAL" whatever its case
  s.set("name", "rossi", "user");
  s.set("city", "citt\xE0=5\xB0;\n", "user");
  s.set("color", "255,0,0", "background");
  ASSERT_TRUE(s.save("software", "velmo", "TolmviewV2"));

  // GLOBAL's keys are values of the program key itself; sections sub-keys.
  platform::registry_key tree = read_tree();
  const platform::registry_key* program = tree.find("SOFTWARE\\Velmo\\tolmviewv2");
  ASSERT_NE(program, nullptr);
  EXPECT_NE(program->find_value("path"), nullptr);
  EXPECT_EQ(program->find("GLOBAL"), nullptr);
  ASSERT_NE(program->find("USER"), nullptr);

  settings_store back;
  back.set("name", "old", "USER");  // values read replace those already set
  ASSERT_TRUE(back.load(velmo::registry_root::current_user, "Software", "VELMO", "tolmviewv2"));
  EXPECT_EQ(back.sections(), s.sections());

  settings_store none;
  EXPECT_FALSE(none.load(velmo::registry_root::current_user, "software", "velmo", "Other"));
  EXPECT_TRUE(none.sections().empty());
  settings_store maker;  // an empty third name reads the maker's key
  ASSERT_TRUE(maker.load(velmo::registry_root::current_user, "software", "velmo", ""));
  EXPECT_EQ(maker.get("NAME", "TOLMVIEWV2", ""), "");  // deeper keys are ignored
}

TEST_F(SettingsRegistry, EmptyValuesAreNotLoadedAndMixedCaseKeysMerge) {
  ASSERT_TRUE(platform::registry_store().write([](platform::registry_key& root) {
    platform::registry_key& k = root.make("Software\\Velmo\\TolmviewV2");
    k.set_value("Empty", "");
    k.set_value("Port", "80");
    k.set_value("USER", "");  // an empty value is tried as a sub-key name
    k.make("User").set_value("Name", "bianchi");
    k.make("User").set_value("Blank", "");
    k.make("user\\deeper").set_value("x", "y");
  }));
  settings_store s;
  ASSERT_TRUE(s.load(velmo::registry_root::current_user, "software", "velmo", "TolmviewV2"));
  EXPECT_FALSE(s.has("EMPTY", "GLOBAL"));
  EXPECT_EQ(s.get("PORT", "GLOBAL", ""), "80");
  EXPECT_EQ(s.get("NAME", "USER", ""), "bianchi");
  EXPECT_FALSE(s.has("BLANK", "USER"));
  EXPECT_FALSE(s.has("X", "DEEPER"));
  EXPECT_EQ(s.sections().size(), 2u);

  // Saving keeps the registry's first spelling of every name it rewrites.
  s.set("port", "81", "GLOBAL");
  ASSERT_TRUE(s.save("SOFTWARE", "VELMO", "TOLMVIEWV2"));
  platform::registry_key tree = read_tree();
  ASSERT_EQ(tree.subkeys().size(), 1u);
  EXPECT_EQ(tree.subkeys()[0].name(), "Software");
  const platform::registry_key* program = tree.find("software\\velmo\\tolmviewv2");
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->values()[1].first, "Port");
  EXPECT_EQ(program->values()[1].second, "81");
  EXPECT_NE(program->find("user\\deeper"), nullptr);  // untouched keys stay
}

TEST_F(SettingsRegistry, TwoProcessesSavingDifferentKeysKeepBoth) {
  constexpr int kRounds = 40;
  auto saver = [](const char* key) {
    return [key] {
      for (int i = 0; i < kRounds; ++i) {
        settings_store s;
        s.set(key, std::to_string(i), "GLOBAL");
        s.set(key, std::to_string(i), "shared");
        if (!s.save("software", "velmo", "TolmviewV2")) return 1;
      }
      return 0;
    };
  };
  int64_t a = platform::fork_process(saver("first"));
  int64_t b = platform::fork_process(saver("second"));
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(platform::wait_process(a), 0);
  EXPECT_EQ(platform::wait_process(b), 0);

  settings_store s;
  ASSERT_TRUE(s.load(velmo::registry_root::current_user, "software", "velmo", "TolmviewV2"));
  const std::string last = std::to_string(kRounds - 1);
  for (const char* section : {"GLOBAL", "SHARED"}) {
    EXPECT_EQ(s.get("FIRST", section, ""), last) << section;
    EXPECT_EQ(s.get("SECOND", section, ""), last) << section;
  }
}

}  // namespace
