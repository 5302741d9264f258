// Image encoders: JPEG (with a quality), PNG, BMP and TIFF.
//
// Encoders are found by MIME type as the programs did ("image/jpeg",
// "image/png", "image/bmp", "image/tiff"); each has a fixed index. Pure
// functions over the bitmap given; safe from any thread for distinct bitmaps.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

struct ImageEncoder {
  int index;
  const char* mime;
  const char* extension;  // "jpg", "png", "bmp", "tif"
};

// The encoder for a MIME type (ignoring case), or null when there is none.
const ImageEncoder* find_encoder(std::string_view mime);
// Its index, or -1 when there is none.
int encoder_index(std::string_view mime);

// Quality 0-100 for JPEG (-1: the encoder's default, 75); ignored otherwise.
Status encode_image(const Bitmap& bitmap, std::string_view mime, std::vector<uint8_t>* out,
                    int quality = -1);
Status save_image(const Bitmap& bitmap, const std::u16string& path, std::string_view mime,
                  int quality = -1);
Status save_image(const Bitmap& bitmap, std::string_view path_cp1252, std::string_view mime,
                  int quality = -1);

}  // namespace platform::gfx
