// Tag readers of the repository files. Input: a u8 (bit 0: block reader),
// the u8-counted opening and closing tags, then the text. Each line of the
// text is offered to the reader as the catalogue readers do, going on from
// where it stopped.
#include <cstdint>
#include <sstream>
#include <string>

#include "console/repository/tag_readers.h"
#include "fuzz/fuzz_input.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input input(data, size);
  const bool block = (input.u8() & 1) != 0;
  const std::string opening(input.piece());
  const std::string closing(input.piece());
  std::istringstream in{std::string(input.rest())};
  std::string line, text;
  while (std::getline(in, line)) {
    const bool found = block ? read_tag_block(opening, line, in, closing, text)
                             : read_tag_value(opening, line, in, closing, text);
    if (found) velmo_fuzz::touch(text);
    velmo_fuzz::touch(line);
    equals_nocase(line, opening);
  }
  return 0;
}
