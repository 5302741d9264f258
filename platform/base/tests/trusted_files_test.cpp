#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/temp_dir.h"
#include "platform/base/trusted_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

void make_file(const std::string& path, fs::perms mode) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
  fs::permissions(path, mode);
}

constexpr fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kShared = kPrivate | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kDir = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;

TEST(TrustedFiles, OnlyFilesNobodyElseCouldHavePutThere) {
  temp_dir t;
  const std::string root = t.file("plugins");
  fs::create_directories(root);
  fs::permissions(root, kDir);
  make_file(root + "/b.so", kShared);
  make_file(root + "/B.so", kPrivate);
  make_file(root + "/group_writable.so", kShared | fs::perms::group_write);
  make_file(root + "/others_writable.so", kShared | fs::perms::others_write);
  make_file(root + "/.hidden.so", kShared);
  make_file(root + "/notes.txt", kShared);
  make_file(root + "/sub/a.so", kShared);
  make_file(root + "/sub/deeper/c.so", kShared);
  make_file(root + "/.hidden_dir/d.so", kShared);
  make_file(root + "/open_dir/e.so", kShared);
  fs::permissions(root + "/open_dir", kDir | fs::perms::group_write);
  fs::create_directories(root + "/folder.so");
  make_file(t.file("outside.so"), kShared);
  fs::create_symlink(t.file("outside.so"), root + "/link.so");
  fs::create_directory_symlink(root + "/sub", root + "/linked_dir");

  const std::vector<std::string> want{root + "/B.so", root + "/b.so", root + "/sub/a.so",
                                      root + "/sub/deeper/c.so"};
  EXPECT_EQ(find_trusted_files(root, ".so"), want);
  EXPECT_EQ(find_trusted_files(root + "/", ".so"), want) << "a final slash changes nothing";

  fs::permissions(root, kDir | fs::perms::others_write);
  EXPECT_TRUE(find_trusted_files(root, ".so").empty()) << "the root itself must be trusted";
  EXPECT_TRUE(find_trusted_files(t.file("missing"), ".so").empty());
  EXPECT_TRUE(find_trusted_files(t.file("outside.so"), ".so").empty()) << "not a folder";
}

TEST(TrustedFiles, PathTrustedTellsFoldersFromFiles) {
  temp_dir t;
  make_file(t.file("f"), kShared);
  fs::create_directories(t.file("d"));
  fs::permissions(t.file("d"), kDir);
  EXPECT_TRUE(path_trusted(t.file("f"), false));
  EXPECT_FALSE(path_trusted(t.file("f"), true));
  EXPECT_TRUE(path_trusted(t.file("d"), true));
  EXPECT_FALSE(path_trusted(t.file("d"), false));
  EXPECT_FALSE(path_trusted("", false));
}

}  // namespace
}  // namespace platform
