#include "mapctl/captions.h"

#include "core/text_utils.h"
#include "mapctl/entry_text.h"

namespace velmo {

caption_result caption_from_text(std::string& caption, std::string_view option_text) {
  if (option_text.empty()) return caption_result::empty_text;
  caption = kDefaultCaption;
  for (const text_entry& e : parse_entry_text(option_text))
    if (compare_nocase(e.key, "caption") == 0) caption = e.value;
  return caption_result::read;
}

}  // namespace velmo
