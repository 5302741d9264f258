// The orthophoto raster driver: one mosaic request (CRasterMosaic) over the
// raster files of a year slot, indexed by their map extent, and the copy of
// the part of each file that meets a map window into three 8-bit band
// planes (red, green, blue) of an output size. BuildRasterMosaic
// (client/raster/mosaic_jpeg.h) runs the three steps in order: index, plan,
// read.
//
// The files are read through platform/raster (GDAL): a view opened on the
// path, its columns, rows, bands, cell sizes and origin, a view window in
// file pixels with an output size, band-interleaved lines, the view closed.
// The formats are bound once per process by LoadEcwLibrary: ECW where GDAL
// has the proprietary plug-in, GeoTIFF always. Before a successful binding,
// and for a file of another format, every open fails: the file is not usable
// and its area stays white. Nothing is reported to the user; trace lines go
// to the log (standard error).
//
// A request is owned by its slot and used from the UI thread only; the
// binding is process-wide and never undone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/extent.h"
#include "core/rtree.h"

namespace velmo {

// One raster file of a request.
struct RasterFileEntry {
  std::string path;
  // Map units: x1, y1 the origin, x2, y2 origin + columns (rows) x cell
  // size; with the usual negative cell height y2 lies below y1.
  extent map_extent;
  extent pixel_extent;      // 0, 0, columns, rows
  extent world_window;      // the part to read, map units
  extent pixel_window;      // the same in file pixels, p1 the minimum
  extent destination;       // the same in output pixels
  int32_t window_area = 0;  // file pixels; 0: nothing to read
  bool opened = false;      // indexed: it opened once
  int32_t bands = 0;
  int32_t number = 0;  // 1-based place in the list, its key in the index
  bool usable = true;  // false once opening failed
};

class CRasterMosaic {
 public:
  CRasterMosaic();
  ~CRasterMosaic();
  CRasterMosaic(CRasterMosaic&&) noexcept;
  CRasterMosaic& operator=(CRasterMosaic&&) noexcept;

  extent world_window;  // map window to render; y2 may be below y1
  extent output_rect;   // pixel rectangle of the output: 0, 0, S, S
  std::unique_ptr<RTree> index;
  // Red, green, blue; width x height each, 255 where no file contributed.
  std::vector<uint8_t> planes[3];
  // 3 x width x height: blue, green, red per pixel after InterleaveBands
  // (red, green, blue once a JPEG has been written).
  std::vector<uint8_t> colour;
  int32_t width = 0, height = 0;
  int32_t allocated_pixels = 0;  // 0: no planes
  std::vector<std::unique_ptr<RasterFileEntry>> files;
  std::vector<RasterFileEntry*> read_list;
  bool indexed = false;
  bool planes_blank = false;
};

// One trace line of the driver to the log.
void raster_trace(const std::string& line);

// Finds and binds the raster reader. Nothing is loaded by name: exe_path
// and the current folder only show in the trace, and neither the search
// path nor the current folder changes.
void LocateEcwLibrary(const std::string& exe_path);
// Binds the formats platform/raster reads (the folder is not used); false,
// with a trace line, when it reads none of them.
bool LoadEcwLibrary(const std::string& folder);
// The formats bound by the last LoadEcwLibrary (GDAL driver names).
const std::vector<std::string>& bound_raster_formats();
// The file names a slot folder offers: "*.ecw" and "*.tif".
const std::vector<std::string>& raster_file_masks();

// Appends a usable, unopened entry with the next number; the request must
// be indexed again.
void AddRasterFile(CRasterMosaic& request, const std::string& path);
// Forgets every file and the index.
void ClearRasterFiles(CRasterMosaic& request);

// Opens every entry once and indexes its extent (skipped once done).
void IndexRasterFiles(CRasterMosaic& request);
// The files that meet the world window, with the window of each in file
// pixels (clamped to the file) and in output pixels.
void PlanRasterReads(CRasterMosaic& request);
// Copies the planned windows into the planes (sized by the caller).
void ReadRasterFiles(CRasterMosaic& request);

// Output pixel c + x takes source pixel int(x * ratio), x from 0 to count - 1.
void StretchRasterLine(const uint8_t* source, uint8_t* destination, int32_t c, int32_t count,
                       double ratio);
// Blue, green, red of every pixel into the colour buffer.
void InterleaveBands(CRasterMosaic& request);

}  // namespace velmo
