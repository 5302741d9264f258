// Takes a fuzz input apart from the front: numbers (little-endian) and
// pieces, then the rest. A take past the end gives 0 or a shorter (maybe
// empty) piece, so every input means something. Also a sink that makes the
// sanitizers look at every byte a parser hands back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmo_fuzz {

class fuzz_input {
 public:
  fuzz_input(const uint8_t* data, size_t size)
      : p_(reinterpret_cast<const char*>(data)), n_(size) {}

  uint8_t u8() { return n_ > 0 ? take_byte() : 0; }
  uint16_t u16() { return uint16_t(u8() | (u8() << 8)); }
  uint32_t u32() { return uint32_t(u16()) | (uint32_t(u16()) << 16); }
  // Up to k bytes.
  std::string_view take(size_t k) {
    if (k > n_) k = n_;
    std::string_view out(p_, k);
    p_ += k;
    n_ -= k;
    return out;
  }
  // A piece led by its u8 length.
  std::string_view piece() { return take(u8()); }
  // A piece led by its u16 length.
  std::string_view long_piece() { return take(u16()); }
  std::string_view rest() { return take(n_); }
  size_t left() const { return n_; }

 private:
  uint8_t take_byte() {
    --n_;
    return uint8_t(*p_++);
  }
  const char* p_;
  size_t n_;
};

inline volatile uint8_t touch_sink = 0;

// Reads every byte, so that a pointer past its buffer is caught.
inline void touch(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  uint8_t x = 0;
  for (size_t i = 0; i < n; ++i) x = uint8_t(x ^ b[i]);
  touch_sink = x;
}
inline void touch(std::string_view s) { touch(s.data(), s.size()); }
inline void touch(std::u16string_view s) { touch(s.data(), s.size() * 2); }

}  // namespace velmo_fuzz
