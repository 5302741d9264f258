// The GIS server's reading of request frames: the length prefix of the
// socket transport, the whole-frame parser, and payload reads after it.
// Input: the frame. A frame that parses has its payload read by a list of
// operations picked by the frame's last 16 bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "gisserver/wire.h"

using namespace gisserver;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  if (frame.size() >= kFramePrefix) {
    const size_t field = length_field_size(frame.substr(0, kFramePrefix));
    if (field != kBadFrame && frame.size() >= kFramePrefix + field) {
      const size_t whole = frame_size(frame.substr(0, kFramePrefix + field));
      if (whole != kBadFrame && whole < kFramePrefix + field) std::abort();
    }
  }
  const auto parsed = parse_frame(frame);
  if (!parsed) return 0;
  const std::string_view p = parsed->payload;
  if (p.data() < frame.data() || p.data() + p.size() > frame.data() + frame.size()) std::abort();
  payload_reader r(p);
  for (char c : frame.substr(frame.size() - std::min<size_t>(frame.size(), 16))) {
    uint8_t b8;
    uint16_t b16;
    uint32_t b32;
    std::string_view bytes;
    std::string text;
    switch (uint8_t(c) % 5) {
      case 0: r.u8(b8); break;
      case 1: r.u16(b16); break;
      case 2: r.u32(b32); break;
      case 3:
        if (r.bytes(uint8_t(c) >> 3, bytes)) velmo_fuzz::touch(bytes);
        break;
      case 4:
        if (r.counted_text(text)) velmo_fuzz::touch(text);
        break;
    }
  }
  return 0;
}
