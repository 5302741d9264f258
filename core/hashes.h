// CRC-32, the ELF name hash and MD5.
//
// The CRC and the ELF hash each differ from the textbook form in one detail
// that stored and exchanged data depend on:
//  - ComputeCrc32: reflected polynomial 0xEDB88320, start 0xFFFFFFFF and
//    NO final complement (the archive store keeps these values);
//  - elf_hash: every byte is taken as a signed char, so bytes from 0x80 up
//    add a negative value.
// MD5 is RFC 1321; md5_hex writes 32 lower-case hex digits.
//
// A ComputeCrc32 object belongs to one user at a time; the functions keep no
// state and are safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmo {

// Results of ComputeCrc32::compute.
enum crc_result : int { crc_ok = 0 };

class ComputeCrc32 {
 public:
  ComputeCrc32() = default;
  virtual ~ComputeCrc32() = default;

  // (Re)builds the 256-entry table.
  void build_table();
  bool has_table() const { return table_ != nullptr; }
  // Stores the CRC of the bytes into out; always crc_ok. Builds the table
  // first when it was not built.
  crc_result compute(const uint8_t* data, size_t length, uint32_t& out);

 private:
  std::unique_ptr<uint32_t[]> table_;
};

// 0 for a length of 0 or less.
uint32_t elf_hash(const uint8_t* data, int32_t length);
uint32_t elf_hash_string(std::string_view text);

struct md5_context {
  uint32_t state[4];
  uint64_t bit_count;
  uint8_t buffer[64];
};

void md5_init(md5_context& ctx);
void md5_update(md5_context& ctx, const uint8_t* data, size_t length);
void md5_final(md5_context& ctx, uint8_t digest[16]);

// The MD5 of the text's bytes (up to its NUL) as 32 lower-case hex digits
// and a NUL into out (at least 33 bytes).
void md5_hex(const char* text, char out[33]);
std::string md5_hex(std::string_view bytes);

}  // namespace velmo
