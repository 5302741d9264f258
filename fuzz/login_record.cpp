// The GIS server's check of a deciphered login record. Input: u8 login
// method (mod 4), u8-counted challenge, then the record; it is checked
// against a user of each kind the user table holds.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "gisserver/login_check.h"

using namespace gisserver;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const user_row method1_user{"rossi", password_md5("secret"), "secret", 5};
  static const user_row digest_user{"bianchi", password_md5("chiave"), "", 1};
  velmo_fuzz::fuzz_input in(data, size);
  const int32_t method = in.u8() % 4;
  const std::string_view challenge = in.piece();
  const auto claim = parse_login_record(in.rest(), method);
  if (!claim) return 0;
  login_matches(*claim, digest_user, method, challenge);
  login_matches(*claim, method1_user, method, challenge);
  return 0;
}
