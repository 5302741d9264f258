#include "client/raster/raster_mosaic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

#include "core/files.h"
#include "mapctl/georef_transform.h"
#include "platform/raster/raster.h"

namespace velmo {

namespace {

// The formats the driver may open; empty until bound.
std::vector<std::string>& formats() {
  static std::vector<std::string> bound;
  return bound;
}

// The two-point transform of each axis: (a1 -> b1) and (a2 -> b2).
bool two_point(georef_transform& t, double ax1, double ay1, double bx1, double by1, double ax2,
               double ay2, double bx2, double by2) {
  t.clear();
  t.add_control_point(ax1, ay1, bx1, by1);
  t.add_control_point(ax2, ay2, bx2, by2);
  return t.solve(kGeorefScale);
}

bool open_view(platform::raster_image& view, const std::string& path) {
  return view.open(path, formats());
}

}  // namespace

CRasterMosaic::CRasterMosaic() : index(rtree_create()) {}
CRasterMosaic::~CRasterMosaic() = default;
CRasterMosaic::CRasterMosaic(CRasterMosaic&&) noexcept = default;
CRasterMosaic& CRasterMosaic::operator=(CRasterMosaic&&) noexcept = default;

void raster_trace(const std::string& line) { std::clog << line << '\n'; }

void LocateEcwLibrary(const std::string& exe_path) {
  raster_trace("exe path: " + exe_path);
  raster_trace("cwd path: " + current_folder());
  // The reader is linked in: nothing is looked for beside the program or in
  // the current folder, which a user's folder choice could make any folder.
  raster_trace("");
  LoadEcwLibrary("");
}

bool LoadEcwLibrary(const std::string&) {
  std::vector<std::string>& bound = formats();
  bound.clear();
  std::string names;
  for (const char* f : {"ECW", "GTiff"})
    if (platform::raster_reads_format(f)) {
      bound.emplace_back(f);
      names += (names.empty() ? "" : " ") + std::string(f);
    }
  if (bound.empty()) {
    raster_trace("ECW library not properly installed");
    return false;
  }
  raster_trace("raster formats: " + names);
  return true;
}

const std::vector<std::string>& bound_raster_formats() { return formats(); }

const std::vector<std::string>& raster_file_masks() {
  static const std::vector<std::string> masks = {"*.ecw", "*.tif"};
  return masks;
}

void AddRasterFile(CRasterMosaic& request, const std::string& path) {
  auto entry = std::make_unique<RasterFileEntry>();
  entry->path = path;
  entry->number = int32_t(request.files.size()) + 1;
  request.files.push_back(std::move(entry));
  request.indexed = false;
}

void ClearRasterFiles(CRasterMosaic& request) {
  request.indexed = false;
  request.index = rtree_create();
  request.read_list.clear();
  request.files.clear();
}

void IndexRasterFiles(CRasterMosaic& request) {
  if (request.indexed) return;
  request.indexed = true;
  request.index = rtree_create();
  for (auto& entry : request.files) {
    RasterFileEntry& e = *entry;
    e.opened = false;
    e.bands = 0;
    platform::raster_image view;
    platform::raster_placement p;
    if (!open_view(view, e.path) || !view.placement(p)) {
      e.usable = false;
      continue;
    }
    e.usable = true;
    e.bands = view.bands();
    e.map_extent.set(p.origin_x, p.origin_y, p.origin_x + view.width() * p.pixel_x,
                     p.origin_y + view.height() * p.pixel_y);
    e.pixel_extent.set(0, 0, view.width(), view.height());
    e.opened = true;
    view.close();
    const extent box = e.map_extent.normalized();
    const float lo[2] = {float(box.x1), float(box.y1)}, hi[2] = {float(box.x2), float(box.y2)};
    request.index->Insert(lo, hi, e.number);
  }
}

void PlanRasterReads(CRasterMosaic& request) {
  request.read_list.clear();
  const extent& w = request.world_window;
  const extent& o = request.output_rect;
  georef_transform a, b;
  if (!two_point(a, w.x1, w.y1, o.x1, o.y1, w.x2, w.y2, o.x2, o.y2)) return;
  const extent search = w.normalized();
  rtree_search(request.index.get(), search.x1, search.y1, search.x2, search.y2);
  std::vector<int32_t> hits = request.index->result;
  std::sort(hits.begin(), hits.end());
  for (int32_t number : hits) {
    if (number < 1 || size_t(number) > request.files.size()) continue;
    RasterFileEntry& e = *request.files[size_t(number) - 1];
    if (!e.opened) continue;
    const extent& m = e.map_extent;
    const double columns = e.pixel_extent.x2, rows = e.pixel_extent.y2;
    if (!two_point(b, m.x1, m.y1, 0, 0, m.x2, m.y2, columns, rows)) continue;
    const geo_point q1 = b.transform_direct(w.x1, w.y1), q2 = b.transform_direct(w.x2, w.y2);
    extent p;
    p.set(std::min(q1.x, q2.x), std::min(q1.y, q2.y), std::max(q1.x, q2.x), std::max(q1.y, q2.y));
    if (!(p.x1 < columns && p.x2 > 0 && p.y1 < rows && p.y2 > 0)) {
      e.window_area = 0;
      continue;
    }
    // Clamped to the file itself: its last column and row are read too.
    p.x1 = std::max(p.x1, 0.0);
    p.y1 = std::max(p.y1, 0.0);
    p.x2 = std::min(p.x2, columns);
    p.y2 = std::min(p.y2, rows);
    e.pixel_window = p;
    e.window_area = int32_t((p.y2 - p.y1) * (p.x2 - p.x1));
    const geo_point g1 = b.transform_inverse(p.x1, p.y1), g2 = b.transform_inverse(p.x2, p.y2);
    e.world_window.set(g1.x, g1.y, g2.x, g2.y);
    const geo_point d1 = a.transform_direct(g1.x, g1.y), d2 = a.transform_direct(g2.x, g2.y);
    e.destination.set(d1.x, d1.y, d2.x, d2.y);
    request.read_list.push_back(&e);
  }
}

void StretchRasterLine(const uint8_t* source, uint8_t* destination, int32_t c, int32_t count,
                       double ratio) {
  for (int32_t x = 0; x < count; ++x) destination[c + x] = source[int32_t(x * ratio)];
}

void ReadRasterFiles(CRasterMosaic& request) {
  const int32_t width = request.width, height = request.height;
  const size_t pixels = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
  for (RasterFileEntry* entry : request.read_list) {
    RasterFileEntry& e = *entry;
    if (e.window_area == 0) continue;
    request.planes_blank = false;
    if (pixels == 0 || request.planes[0].size() < pixels) continue;
    const int32_t dw = std::min(int32_t(e.destination.x2 - e.destination.x1), width);
    const int32_t dh = int32_t(e.destination.y2 - e.destination.y1);
    if (dw <= 0 || dh <= 0) continue;
    const extent& p = e.pixel_window;
    const int32_t x0 = int32_t(std::floor(p.x1)), x1 = int32_t(std::ceil(p.x2));
    const int32_t y0 = int32_t(std::floor(p.y1)), y1 = int32_t(std::ceil(p.y2));
    platform::raster_image view;
    if (!open_view(view, e.path)) continue;
    const int32_t bands = std::min(view.bands(), 3);
    // A window smaller than the output is read whole at its own size and
    // enlarged here; the window never reaches past the file.
    const int32_t sw = x1 - x0, sh = y1 - y0;
    const bool stretch_x = sw < dw, stretch_y = sh < dh;
    const double rx = double(sw) / dw, ry = double(sh) / dh;
    if (bands < 1 || !view.set_view(x0, y0, sw, sh, stretch_x ? sw : dw, stretch_y ? sh : dh)) {
      view.close();
      continue;
    }
    const int32_t line_width = view.view_width();
    std::vector<uint8_t> line;
    int32_t lines_read = 0;
    int32_t c = int32_t(e.destination.x1);
    if (c + dw > width) c = width - dw;
    c = std::max(c, 0);
    const int32_t top = int32_t(e.destination.y1);
    for (int32_t l = 0; l < dh; ++l) {
      if (!stretch_y || lines_read == int32_t(l * ry) || line.empty()) {
        if (!view.read_band_line(stretch_y ? lines_read : l, bands, line)) break;
        ++lines_read;
      }
      const int32_t r = std::clamp(top + l, 0, height - 1);
      for (int32_t plane = 0; plane < 3; ++plane) {
        const int32_t band = bands == 1 ? 0 : plane;
        if (band >= bands) continue;
        const uint8_t* src = line.data() + size_t(band) * size_t(line_width);
        uint8_t* row = request.planes[plane].data() + size_t(r) * size_t(width);
        if (stretch_x) StretchRasterLine(src, row, c, dw, rx);
        else std::memcpy(row + c, src, size_t(dw));
      }
    }
    view.close();
  }
}

void InterleaveBands(CRasterMosaic& request) {
  const size_t pixels = size_t(std::max(request.width, 0)) * size_t(std::max(request.height, 0));
  if (request.colour.size() < pixels * 3 || request.planes[0].size() < pixels) return;
  uint8_t* out = request.colour.data();
  for (size_t i = 0; i < pixels; ++i) {
    *out++ = request.planes[2][i];
    *out++ = request.planes[1][i];
    *out++ = request.planes[0][i];
  }
}

}  // namespace velmo
