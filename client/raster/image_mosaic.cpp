#include "client/raster/image_mosaic.h"

#include <FreeImage.h>

#include <algorithm>

namespace velmo {

namespace {

// Nested uses of the library: initialised by the first, released by the
// last.
class library_use {
 public:
  library_use() {
    if (users_++ == 0) FreeImage_Initialise(FALSE);
  }
  ~library_use() {
    if (--users_ == 0) FreeImage_DeInitialise();
  }
  library_use(const library_use&) = delete;
  library_use& operator=(const library_use&) = delete;

 private:
  static inline int users_ = 0;
};

// Above 255 FreeImage copies the source as it is; 255 and below it blends,
// which would take one unit off every sample of an opaque tile.
constexpr int kOpaque = 256;

}  // namespace

void image_release::operator()(FIBITMAP* image) const {
  if (image != nullptr) FreeImage_Unload(image);
}

image_ptr LoadImageFile(const std::string& path) {
  FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
  if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());
  if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return nullptr;
  return image_ptr(FreeImage_Load(fif, path.c_str(), 0));
}

image_ptr LoadImageCropped(const std::string& path, int32_t max_width, int32_t max_height,
                           int32_t left, int32_t top) {
  image_ptr whole = LoadImageFile(path);
  if (!whole || left < 0 || top < 0) return nullptr;
  const int w = std::min(int(FreeImage_GetWidth(whole.get())) - int(left), int(max_width));
  const int h = std::min(int(FreeImage_GetHeight(whole.get())) - int(top), int(max_height));
  if (w <= 0 || h <= 0) return nullptr;
  return image_ptr(FreeImage_Copy(whole.get(), left, top, left + w, top + h));
}

namespace {

bool header_size(const std::string& path, bool jpeg_only, int32_t& width, int32_t& height) {
  library_use use;
  FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
  if (jpeg_only ? fif != FIF_JPEG : (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)))
    return false;
  image_ptr header(FreeImage_Load(fif, path.c_str(), FIF_LOAD_NOPIXELS));
  if (!header) return false;
  width = image_width(header.get());
  height = image_height(header.get());
  return true;
}

}  // namespace

bool ReadImageSize(const std::string& path, int32_t& width, int32_t& height) {
  return header_size(path, false, width, height);
}

bool IsJpegOfSize(const std::string& path, int32_t width, int32_t height) {
  int32_t w = 0, h = 0;
  return header_size(path, true, w, h) && w == width && h == height;
}

bool IsWhiteImage(const std::string& path) {
  library_use use;
  image_ptr image = LoadImageFile(path);
  if (!image) return false;
  const unsigned bpp = FreeImage_GetBPP(image.get());
  if (bpp != 24 && bpp != 32) return false;
  const unsigned w = FreeImage_GetWidth(image.get()), h = FreeImage_GetHeight(image.get());
  const unsigned step = bpp / 8;
  for (unsigned y = 0; y < h; ++y) {
    const BYTE* line = FreeImage_GetScanLine(image.get(), int(y));
    for (unsigned x = 0; x < w; ++x)
      for (unsigned c = 0; c < 3; ++c)
        if (line[x * step + c] < 250) return false;
  }
  return w > 0 && h > 0;
}

bool SaveImageFile(FIBITMAP* image, const std::string& path) {
  if (image == nullptr) return false;
  const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(path.c_str());
  if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(fif) ||
      !FreeImage_FIFSupportsExportBPP(fif, int(FreeImage_GetBPP(image))))
    return false;
  return FreeImage_Save(fif, image, path.c_str(), 0) != FALSE;
}

int32_t BuildTileMosaic(int32_t tile_width, int32_t tile_height, int32_t rows, int32_t columns,
                        const std::vector<MosaicTile>& tiles, const std::string& base_image_path,
                        const std::string& output_path) {
  library_use use;
  if (tiles.empty()) return -2;
  auto load = [&](const MosaicTile& t) {
    return LoadImageCropped(t.path, tile_width, tile_height, t.skip_columns, t.skip_rows);
  };
  image_ptr tile = load(tiles[0]);
  if (!tile) return -1;
  const unsigned bpp = FreeImage_GetBPP(tile.get());
  if (bpp == 0) return -2;
  image_ptr target;
  if (base_image_path.empty()) {
    if (tile_width > 0 && tile_height > 0 && rows > 0 && columns > 0)
      target.reset(FreeImage_Allocate(columns * tile_width, rows * tile_height, int(bpp)));
  } else {
    target = LoadImageFile(base_image_path);
  }
  if (!target) return -3;
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (i > 0) tile = load(tiles[i]);
    if (!tile || !FreeImage_Paste(target.get(), tile.get(), tiles[i].column * tile_width,
                                  tiles[i].row * tile_height, kOpaque))
      return int32_t(i) + 1;
    tile.reset();
  }
  return SaveImageFile(target.get(), output_path) ? 0 : -4;
}

int32_t image_width(FIBITMAP* image) { return image ? int32_t(FreeImage_GetWidth(image)) : 0; }
int32_t image_height(FIBITMAP* image) { return image ? int32_t(FreeImage_GetHeight(image)) : 0; }
int32_t image_bpp(FIBITMAP* image) { return image ? int32_t(FreeImage_GetBPP(image)) : 0; }

bool image_pixel(FIBITMAP* image, int32_t x, int32_t y, uint8_t rgb[3]) {
  if (image == nullptr || x < 0 || y < 0 || x >= image_width(image) || y >= image_height(image))
    return false;
  RGBQUAD q;
  // FreeImage counts rows from the bottom.
  if (FreeImage_GetPixelColor(image, unsigned(x), unsigned(image_height(image) - 1 - y), &q) ==
      FALSE)
    return false;
  rgb[0] = q.rgbRed;
  rgb[1] = q.rgbGreen;
  rgb[2] = q.rgbBlue;
  return true;
}

}  // namespace velmo
