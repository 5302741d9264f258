#include "core/hashes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

const uint8_t* bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

TEST(Crc32, IsTheUncomplementedRegister) {
  velmo::ComputeCrc32 crc;
  uint32_t out = 0;
  EXPECT_EQ(crc.compute(bytes("abc"), 3, out), 0);
  EXPECT_EQ(out, ~0x352441C2u);  // the common CRC-32 of "abc", complemented
  EXPECT_EQ(crc.compute(bytes(""), 0, out), 0);
  EXPECT_EQ(out, 0xFFFFFFFFu);
  EXPECT_EQ(crc.compute(bytes("123456789"), 9, out), 0);
  EXPECT_EQ(out, ~0xCBF43926u);  // the standard check value
}

TEST(Crc32, MatchesZlibOnRandomBuffersOnceComplemented) {
  std::mt19937 rng(7);
  velmo::ComputeCrc32 crc;
  crc.build_table();
  for (size_t len : {1u, 63u, 4096u, 100001u}) {
    std::vector<uint8_t> buf(len);
    for (auto& b : buf) b = uint8_t(rng());
    uint32_t out;
    crc.compute(buf.data(), buf.size(), out);
    EXPECT_EQ(~out, uint32_t(::crc32(0, buf.data(), uInt(buf.size())))) << len;
  }
}

TEST(ElfHash, SignedBytes) {
  struct Case { std::string text; uint32_t want; };
  const Case cases[] = {
      {"abc", 0x6783u},
      // -23 as u32 is 0xFFFFFFE9; the top bits fold back (^0xF0) and clear.
      {"\xE9", (0xFFFFFFE9u ^ 0xF0u) & 0x0FFFFFFFu},
      {"", 0u},
      // Long enough that the top nibble is folded on ASCII input too.
      {"abcdefghij", 0x0ABAA66Au},
  };
  for (const auto& c : cases) EXPECT_EQ(velmo::elf_hash_string(c.text), c.want) << c.text;
  EXPECT_EQ(velmo::elf_hash(bytes("abc"), -1), 0u);
  EXPECT_EQ(velmo::elf_hash(bytes("abc"), 0), 0u);
  EXPECT_NE(velmo::elf_hash_string("\xE9"), 0xE9u);  // differs from the unsigned form
}

TEST(Md5, Rfc1321TestSuite) {
  struct Case { const char* text; const char* digest; };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    char out[33];
    velmo::md5_hex(c.text, out);
    EXPECT_STREQ(out, c.digest) << c.text;
    EXPECT_EQ(velmo::md5_hex(std::string_view(c.text)), c.digest);
  }
}

TEST(Md5, PiecewiseUpdatesEqualOneUpdate) {
  std::string text(1000, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = char(i * 7);
  const std::string whole = velmo::md5_hex(text);
  for (size_t step : {1u, 55u, 64u, 65u}) {
    velmo::md5_context ctx;
    velmo::md5_init(ctx);
    for (size_t at = 0; at < text.size(); at += step)
      velmo::md5_update(ctx, bytes(text.data()) + at, std::min(step, text.size() - at));
    uint8_t d[16];
    velmo::md5_final(ctx, d);
    char hex[33];
    for (int i = 0; i < 16; ++i) snprintf(hex + 2 * i, 3, "%02x", d[i]);
    EXPECT_EQ(std::string(hex), whole) << step;
  }
}

}  // namespace
