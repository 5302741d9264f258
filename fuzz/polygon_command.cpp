// The polygon command text parsed, as the map control parses it before it
// runs anything. Input: the command text; every parameter of every step is
// then read as a number, a whole number and a name.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "mapctl/polygon_command.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  volatile double sum = 0;
  for (const polygon_step& step : parse_polygon_command(text)) {
    for (size_t i = 0; i <= step.parameters.size(); ++i) {
      sum = sum + step.number(i) + step.whole(i, 1);
      velmo_fuzz::touch(step.text(i));
    }
  }
  return 0;
}
