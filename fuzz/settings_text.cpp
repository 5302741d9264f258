// Settings texts. Input: u8-counted delimiters (empty: ";"), then the text;
// every key it set is read back in each form.
#include <cstdint>
#include <string>

#include "core/settings_store.h"
#include "fuzz/fuzz_input.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  std::string_view delimiters = in.piece();
  if (delimiters.empty()) delimiters = ";";
  settings_store s;
  s.parse(in.rest(), delimiters, "OPZIONI");
  for (const auto& [section, keys] : s.sections())
    for (const auto& [key, value] : keys) {
      velmo_fuzz::touch(s.get_upper(key, section, ""));
      s.get_int(key, section);
      velmo_fuzz::touch(s.get_wstring(key, u"", section));
    }
  return 0;
}
