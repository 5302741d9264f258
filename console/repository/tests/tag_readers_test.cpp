// The tag readers of the repository files, a table of lines each.
#include "console/repository/tag_readers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace velmo {
namespace {

enum class reader { value, block };

struct Case {
  const char* what;
  reader kind;
  const char* opening;
  const char* closing;
  std::string input;  // the caller's current line, then the rest of the stream
  bool ok;
  std::string text;        // the value or block
  std::string line_after;  // what the reader left in the line
  std::string next;        // the caller's next line ("" at the end)
};

const Case kCases[] = {
    {"value on its line", reader::value, "<name>", "</name>", "<name>Demo</name>\nnext", true,
     "Demo", "Demo</name>", "next"},
    {"value over two lines, joined with nothing", reader::value, "<name>", "</name>",
     "<name>Val\ndoliva</name>\nnext", true, "Valdoliva", "doliva</name>", "next"},
    {"closing tag twice: up to the first", reader::value, "<name>", "</name>",
     "<name>a</name>b</name>\nnext", true, "a", "a</name>b</name>", "next"},
    {"empty value", reader::value, "<name>", "</name>", "<name></name>\nnext", true, "", "</name>",
     "next"},
    {"blanks and tabs around", reader::value, "<ip>", "</ip>", " \t<ip> 1.2.3.4 </ip>\t \nnext",
     true, " 1.2.3.4 ", " 1.2.3.4 </ip>", "next"},
    {"opening tag after other text", reader::value, "<ip>", "</ip>", "  x <ip>1</ip>\nnext", false,
     "unchanged", "x <ip>1</ip>", "next"},
    {"text after the closing tag takes the next lines", reader::value, "<ip>", "</ip>",
     "<ip>1.2</ip> tail\nmore\n<ip>z</ip>\nnext", true, "1.2more<ip>z", "<ip>z</ip>", "next"},
    {"unclosed value reads to the end", reader::value, "<name>", "</name>", "<name>a\n b \nc", true,
     "abc", "c", ""},
    {"block of lines", reader::block, "<group>", "</group>", "<group>\nl1\n  l2  \n</group>\nnext",
     true, "l1\nl2\n", "</group>", "next"},
    {"blank block lines", reader::block, "<group>", "</group>", "<group>\n\n  \n\t\n</group>\nnext",
     true, "", "</group>", "next"},
    {"block on one line", reader::block, "<req>", "</req>", "<req>a=1</req>\nnext", true, "a=1",
     "a=1</req>", "next"},
    {"block closing after text", reader::block, "<step>", "</step>", "<step>x\ny</step>\nnext",
     true, "x\ny", "y</step>", "next"},
    {"unclosed block reads to the end", reader::block, "<command>", "</command>",
     "<command>\na\n\nb", true, "a\nb\n", "b", ""},
    {"block tag after other text", reader::block, "<group>", "</group>", "- <group>\nnext", false,
     "unchanged", "- <group>", "next"},
};

TEST(TagReaders, ValuesAndBlocks) {
  for (const Case& c : kCases) {
    std::istringstream in(c.input);
    std::string line;
    std::getline(in, line);
    std::string text = "unchanged";
    const bool ok = c.kind == reader::value ? read_tag_value(c.opening, line, in, c.closing, text)
                                            : read_tag_block(c.opening, line, in, c.closing, text);
    EXPECT_EQ(ok, c.ok) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(line, c.line_after) << c.what;
    std::string next;
    std::getline(in, next);
    EXPECT_EQ(next, c.next) << c.what;
  }
}

TEST(TagReaders, EqualsNocase) {
  struct Pair {
    const char *a, *b;
    bool equal;
  } pairs[] = {
      {"TMPDIR", "tmpdir", true},
      {"TmpDir", "TMPDIR", true},
      {"session_PATH", "SESSION_path", true},
      {"", "", true},
      {"tmpdir ", "TMPDIR", false},
      {"user", "users", false},
      {"\xC8", "\xE8", false},  // only ASCII letters change case
  };
  for (const Pair& p : pairs) EXPECT_EQ(equals_nocase(p.a, p.b), p.equal) << p.a << " " << p.b;
}

}  // namespace
}  // namespace velmo
