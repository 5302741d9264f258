#include "client/raster/mosaic_jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

namespace velmo {

namespace {

constexpr double kMinPixels = 10;
constexpr double kMaxPixels = 25000000;

void set_error(std::string* error_text, const char* text) {
  if (error_text != nullptr) *error_text = text;
}

// libjpeg's own error exit ends the process; this one returns to the writer.
struct jpeg_failure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

void jpeg_fail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<jpeg_failure*>(cinfo->err)->back, 1);
}

}  // namespace

bool BuildRasterMosaic(CRasterMosaic& request, std::string* error_text,
                       const std::string& output_path, int32_t quality) {
  if (request.files.empty()) {
    set_error(error_text, "Raster error - zero files to load");
    return false;
  }
  const extent& o = request.output_rect;
  const double pixels = o.x2 * o.y2;
  const double w = o.x2 - o.x1, h = o.y2 - o.y1;
  // A rectangle with a side below one pixel has no image, whatever the
  // product of its corner says.
  if (!(pixels >= kMinPixels) || !(w >= 1) || !(h >= 1)) {
    set_error(error_text, "Raster error - invalid size (min)");
    return false;
  }
  if (pixels > kMaxPixels || w * h > kMaxPixels) {
    set_error(error_text, "Raster error - invalid size (max)");
    return false;
  }
  request.width = int32_t(w);
  request.height = int32_t(h);
  IndexRasterFiles(request);
  PlanRasterReads(request);
  const int32_t count = request.width * request.height;
  if (request.allocated_pixels != 0 && request.allocated_pixels != count) {
    for (auto& plane : request.planes) std::vector<uint8_t>().swap(plane);
    std::vector<uint8_t>().swap(request.colour);
    request.allocated_pixels = 0;
  }
  if (request.allocated_pixels == 0) {
    for (auto& plane : request.planes) plane.resize(size_t(count));
    request.colour.resize(size_t(count) * 3);
    request.planes_blank = false;
  }
  if (!request.planes_blank)
    for (auto& plane : request.planes) std::fill(plane.begin(), plane.end(), uint8_t(255));
  request.allocated_pixels = count;
  request.planes_blank = true;
  ReadRasterFiles(request);
  InterleaveBands(request);
  if (!output_path.empty() && WriteMosaicJpeg(request, output_path, quality) != 0) {
    if (error_text != nullptr && error_text->empty()) *error_text = "Raster error - generic error";
    return false;
  }
  return true;
}

int32_t WriteMosaicJpeg(CRasterMosaic& request, const std::string& path, int32_t quality) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    raster_trace("can't open " + path);
    return 1;
  }
  jpeg_compress_struct cinfo;
  jpeg_failure failure;
  cinfo.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = jpeg_fail;
  if (setjmp(failure.back) != 0) {
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    raster_trace("can't write " + path);
    return 1;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = JDIMENSION(request.width);
  cinfo.image_height = JDIMENSION(request.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = size_t(request.width) * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    uint8_t* row = request.colour.data() + size_t(cinfo.next_scanline) * stride;
    for (size_t i = 0; i < stride; i += 3) std::swap(row[i], row[i + 2]);
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  if (std::fclose(file) != 0) {
    raster_trace("can't write " + path);
    return 1;
  }
  return 0;
}

}  // namespace velmo
