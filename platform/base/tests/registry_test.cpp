#include "platform/base/registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/base/fs.h"
#include "platform/base/process.h"
#include "platform/base/temp_dir.h"

namespace {

using platform::registry_key;
using platform::registry_store;

TEST(RegistryKey, NamesIgnoreAsciiCaseAndKeepTheFirstSpelling) {
  registry_key root;
  root.make("Software\\Velmo\\TolmviewV2").set_value("Path", "a");
  root.make("SOFTWARE/velmo/TOLMVIEWV2").set_value("PATH", "b");
  root.make("software\\velmo\\tolmviewv2\\").set_value("\xE0", "c");
  root.make("software\\velmo\\tolmviewv2").set_value("\xC0", "d");  // not folded
  ASSERT_EQ(root.subkeys().size(), 1u);
  const registry_key* k = root.find("software\\VELMO\\TolmViewV2");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(root.subkeys()[0].name(), "Software");
  ASSERT_EQ(k->values().size(), 3u);
  EXPECT_EQ(k->values()[0].first, "Path");
  EXPECT_EQ(k->values()[0].second, "b");
  EXPECT_EQ(*k->find_value("pAtH"), "b");
  EXPECT_EQ(root.find("software\\other"), nullptr);
  EXPECT_EQ(root.find(""), &root);
  registry_key* mk = root.find("software\\velmo\\tolmviewv2");
  EXPECT_TRUE(mk->remove_value("path"));
  EXPECT_FALSE(mk->remove_value("path"));
  EXPECT_TRUE(root.find("software")->remove_subkey("VELMO"));
  EXPECT_EQ(root.find("software\\velmo"), nullptr);
}

TEST(RegistryFile, SerializeRoundTripsAnyBytes) {
  registry_key root;
  std::string all;
  for (int b = 1; b < 256; ++b) all += char(b);
  root.set_value("at root", "r");
  registry_key& k = root.make("a]b\\c=d%");
  k.set_value("n=a%m\xE9\n", all);
  k.set_value("", "empty name");
  k.set_value("empty", "");
  root.make("a]b\\second");
  const std::string text = registry_store::serialize(root);
  for (char c : text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
  registry_key back;
  ASSERT_TRUE(registry_store::parse(text, back));
  EXPECT_EQ(registry_store::serialize(back), text);
  const registry_key* bk = back.find("A]B\\C=D%");
  ASSERT_NE(bk, nullptr);
  EXPECT_EQ(*bk->find_value("N=A%M\xE9\n"), all);
  EXPECT_EQ(*bk->find_value(""), "empty name");
  EXPECT_EQ(*back.find_value("at root"), "r");
  EXPECT_NE(back.find("a]b\\second"), nullptr);

  // A value line must never read back as a key line, whatever its name.
  registry_key tricky;
  tricky.make("k").set_value("[x", "y]");
  tricky.make("k").set_value("after", "1");
  registry_key tricky_back;
  ASSERT_TRUE(registry_store::parse(registry_store::serialize(tricky), tricky_back));
  ASSERT_NE(tricky_back.find("k"), nullptr);
  ASSERT_NE(tricky_back.find("k")->find_value("[x"), nullptr);
  EXPECT_EQ(*tricky_back.find("k")->find_value("[x"), "y]");
  EXPECT_EQ(tricky_back.find("k")->values().size(), 2u);
  EXPECT_TRUE(tricky_back.find("k")->subkeys().empty());

  registry_key ignored;
  EXPECT_FALSE(registry_store::parse("not a registry\n[a]\nx=1\n", ignored));
  ASSERT_TRUE(registry_store::parse("velmo-registry 1\r\n[k]\r\nbad%zz=1\nno equals\nx=%4\nv=ok\n",
                                    ignored));
  EXPECT_EQ(ignored.find("k")->values().size(), 1u);  // only the well-formed line
}

TEST(RegistryFile, WritesChangeOnlyWhatTheyWrite) {
  platform::temp_dir dir;
  registry_store store(dir.file("cfg/velmo/registry"));
  registry_key root;
  ASSERT_TRUE(store.read(root));  // a missing file is an empty tree
  EXPECT_TRUE(root.subkeys().empty());

  ASSERT_TRUE(store.write([](registry_key& r) { r.make("software\\velmo\\A").set_value("x", "1"); }));
  ASSERT_TRUE(store.write([](registry_key& r) { r.make("Software\\Velmo\\B").set_value("y", "2"); }));
  ASSERT_TRUE(store.read(root));
  EXPECT_EQ(*root.find("software\\velmo\\a")->find_value("X"), "1");
  EXPECT_EQ(*root.find("software\\velmo\\b")->find_value("Y"), "2");
  struct stat st;
  ASSERT_EQ(::stat(store.file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A file that is not ours is never overwritten.
  registry_store foreign(dir.file("foreign"));
  std::ofstream(foreign.file()) << "something else\n";
  EXPECT_FALSE(foreign.write([](registry_key& r) { r.set_value("a", "b"); }));
  std::string text;
  ASSERT_TRUE(platform::read_file(foreign.file(), text));
  EXPECT_EQ(text, "something else\n");
}

TEST(RegistryFile, ConcurrentWritersFromSeveralProcessesLoseNothing) {
  platform::temp_dir dir;
  registry_store store(dir.file("registry"));
  constexpr int kProcs = 4, kRounds = 25;
  std::vector<int64_t> pids;
  for (int p = 0; p < kProcs; ++p) {
    pids.push_back(platform::fork_process([&store, p] {
      for (int i = 0; i < kRounds; ++i) {
        bool ok = store.write([&](registry_key& r) {
          r.make("software\\velmo\\shared").set_value("p" + std::to_string(p) + "_" + std::to_string(i), "v");
        });
        if (!ok) return 1;
      }
      return 0;
    }));
    ASSERT_GT(pids.back(), 0);
  }
  for (int64_t pid : pids) EXPECT_EQ(platform::wait_process(pid), 0);
  registry_key root;
  ASSERT_TRUE(store.read(root));
  EXPECT_EQ(root.find("software\\velmo\\shared")->values().size(), size_t(kProcs * kRounds));
}

}  // namespace
