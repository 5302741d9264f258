// Style texts. Input: the text, parsed into a default style; its canonical
// text must parse back to the same canonical text where it can, and always
// reads without an unreadable entry. The unreadable entries of the input
// are listed too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "mapctl/layer_style.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  layer_style s;
  s.parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = s.to_text();
  layer_style back;
  back.parse(text);
  // Label texts holding an entry separator or "=" cannot come back whole,
  // nor an empty font (the canonical text leaves it out, so it reads back
  // as the default).
  constexpr const char* kBreaking = ";\t\r\n=";
  const bool lossy = s.label_field.find_first_of(kBreaking) != std::string::npos ||
                     s.label_prefix.find_first_of(kBreaking) != std::string::npos ||
                     s.label_font.find_first_of(kBreaking) != std::string::npos ||
                     s.label_font.empty();
  if (!lossy && back.to_text() != text) std::abort();
  if (!unreadable_style_entries(text).empty()) std::abort();
  for (const auto& [key, value] :
       unreadable_style_entries(std::string_view(reinterpret_cast<const char*>(data), size)))
    velmo_fuzz::touch(key + value);
  velmo_fuzz::touch(color_to_text(color_from_text(text)));
  return 0;
}
