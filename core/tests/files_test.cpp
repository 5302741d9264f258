#include "core/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/env.h"
#include "platform/base/temp_dir.h"
#include "testsupport/files.h"

namespace {

using platform::temp_dir;

TEST(Paths, HelpersWithMixedSeparators) {
  struct Case { const char* path; const char* folder; const char* name; const char* ext; const char* noext; };
  const Case cases[] = {
      {"C:\\a\\b.txt", "C:\\a\\", "b.txt", "txt", "C:\\a\\b"},
      {"a/b", "a/", "b", "", "a/b"},
      {"x/y\\z.tif", "x/y\\", "z.tif", "tif", "x/y\\z"},
      {"x\\y/z", "x\\y/", "z", "", "x\\y/z"},
      {"archive.tar.gz", "", "archive.tar.gz", "gz", "archive.tar"},
      {"x.y\\z", "x.y\\", "z", "y\\z", "x"},  // the dot search spans the whole path
      {"/data/dir.d/file", "/data/dir.d/", "file", "d/file", "/data/dir"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(velmo::folder_of(c.path), c.folder) << c.path;
    EXPECT_EQ(velmo::file_name_of(c.path), c.name) << c.path;
    EXPECT_EQ(velmo::extension_of(c.path), c.ext) << c.path;
    EXPECT_EQ(velmo::remove_extension(c.path), c.noext) << c.path;
  }
  struct Trail { const char* in; const char* added; const char* stripped; };
  const Trail trails[] = {
      {"/data", "/data/", "/data"}, {"/data/", "/data/", "/data"},
      {"C:\\data", "C:\\data/", "C:\\data"}, {"C:\\data\\", "C:\\data\\", "C:\\data"},
      {"", "", ""},
  };
  for (const auto& t : trails) {
    EXPECT_EQ(velmo::add_trailing_backslash(t.in), t.added) << t.in;
    EXPECT_EQ(velmo::strip_trailing_backslash(t.in), t.stripped) << t.in;
  }
}

TEST(Folders, MakePathAndFileTests) {
  temp_dir dir;
  const std::string deep = dir.path() + "/one/two";
  EXPECT_FALSE(velmo::is_directory(deep));
  EXPECT_TRUE(velmo::make_path(deep));
  EXPECT_TRUE(velmo::is_directory(dir.path() + "/one"));
  EXPECT_TRUE(velmo::is_directory(deep));
  EXPECT_TRUE(velmo::make_path(deep + "/"));  // already there
  EXPECT_TRUE(velmo::make_path(dir.path() + "\\mixed/sep/"));
  EXPECT_FALSE(velmo::make_path(""));
  EXPECT_FALSE(velmo::make_dir(deep));  // exists
  EXPECT_TRUE(velmo::make_path("/"));

  const std::string file = dir.path() + "/one/f.txt";
  EXPECT_FALSE(velmo::file_exists(file));
  std::ofstream(file) << "x";
  EXPECT_TRUE(velmo::file_exists(file));
  EXPECT_TRUE(velmo::file_exists_cstr(file.c_str()));
  EXPECT_FALSE(velmo::file_exists_cstr(nullptr));
  EXPECT_TRUE(velmo::file_exists_w(std::u16string(file.begin(), file.end())));
  EXPECT_FALSE(velmo::file_exists(dir.path() + "/one"));  // a folder is not a file
  EXPECT_FALSE(velmo::make_path(file + "/below"));        // a file is in the way
  EXPECT_FALSE(velmo::current_folder().empty());
}

TEST(Folders, FileSizeOfFilesFoldersAndMissingPaths) {
  temp_dir dir;
  std::ofstream(dir.file("five")) << "12345";
  std::ofstream(dir.file("empty"));
  struct Case {
    std::string path;
    double size;
  };
  const Case cases[] = {
      {dir.file("five"), 5},
      {dir.file("empty"), 0},
      {dir.file("missing"), 0},
      {dir.path(), 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(velmo::file_size(c.path), c.size) << c.path;
  // Past 4 GiB the size is whole, not its low 32 bits (a sparse file: no
  // disk space is taken).
  const std::string big = dir.file("big");
  std::ofstream(big).close();
  std::error_code ec;
  std::filesystem::resize_file(big, (uint64_t(1) << 32) + 7, ec);
  if (ec) GTEST_SKIP() << "no sparse files here: " << ec.message();
  EXPECT_EQ(velmo::file_size(big), 4294967303.0);
}

TEST(Folders, FindFilesFlatAndRecursive) {
  temp_dir dir;
  const std::string root = dir.path();
  velmo::make_path(root + "/sub/deeper");
  velmo::make_path(root + "/.hidden");
  for (const char* f : {"/a.ecw", "/B.ECW", "/c.jpg", "/.d.ecw", "/sub/e.ecw",
                        "/sub/deeper/f.ecw", "/.hidden/g.ecw"})
    std::ofstream(root + f) << "x";

  std::vector<std::string> folders, names;
  EXPECT_EQ(velmo::find_files(&folders, names, root, "*.ecw", false), 2);
  ASSERT_EQ(folders.size(), names.size());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"B.ECW", "a.ecw"}));
  EXPECT_EQ(folders[0], root + "/");

  folders.clear();
  names.clear();
  EXPECT_EQ(velmo::find_files(&folders, names, root + "/", "*.ecw", true), 4);
  ASSERT_EQ(folders.size(), 4u);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(velmo::file_exists(folders[i] + names[i]));

  std::vector<std::string> full;
  EXPECT_EQ(velmo::find_files(nullptr, full, root, "*.*", true), 5);
  for (const auto& p : full) EXPECT_TRUE(velmo::file_exists(p)) << p;
  EXPECT_EQ(velmo::find_files(nullptr, full, root + "/missing", "*", true), 0);

  std::vector<std::string> subs = velmo::list_subfolders(root);
  EXPECT_EQ(subs, (std::vector<std::string>{"sub/"}));
}

TEST(Folders, CopyFileKeepsOrReplacesTheDestinationWhole) {
  temp_dir dir;
  const std::string src = dir.path() + "/src.slt", old = dir.path() + "/old.slt";
  std::string bytes;  // a few kilobytes, NULs among them
  for (int i = 0; i < 3000; ++i) bytes += char(i % 251);
  ASSERT_TRUE(velmo::testing::spit(src, bytes));
  velmo::make_dir(dir.path() + "/folder");
  struct Case {
    const char* what;
    std::string from, to;
    bool overwrite;
    bool ok;
    std::string after;  // the destination's bytes afterwards; "-": none
  } cases[] = {
      {"to a new file", src, dir.path() + "/new.slt", false, true, bytes},
      {"onto a file, kept", src, old, false, false, "previous"},
      {"onto a file, replaced", src, old, true, true, bytes},
      {"onto itself", src, src, true, true, bytes},
      {"onto itself, kept", src, src, false, false, bytes},
      {"from a missing file", dir.path() + "/none.slt", old, true, false, "previous"},
      {"from a folder", dir.path() + "/folder", dir.path() + "/f.slt", true, false, "-"},
      {"into a missing folder", src, dir.path() + "/no/where.slt", true, false, "-"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(velmo::testing::spit(old, "previous"));
    EXPECT_EQ(velmo::copy_file(c.from, c.to, c.overwrite), c.ok) << c.what;
    if (c.after == "-") {
      EXPECT_FALSE(velmo::file_exists(c.to)) << c.what;
    } else {
      EXPECT_EQ(velmo::testing::slurp(c.to), c.after) << c.what;
    }
    EXPECT_EQ(velmo::testing::slurp(src), bytes) << c.what;
  }
  // Nothing of a copy is left beside its destination.
  std::vector<std::string> names;
  velmo::find_files(nullptr, names, dir.path(), "*", false);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{dir.path() + "/new.slt", dir.path() + "/old.slt",
                                             dir.path() + "/src.slt"}));
}

TEST(Environment, AddToList) {
  const char* var = "VELMO_TEST_LIST";
  platform::env_unset(var);
  EXPECT_EQ(velmo::env_get(var), "");
  EXPECT_FALSE(velmo::env_set(var, ""));  // an empty value sets nothing
  EXPECT_EQ(velmo::env_get(var), "");

  struct Step { const char* value; bool want; const char* after; };
  const Step steps[] = {
      {"/opt/a", true, "/opt/a"},            // unset: set to the value alone
      {"/opt/b", true, "/opt/b:/opt/a"},     // new entries go first
      {"/opt/a", true, "/opt/b:/opt/a"},     // already a part: unchanged
      {"/opt", true, "/opt:/opt/b:/opt/a"},  // a prefix of a part is not the part
  };
  for (const auto& s : steps) {
    EXPECT_EQ(velmo::env_add_to_list(var, s.value, ":"), s.want) << s.value;
    EXPECT_EQ(velmo::env_get(var), s.after) << s.value;
  }
  platform::env_set(var, "");
  EXPECT_FALSE(velmo::env_add_to_list(var, "/opt/a", ":"));  // set but empty
  EXPECT_EQ(velmo::env_get(var), "");
  platform::env_unset(var);
}

}  // namespace
