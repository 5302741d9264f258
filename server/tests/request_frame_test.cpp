#include "server/request_frame.h"

#include <gtest/gtest.h>

#include "core/hashes.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using testing::le32_at;


TEST(RequestFrame, HeaderTimeCodeAndSession) {
  frame_spec spec;
  spec.code = 16;
  std::string f = build_frame(spec, 0x01020304, 0xA0B0C0D0);
  ASSERT_EQ(f.size(), 22u);
  EXPECT_EQ(f.substr(0, 3), "tol");
  EXPECT_EQ(le32_at(f, 7), elf_hash(reinterpret_cast<const uint8_t*>(f.data() + 3), 4));
  EXPECT_EQ(le32_at(f, 11), 0xA0B0C0D0u);
  EXPECT_EQ(uint8_t(f[15]), 0);  // length code 0, no length field
  EXPECT_EQ(f.substr(16, 2), std::string("\x10\x00", 2));
  EXPECT_EQ(le32_at(f, 18), 0x01020304u);
}

TEST(RequestFrame, LengthCodeTable) {
  struct row {
    size_t payload;
    uint8_t code;
    size_t field;
  };
  for (const row& r : {row{0, 0, 0}, row{1, 1, 1}, row{255, 1, 1}, row{256, 2, 2},
                       row{65535, 2, 2}, row{65536, 3, 4}}) {
    frame_spec spec;
    spec.code = 5;
    spec.payload.assign(r.payload, 'x');
    std::string f = build_frame(spec, 7, 0);
    EXPECT_EQ(uint8_t(f[15]), r.code) << r.payload;
    EXPECT_EQ(f.size(), 16 + r.field + 6 + r.payload) << r.payload;
    uint32_t length = 0;
    for (size_t i = 0; i < r.field; ++i) length |= uint32_t(uint8_t(f[16 + i])) << (8 * i);
    EXPECT_EQ(length, r.payload);
  }
}

TEST(RequestFrame, OptionalFieldsFollowTheFrameShape) {
  // Execute: kind, application hash, service hash and 100 parameter bytes.
  frame_spec exec;
  exec.code = 3;
  exec.names_connection = true;
  exec.app_hash = 0x11111111;
  exec.names_service = true;
  exec.service_hash = 0x22222222;
  exec.kind = 13;
  exec.payload.assign(100, 'p');
  std::string f = build_frame(exec, 9, 0);
  EXPECT_EQ(uint8_t(f[15]), 1);
  EXPECT_EQ(uint8_t(f[16]), 112);
  EXPECT_EQ(le32_at(f, 23), 13u);
  EXPECT_EQ(le32_at(f, 27), 0x11111111u);
  EXPECT_EQ(le32_at(f, 31), 0x22222222u);
  EXPECT_EQ(f.size(), 17u + 6 + 112);

  // A catalogue frame names the connection with no kind: not extended.
  frame_spec cat;
  cat.code = 22;
  cat.names_connection = true;
  cat.app_hash = 0x33333333;
  cat.payload = std::string("\x05\x00\x00\x00", 4);
  f = build_frame(cat, 9, 0);
  EXPECT_EQ(uint8_t(f[16]), 8);
  EXPECT_EQ(le32_at(f, 23), 0x33333333u);
  // With a kind other than 99 the same frame is extended.
  cat.kind = 1;
  f = build_frame(cat, 9, 0);
  EXPECT_EQ(uint8_t(f[16]), 16);
  EXPECT_EQ(le32_at(f, 23), 1u);
  EXPECT_EQ(le32_at(f, 31), 0u);
}

}  // namespace
}  // namespace velmo
