// The tree counting command's options and its crown detector over a small
// working raster. Input: a u8-led option text (as polygonize_raster reads
// it: "type:olicount;th_min:...;th_max:...;size_min:..."), a u8 width and a
// u8 height (1 to 64 pixels each), then one grey byte a pixel, row by row
// (missing ones white).
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "mapctl/crown_detect.h"
#include "mapctl/polygonize_raster.h"
#include "mapctl/work_raster.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  const polygonize_options o = parse_polygonize_options(in.piece());
  const int32_t w = 1 + in.u8() % 64, h = 1 + in.u8() % 64;
  work_raster raster;
  if (!raster.initialise(w, h, {1'650'000, 4'810'000, 1'650'000.0 + w, 4'810'000.0 + h}) ||
      !raster.lock())
    return 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t g = in.left() > 0 ? in.u8() : 255;
      raster.pixels().at(x, y) = 0xFF000000u | g << 16 | g << 8 | g;
    }
  raster.unlock();
  for (const geo_point& p : detect_crowns(raster, o.crowns)) velmo_fuzz::touch(&p, sizeof p);
  return 0;
}
