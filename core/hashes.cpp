#include "core/hashes.h"

#include <algorithm>
#include <cstring>

#include "core/coding.h"

namespace velmo {

void ComputeCrc32::build_table() {
  table_ = std::make_unique<uint32_t[]>(256);
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table_[i] = c;
  }
}

crc_result ComputeCrc32::compute(const uint8_t* data, size_t length, uint32_t& out) {
  // The original demanded a built table; building it here removes a crash
  // without changing any result.
  if (!table_) build_table();
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ table_[(crc ^ data[i]) & 0xFF];
  out = crc;
  return crc_ok;
}

uint32_t elf_hash(const uint8_t* data, int32_t length) {
  uint32_t h = 0;
  for (int32_t i = 0; i < length; ++i) {
    h = (h << 4) + uint32_t(int32_t(static_cast<signed char>(data[i])));
    uint32_t g = h & 0xF0000000u;
    if (g) h ^= g >> 24;
    h &= ~g;
  }
  return h;
}

uint32_t elf_hash_string(std::string_view text) {
  return elf_hash(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
}

namespace {

constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};
constexpr int kS[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void md5_block(uint32_t state[4], const uint8_t block[64]) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = decode_fixed32(block + i * 4);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    uint32_t t = d;
    d = c;
    c = b;
    b = b + rotl(a + f + kT[i] + m[g], kS[i]);
    a = t;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void md5_init(md5_context& ctx) {
  ctx.state[0] = 0x67452301;
  ctx.state[1] = 0xefcdab89;
  ctx.state[2] = 0x98badcfe;
  ctx.state[3] = 0x10325476;
  ctx.bit_count = 0;
}

void md5_update(md5_context& ctx, const uint8_t* data, size_t length) {
  size_t have = size_t((ctx.bit_count / 8) % 64);
  ctx.bit_count += uint64_t(length) * 8;
  if (have) {
    size_t take = std::min(length, 64 - have);
    std::memcpy(ctx.buffer + have, data, take);
    data += take;
    length -= take;
    if (have + take < 64) return;
    md5_block(ctx.state, ctx.buffer);
  }
  for (; length >= 64; data += 64, length -= 64) {
    std::memcpy(ctx.buffer, data, 64);  // unaligned input is copied first
    md5_block(ctx.state, ctx.buffer);
  }
  if (length) std::memcpy(ctx.buffer, data, length);
}

void md5_final(md5_context& ctx, uint8_t digest[16]) {
  uint64_t bits = ctx.bit_count;
  uint8_t pad[72] = {0x80};
  size_t have = size_t((bits / 8) % 64);
  size_t pad_len = have < 56 ? 56 - have : 120 - have;
  md5_update(ctx, pad, pad_len);
  uint8_t len[8];
  for (int i = 0; i < 8; ++i) len[i] = uint8_t(bits >> (8 * i));
  md5_update(ctx, len, 8);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) digest[i * 4 + k] = uint8_t(ctx.state[i] >> (8 * k));
}

void md5_hex(const char* text, char out[33]) {
  std::string h = md5_hex(std::string_view(text ? text : ""));
  std::memcpy(out, h.c_str(), 33);
}

std::string md5_hex(std::string_view bytes) {
  md5_context ctx;
  md5_init(ctx);
  md5_update(ctx, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  uint8_t d[16];
  md5_final(ctx, d);
  static const char hex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int i = 0; i < 16; ++i) {
    out[2 * i] = hex[d[i] >> 4];
    out[2 * i + 1] = hex[d[i] & 15];
  }
  return out;
}

}  // namespace velmo
