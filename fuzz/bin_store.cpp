// The value store's getters, with and without marker mode.
// Input: u8 (bit 0: marker mode), a u8-counted list of operation bytes,
// then the store's bytes. The low 4 bits of an operation pick a getter; the
// high 4 bits are its argument (byte count, type code).
#include <cstdint>

#include "core/bin_store.h"
#include "fuzz/fuzz_input.h"

using velmo::bin_store;
using velmo_fuzz::touch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  const int markers = in.u8() & 1;
  const std::string_view ops = in.piece();
  const std::string_view body = in.rest();
  bin_store s(markers);
  s.attach(body.data(), uint32_t(body.size()));
  bin_store copied(0);
  for (char c : ops) {
    const uint8_t op = uint8_t(c);
    const uint8_t arg = op >> 4;
    switch (op & 15) {
      case 0: s.get_present(); break;
      case 1: s.get_byte(); break;
      case 2: s.get_short(); break;
      case 3: s.get_int(); break;
      case 4: s.get_double(); break;
      case 5:
        if (const uint8_t* p = s.get_bytes(arg)) touch(p, arg);
        break;
      case 6:
        if (const char* t = s.get_string()) touch(t, s.text_length() + 1);
        break;
      case 7:
        if (const char* t = s.get_text()) touch(t, s.text_length() + 1);
        break;
      case 8:
        if (const char16_t* w = s.get_wstring()) touch(w, 2 * (s.wstring_length() + 1));
        break;
      case 9: {
        const uint8_t* p = nullptr;
        uint32_t n = 0;
        s.get_blob(&p, &n);
        if (p) touch(p, n);
        break;
      }
      case 10: touch(s.get_date()); break;
      case 11: s.skip_value(arg, 0); break;
      case 12: s.skip_value(arg, 0xFF); break;
      case 13: touch(s.get_rmi_string()); break;
      case 14: s.copy_rmi_bytes(copied); break;
      case 15: s.put_byte(op); break;  // the bytes move into an owned buffer
    }
  }
  touch(copied.data(), copied.size());
  return 0;
}
