// Small synthetic working rasters drawn as text: one string per pixel row,
// the first string the northmost row (as the map reads), one character per
// pixel. '.' is white, '#' opaque black, 'g' green, 'b' blue, 'r' red, 'y'
// the frame's yellow; any other character grey.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapctl/work_raster.h"

namespace velmo::testing {

inline constexpr double kRasterEast = 1650000.0, kRasterNorth = 4810000.0;

inline uint32_t art_colour(char c) {
  switch (c) {
    case '.': return kRasterWhite;
    case '#': return kRasterFilled;
    case 'g': return 0xFF00A000u;
    case 'b': return 0xFF0000FFu;
    case 'r': return kRasterTraced;
    case 'y': return kRasterFrame;
    default: return 0xFF808080u;
  }
}

// The raster over (kRasterEast, kRasterNorth) at one metre a pixel, locked.
inline void paint_art(work_raster& raster, const std::vector<std::string>& art) {
  const int32_t h = int32_t(art.size()), w = int32_t(art.at(0).size());
  raster.initialise(w, h, {kRasterEast, kRasterNorth, kRasterEast + w, kRasterNorth + h});
  raster.lock();
  for (int32_t i = 0; i < h; ++i)
    for (int32_t x = 0; x < w; ++x) raster.pixels().at(x, h - 1 - i) = art_colour(art[i][x]);
}

// The locked raster as text again, with '?' for colours the art has no
// character for.
inline std::vector<std::string> read_art(const work_raster& raster) {
  const pixel_grid& g = raster.pixels();
  std::vector<std::string> art;
  for (int32_t y = g.height - 1; y >= 0; --y) {
    std::string row;
    for (int32_t x = 0; x < g.width; ++x) {
      char c = '?';
      for (char k : std::string(".#gbry"))
        if (art_colour(k) == g.at(x, y)) c = k;
      if (g.at(x, y) == 0xFF808080u) c = 'x';
      row += c;
    }
    art.push_back(row);
  }
  return art;
}

// The world point of a pixel corner of such a raster.
inline geo_point corner_at(double px, double py) { return {kRasterEast + px, kRasterNorth + py}; }

}  // namespace velmo::testing
