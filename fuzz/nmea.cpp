// Bytes from a GPS receiver's serial line, as the receiver's reader thread
// takes them. Input: the bytes; every sentence the assembler completes is
// decoded and fed to the GSV cycles, and the whole input is decoded as one
// sentence too.
#include <cstdint>
#include <string_view>

#include "fieldviewer/nmea.h"
#include "fuzz/fuzz_input.h"

using namespace velmo::fieldviewer;

namespace {

void look_at(const nmea_sentence& s) {
  velmo_fuzz::touch(&s.fix, sizeof s.fix);
  velmo_fuzz::touch(&s.course, sizeof s.course);
  velmo_fuzz::touch(&s.dop, sizeof s.dop);
  velmo_fuzz::touch(&s.gsv, sizeof s.gsv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  nmea_assembler assembler;
  gsv_cycle cycle;
  for (char c : bytes) {
    if (!assembler.feed(c)) continue;
    const nmea_sentence s = decode_nmea(assembler.sentence());
    look_at(s);
    if (cycle.feed(s)) velmo_fuzz::touch(&cycle.record(), sizeof(GpsSatellitesRecord));
  }
  look_at(decode_nmea(bytes));
  return 0;
}
