// The image routines of the orthophoto tiles, thin layers over FreeImage:
// loading (whole or cropped to its top-left part), saving by the name's
// extension, and the tile mosaic that pastes tile images into one picture.
//
// FreeImage is initialised on first use and released when the last nested
// use ends. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FIBITMAP;  // FreeImage's image

namespace velmo {

struct image_release {
  void operator()(FIBITMAP* image) const;
};
using image_ptr = std::unique_ptr<FIBITMAP, image_release>;

// One tile of a mosaic: its image file and its place in tiles from the
// mosaic's top-left. The pasted part starts `skip_columns` and `skip_rows`
// pixels into the image (a tile that reaches beyond its cell).
struct MosaicTile {
  std::string path;
  int32_t column = 0;
  int32_t row = 0;
  int32_t skip_columns = 0;
  int32_t skip_rows = 0;
};

// The format from the content, else from the name; null when unknown or
// unreadable.
image_ptr LoadImageFile(const std::string& path);
// At most max_width x max_height pixels of the image from (left, top).
image_ptr LoadImageCropped(const std::string& path, int32_t max_width, int32_t max_height,
                           int32_t left = 0, int32_t top = 0);
// The image's size from its header alone; false when it cannot be read.
bool ReadImageSize(const std::string& path, int32_t& width, int32_t& height);
// True when the file's content is a JPEG image of that size (read from its
// header only).
bool IsJpegOfSize(const std::string& path, int32_t width, int32_t height);
// True when the file is an image of 24 or 32 bits whose every pixel is
// white (each sample 250 or more): what a server draws where no file of
// its orthophoto lies. False for anything else, unreadable files too.
bool IsWhiteImage(const std::string& path);
// By the extension of the path; false for no image, a format that cannot
// write the image's depth, or a failed write.
bool SaveImageFile(FIBITMAP* image, const std::string& path);

// Pastes every tile, cropped to the tile size from its skipped pixels on, at column x tile_width,
// row x tile_height of a new image of columns x rows tiles (the first
// tile's depth; black where no tile lands) or of the base image, and saves
// it. 0 when saved; -1 the first tile cannot be loaded; -2 no tiles or a
// first tile without depth; -3 no target image; -4 not saved; i + 1 when
// tile i (from 0) could not be loaded or pasted, nothing saved.
int32_t BuildTileMosaic(int32_t tile_width, int32_t tile_height, int32_t rows, int32_t columns,
                        const std::vector<MosaicTile>& tiles, const std::string& base_image_path,
                        const std::string& output_path);

// Image facts for callers and tests: width, height, bits per pixel (0 for
// no image) and the red, green, blue of a pixel from the top-left.
int32_t image_width(FIBITMAP* image);
int32_t image_height(FIBITMAP* image);
int32_t image_bpp(FIBITMAP* image);
bool image_pixel(FIBITMAP* image, int32_t x, int32_t y, uint8_t rgb[3]);

}  // namespace velmo
