#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/bin_store.h"
#include "core/tests/store_test_util.h"
#include "platform/base/temp_dir.h"
#include "testsupport/files.h"

namespace {

using velmo::bin_store;
using velmo_test::Bytes;
using velmo_test::hex;
using velmo_test::to_hex;

TEST(RmiStreamGolden, EveryWriter) {
  const struct {
    const char* name;
    std::function<void(bin_store&)> write;
    const char* want;
  } cases[] = {
      {"int 1", [](bin_store& s) { s.put_rmi_int(1); }, "03 00 00 00 01"},
      {"int -2", [](bin_store& s) { s.put_rmi_int(-2); }, "03 FF FF FF FE"},
      {"text ab", [](bin_store& s) { s.put_rmi_string("ab"); }, "00 00 00 00 02 61 62"},
      {"empty text", [](bin_store& s) { s.put_rmi_string(""); }, "00 00 00 00 00"},
      {"float 1.5", [](bin_store& s) { s.put_rmi_float(1.5f); }, "04 3F C0 00 00"},
      {"long 0", [](bin_store& s) { s.put_rmi_long(0); }, "05 00 00 00 00 00 00 00 00"},
      {"long", [](bin_store& s) { s.put_rmi_long(0x0102030405060708LL); },
       "05 01 02 03 04 05 06 07 08"},
      {"long -1", [](bin_store& s) { s.put_rmi_long(-1); }, "05 FF FF FF FF FF FF FF FF"},
      {"double 1.0", [](bin_store& s) { s.put_rmi_double(1.0); }, "06 3F F0 00 00 00 00 00 00"},
      {"bytes", [](bin_store& s) { s.put_rmi_bytes("\xFF\x01", 2); }, "33 00 00 00 02 FF 01"},
      {"no bytes", [](bin_store& s) { s.put_rmi_bytes(nullptr, 0); }, "33 00 00 00 00"},
      {"call", [](bin_store& s) { s.put_rmi_call("S", "M", 2); },
       "00 00 00 00 01 53 00 00 00 00 01 4D 03 00 00 00 02"},
  };
  for (const auto& c : cases) {
    // The proxy stream never carries presence markers, whatever the mode.
    for (int markers : {0, 1}) {
      bin_store s(markers);
      c.write(s);
      EXPECT_EQ(to_hex(s), to_hex(hex(c.want))) << c.name;
    }
  }
}

TEST(RmiStreamGolden, MosaicRequestBody) {
  bin_store s(0);
  s.put_rmi_call("tolEcwDwgRmi", "getEcwMosaicAsJPegByteArray", 7);
  s.put_rmi_string("a.ecw|b.ecw");
  s.put_rmi_int(512);
  for (double d : {1.0, 2.0, 3.0, 4.0}) s.put_rmi_double(d);
  s.put_rmi_float(0.5f);
  s.rewind();
  EXPECT_EQ(s.get_byte(), 0);
  EXPECT_EQ(s.get_rmi_string(), "tolEcwDwgRmi");
  EXPECT_EQ(s.get_byte(), 0);
  EXPECT_EQ(s.get_rmi_string(), "getEcwMosaicAsJPegByteArray");
  EXPECT_EQ(s.get_byte(), 3);
  EXPECT_EQ(to_hex(s.get_bytes(4), 4), "00 00 00 07");
  EXPECT_EQ(s.get_byte(), 0);
  EXPECT_EQ(s.get_rmi_string(), "a.ecw|b.ecw");
  EXPECT_EQ(s.size(), 116u);
}

// A reply: its type byte, then the value by its type.
TEST(RmiStreamReplies, EveryReplyType) {
  const struct {
    const char* bytes;
    uint8_t type;
    std::string value;  // error / byte array: the text or bytes; boolean: its byte
  } cases[] = {
      {"F6 00 00 00 04 62 6F 6F 6D", 246, "boom"},
      {"F6 00 00 00 00", 246, ""},
      {"33 00 00 00 03 41 00 42", 51, std::string("A\0B", 3)},
      {"07 01", 7, "\x01"},
      {"07 00", 7, std::string("\0", 1)},
      {"64", 100, ""},
  };
  for (const auto& c : cases) {
    Bytes b = hex(c.bytes);
    bin_store s(0);
    s.attach(b.data(), uint32_t(b.size()));
    uint8_t type = s.get_byte();
    ASSERT_EQ(type, c.type) << c.bytes;
    std::string got;
    if (type == 246) {
      got = s.get_rmi_string();
    } else if (type == 51) {
      bin_store dest(0);
      EXPECT_EQ(s.copy_rmi_bytes(dest), c.value.size());
      dest.rewind();
      uint32_t n = uint32_t(dest.get_int());
      got.assign(reinterpret_cast<const char*>(dest.get_bytes(n)), n);
    } else if (type == 7) {
      got = std::string(1, char(s.get_byte()));
    }
    EXPECT_EQ(got, c.value) << c.bytes;
    EXPECT_EQ(s.remaining(), 0u) << c.bytes;
  }
}

TEST(RmiStreamReplies, TextsAreCutAtTheFirstNul) {
  Bytes b = hex("00 00 00 03 41 00 42");
  bin_store s(0);
  s.attach(b.data(), uint32_t(b.size()));
  EXPECT_EQ(s.get_rmi_string(), "A");
  EXPECT_EQ(s.remaining(), 0u);
}

TEST(RmiStreamReplies, LengthsPastTheBodyReadNothing) {
  const struct {
    const char* bytes;
    const char* copied;  // what copy_rmi_bytes appends to a marked store
  } cases[] = {
      // A prefix that cannot be read counts as a length of 0.
      {"", "01 00 00 00 00 01"},
      {"00 00", "01 00 00 00 00 01"},
      // A body that runs past the end is not read at all.
      {"00 00 00 05 41 42", ""},
      {"FF FF FF FF 41", ""},
  };
  for (const auto& c : cases) {
    Bytes b = hex(c.bytes);
    bin_store s(0);
    s.attach(b.data(), uint32_t(b.size()));
    EXPECT_EQ(s.get_rmi_string(), "") << c.bytes;
    s.rewind();
    bin_store dest(1);
    EXPECT_EQ(s.copy_rmi_bytes(dest), 0u) << c.bytes;
    EXPECT_EQ(to_hex(dest), to_hex(hex(c.copied))) << c.bytes;
  }
}

TEST(RmiStreamReplies, CopyIntoAMarkedStoreUsesItsOwnEncoding) {
  Bytes b = hex("00 00 00 02 AA BB");
  bin_store s(0);
  s.attach(b.data(), uint32_t(b.size()));
  bin_store dest(1);
  EXPECT_EQ(s.copy_rmi_bytes(dest), 2u);
  EXPECT_EQ(to_hex(dest), "01 02 00 00 00 01 AA BB");
}

TEST(RmiStreamReplies, CopyIntoItself) {
  bin_store s(0);
  s.put_rmi_bytes("\x05\x06", 2);
  s.rewind();
  EXPECT_EQ(s.get_byte(), 51);
  EXPECT_EQ(s.copy_rmi_bytes(s), 2u);
  EXPECT_EQ(to_hex(s), "33 00 00 00 02 05 06 02 00 00 00 05 06");
}

TEST(RmiStreamReplies, BytesToFile) {
  platform::temp_dir tmp;
  const std::filesystem::path dir = tmp.path();
  auto read = [](const std::filesystem::path& p) {
    const std::string bytes = velmo::testing::slurp(p);
    return Bytes(bytes.begin(), bytes.end());
  };
  {
    Bytes b = hex("00 00 00 03 FF D8 FF");
    bin_store s(0);
    s.attach(b.data(), uint32_t(b.size()));
    EXPECT_EQ(s.get_rmi_bytes_to_file((dir / "img.jpg").string()), 3u);
    EXPECT_EQ(to_hex(read(dir / "img.jpg")), "FF D8 FF");
  }
  {
    Bytes b = hex("00 00 00 00");
    bin_store s(0);
    s.attach(b.data(), uint32_t(b.size()));
    EXPECT_EQ(s.get_rmi_bytes_to_file((dir / "empty").string()), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir / "empty"));
    EXPECT_EQ(std::filesystem::file_size(dir / "empty"), 0u);
  }
  {
    Bytes b = hex("00 00 01 00 FF D8");
    bin_store s(0);
    s.attach(b.data(), uint32_t(b.size()));
    EXPECT_EQ(s.get_rmi_bytes_to_file((dir / "cut").string()), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "cut"));
  }
}

}  // namespace
