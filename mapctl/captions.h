// The caption of message boxes, read from a request's option text
// ("Caption:Tolmview V2"): the value of the last entry whose key is
// "caption" (any case), cut at the next "=" or ":" as every entry value
// is (mapctl/entry_text.h); "Tarno V.2" when the text names none. An entry
// that is only the word caption names none.
//
// A plain function on a text; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

inline constexpr std::string_view kDefaultCaption = "Tarno V.2";

enum class caption_result : int32_t {
  empty_text = 0,  // the caption is left as it was
  read = 1,        // the caption was set (possibly to the default)
};

caption_result caption_from_text(std::string& caption, std::string_view option_text);

}  // namespace velmo
