// The map control's small text parsers. Input: the text, given to each of
// the entry splitters, the caption reader, the colour and rectangle option
// parsers and the field list splitter.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "mapctl/captions.h"
#include "mapctl/control_options.h"
#include "mapctl/entry_text.h"
#include "mapctl/store_filler.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const text_entry& e : parse_entry_text(text)) {
    velmo_fuzz::touch(e.key);
    velmo_fuzz::touch(e.value);
  }
  for (const text_entry& e : parse_keyed_text(text)) {
    velmo_fuzz::touch(e.key);
    velmo_fuzz::touch(e.value);
  }
  std::string caption;
  caption_from_text(caption, text);
  velmo_fuzz::touch(caption);
  platform::gfx::Color color;
  parse_color_option(text, color);
  velmo::extent rect;
  parse_rect_option(text, rect);
  for (std::string_view word : split_field_list(text))
    velmo_fuzz::touch(classify_filler_word(word).operand);
  return 0;
}
