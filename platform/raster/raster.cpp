#include "platform/raster/raster.h"

#include <gdal.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace platform {

namespace {

void register_drivers() {
  static std::once_flag once;
  std::call_once(once, [] {
    GDALAllRegister();
    // Quiet: failures are reported through the results.
    CPLSetErrorHandler(CPLQuietErrorHandler);
  });
}

}  // namespace

bool raster_reads_format(const std::string& format) {
  register_drivers();
  return GDALGetDriverByName(format.c_str()) != nullptr;
}

struct raster_image::impl {
  GDALDataset* ds = nullptr;
  std::vector<uint8_t> band_line;
};

raster_image::raster_image() : d_(std::make_unique<impl>()) {}
raster_image::~raster_image() { close(); }

bool raster_image::open(const std::string& path) {
  close();
  register_drivers();
  d_->ds = GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
  if (d_->ds == nullptr || d_->ds->GetRasterCount() < 1) {
    close();
    return false;
  }
  set_view(0, 0, width(), height(), width(), height());
  return true;
}

bool raster_image::open(const std::string& path, const std::vector<std::string>& formats) {
  close();
  if (formats.empty()) return false;
  register_drivers();
  std::vector<const char*> names;
  for (const std::string& f : formats) names.push_back(f.c_str());
  names.push_back(nullptr);
  d_->ds = GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, names.data());
  if (d_->ds == nullptr || d_->ds->GetRasterCount() < 1) {
    close();
    return false;
  }
  set_view(0, 0, width(), height(), width(), height());
  return true;
}

void raster_image::close() {
  if (d_->ds != nullptr) GDALClose(d_->ds);
  d_->ds = nullptr;
  vx_ = vy_ = vw_ = vh_ = out_w_ = out_h_ = 0;
}

bool raster_image::is_open() const { return d_->ds != nullptr; }
int32_t raster_image::width() const { return d_->ds ? d_->ds->GetRasterXSize() : 0; }
int32_t raster_image::height() const { return d_->ds ? d_->ds->GetRasterYSize() : 0; }
int32_t raster_image::bands() const { return d_->ds ? d_->ds->GetRasterCount() : 0; }

bool raster_image::placement(raster_placement& out) const {
  double t[6];
  if (d_->ds == nullptr || d_->ds->GetGeoTransform(t) != CE_None) return false;
  out = {t[0], t[1], t[2], t[3], t[4], t[5]};
  return true;
}

bool raster_image::set_view(int32_t x, int32_t y, int32_t w, int32_t h, int32_t out_width,
                            int32_t out_height) {
  if (d_->ds == nullptr || out_width <= 0 || out_height <= 0) return false;
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + w, width());
  const int64_t y1 = std::min<int64_t>(int64_t(y) + h, height());
  if (x1 <= x0 || y1 <= y0) return false;
  vx_ = int32_t(x0);
  vy_ = int32_t(y0);
  vw_ = int32_t(x1 - x0);
  vh_ = int32_t(y1 - y0);
  out_w_ = out_width;
  out_h_ = out_height;
  return true;
}

bool raster_image::read_line(int32_t line, std::vector<uint8_t>& rgb) {
  if (d_->ds == nullptr || line < 0 || line >= out_h_) return false;
  // The source row under the centre of this output line (nearest, as GDAL
  // samples the columns).
  const double row_scale = double(vh_) / out_h_;
  const int32_t sy = vy_ + std::min(vh_ - 1, int32_t((line + 0.5) * row_scale));
  rgb.assign(size_t(out_w_) * 3, 0);
  const int n = std::min(3, d_->ds->GetRasterCount());
  for (int b = 0; b < 3; ++b) {
    GDALRasterBand* band = d_->ds->GetRasterBand(std::min(b, n - 1) + 1);
    if (band->RasterIO(GF_Read, vx_, sy, vw_, 1, rgb.data() + b, out_w_, 1, GDT_Byte, 3,
                       int64_t(out_w_) * 3, nullptr) != CE_None)
      return false;
  }
  return true;
}

bool raster_image::read_band_line(int32_t line, int32_t count, std::vector<uint8_t>& samples) {
  if (d_->ds == nullptr || line < 0 || line >= out_h_ || count < 1 ||
      count > d_->ds->GetRasterCount())
    return false;
  const double row_scale = double(vh_) / out_h_;
  const int32_t sy = vy_ + std::min(vh_ - 1, int32_t((line + 0.5) * row_scale));
  samples.assign(size_t(out_w_) * size_t(count), 0);
  std::vector<int> bands(static_cast<size_t>(count));
  for (int b = 0; b < count; ++b) bands[size_t(b)] = b + 1;
  return d_->ds->RasterIO(GF_Read, vx_, sy, vw_, 1, samples.data(), out_w_, 1, GDT_Byte, count,
                          bands.data(), 1, out_w_, out_w_, nullptr) == CE_None;
}

bool encode_jpeg(const std::vector<uint8_t>& rgb, int32_t width, int32_t height, int32_t quality,
                 std::string& jpeg) {
  register_drivers();
  jpeg.clear();
  if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height) * 3) return false;
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("JPEG");
  if (mem == nullptr || driver == nullptr) return false;
  GDALDataset* source = mem->Create("", width, height, 3, GDT_Byte, nullptr);
  if (source == nullptr) return false;
  int bands[3] = {1, 2, 3};
  bool ok =
      source->RasterIO(GF_Write, 0, 0, width, height, const_cast<uint8_t*>(rgb.data()), width,
                       height, GDT_Byte, 3, bands, 3, int64_t(width) * 3, 1, nullptr) == CE_None;
  // A name of its own per call, so threads never share one.
  static std::atomic<uint64_t> counter{0};
  const std::string name = "/vsimem/velmo_jpeg_" + std::to_string(++counter) + ".jpg";
  char** options =
      CSLSetNameValue(nullptr, "QUALITY", std::to_string(std::clamp(quality, 10, 100)).c_str());
  if (ok) {
    GDALDataset* out = driver->CreateCopy(name.c_str(), source, FALSE, options, nullptr, nullptr);
    ok = out != nullptr;
    if (out != nullptr) GDALClose(out);
  }
  CSLDestroy(options);
  GDALClose(source);
  if (ok) {
    vsi_l_offset length = 0;
    GByte* bytes = VSIGetMemFileBuffer(name.c_str(), &length, FALSE);
    ok = bytes != nullptr && length > 0;
    if (ok) jpeg.assign(reinterpret_cast<const char*>(bytes), size_t(length));
  }
  VSIUnlink(name.c_str());
  VSIUnlink((name + ".aux.xml").c_str());
  return ok;
}

struct geotiff_writer::impl {
  GDALDataset* ds = nullptr;
  int32_t width = 0, height = 0, bands = 3;
};

geotiff_writer::geotiff_writer() : d_(std::make_unique<impl>()) {}
geotiff_writer::~geotiff_writer() {
  if (d_->ds != nullptr) GDALClose(d_->ds);
}

bool geotiff_writer::create(const std::string& path, int32_t width, int32_t height,
                            const raster_placement& p, const std::string& projection,
                            int32_t bands) {
  register_drivers();
  if (d_->ds != nullptr || width <= 0 || height <= 0 || bands < 1) return false;
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  if (driver == nullptr) return false;
  char** options = nullptr;
  options = CSLSetNameValue(options, "COMPRESS", "DEFLATE");
  options = CSLSetNameValue(options, "TILED", "YES");
  options = CSLSetNameValue(options, "PHOTOMETRIC", bands >= 3 ? "RGB" : "MINISBLACK");
  d_->ds = driver->Create(path.c_str(), width, height, bands, GDT_Byte, options);
  CSLDestroy(options);
  if (d_->ds == nullptr) return false;
  d_->width = width;
  d_->height = height;
  d_->bands = bands;
  double t[6] = {p.origin_x, p.pixel_x, p.rotation_x, p.origin_y, p.rotation_y, p.pixel_y};
  if (d_->ds->SetGeoTransform(t) != CE_None) return false;
  if (!projection.empty()) {
    OGRSpatialReference srs;
    if (srs.SetFromUserInput(projection.c_str()) != OGRERR_NONE) return false;
    if (d_->ds->SetSpatialRef(&srs) != CE_None) return false;
  }
  return true;
}

bool geotiff_writer::write_line(int32_t line, const std::vector<uint8_t>& rgb) {
  const int n = d_->bands;
  if (d_->ds == nullptr || line < 0 || line >= d_->height || rgb.size() < size_t(d_->width) * n)
    return false;
  std::vector<int> bands(static_cast<size_t>(n));
  for (int b = 0; b < n; ++b) bands[size_t(b)] = b + 1;
  return d_->ds->RasterIO(GF_Write, 0, line, d_->width, 1, const_cast<uint8_t*>(rgb.data()),
                          d_->width, 1, GDT_Byte, n, bands.data(), n, int64_t(d_->width) * n, 1,
                          nullptr) == CE_None;
}

bool geotiff_writer::finish() {
  if (d_->ds == nullptr) return false;
  CPLErrorReset();
  d_->ds->FlushCache();
  GDALClose(d_->ds);
  d_->ds = nullptr;
  return CPLGetLastErrorType() < CE_Failure;
}

}  // namespace platform
