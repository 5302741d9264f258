#include "client/views/ortofoto_grid.h"

#include <cmath>

#include "client/views/ortofoto_loaders.h"
#include "core/files.h"
#include "core/hashes.h"
#include "core/text_utils.h"

namespace velmo {

namespace {

// No view the loaders accept walks this many cells; the cap only keeps a
// caller's mistake from looping for ever.
constexpr int32_t kWalkCap = 1 << 16;

bool safe_folder_name(std::string_view key) {
  if (key.empty() || key == "." || key == "..") return false;
  for (char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string padded(int32_t v) {
  // The sign stays in front of the zeros, as a printf field of 5 puts it.
  if (v < 0) return "-" + lpad_zero(std::to_string(-int64_t(v)), 4);
  return lpad_zero(std::to_string(v), 5);
}

}  // namespace

ortofoto_level OrtofotoLevelFor(double r) {
  if (r <= 0.7) return {0.5, "05"};
  if (r <= 1.0) return {1.0, "hi"};
  if (r <= 4.0) return {4.0, "mi"};
  return {16.0, "lo"};
}

std::string OrtofotoTileName(int32_t column, int32_t row) {
  return padded(column) + padded(row) + ".jpg";
}

std::string OrtofotoKey(const std::string& coverage, int32_t raster_id) {
  return coverage.empty() ? std::to_string(raster_id) : coverage;
}

std::string OrtofotoKeyFolder(std::string_view key) {
  return safe_folder_name(key) ? std::string(key) : md5_hex(key);
}

ortofoto_folders OrtofotoFolders(const OrtofotoContext& context, const std::string& key, bool ecw,
                                 int32_t slot) {
  const std::string keyed = OrtofotoKeyFolder(key) + "/";
  ortofoto_folders f;
  f.cache = ecw ? add_trailing_backslash(context.data_folder) + "ecw/" + std::to_string(slot) + "/"
                : context.cache_root + keyed;
  f.local = (context.local_root.empty() ? context.cache_root : context.local_root) + keyed;
  return f;
}

std::string OrtofotoLocalTilePath(const std::string& local_folder, std::string_view level,
                                  const std::string& tile_name) {
  return local_folder + std::string(level) + "/" + tile_name.substr(0, 4) + "/" +
         std::string(level) + tile_name;
}

std::string OrtofotoCacheTilePath(const std::string& cache_folder, std::string_view level,
                                  const std::string& tile_name) {
  return cache_folder + std::string(level) + tile_name;
}

ortofoto_walk OrtofotoWalk(double x1, double y1, double x2, double y2, double t) {
  ortofoto_walk w;
  if (!(t > 0) || !std::isfinite(t) || !std::isfinite(x1) || !std::isfinite(y1) ||
      !std::isfinite(x2) || !std::isfinite(y2))
    return w;
  const double first_column = std::floor((x1 - kOrtofotoOriginX) / t);
  const double first_row = std::ceil((y1 - t - kOrtofotoOriginY) / t);
  if (std::abs(first_column) > INT32_MAX / 2 || std::abs(first_row) > INT32_MAX / 2) return w;
  w.first_column = int32_t(first_column);
  w.first_row = int32_t(first_row);
  while (w.columns < kWalkCap && kOrtofotoOriginX + (w.first_column + w.columns) * t < x2)
    ++w.columns;
  while (w.rows < kWalkCap && kOrtofotoOriginY + (w.first_row - w.rows + 1) * t > y2) ++w.rows;
  w.x0 = kOrtofotoOriginX + w.first_column * t;
  w.y0 = kOrtofotoOriginY + (w.first_row + 1) * t;
  return w;
}

std::string PyramidTileFolder(const std::string& data_folder, const std::string& tile_path) {
  return add_trailing_backslash(data_folder) + "wop/" + md5_hex(tile_path) + "/";
}

std::string PyramidTileName(int32_t level, int32_t column, int32_t row) {
  return std::to_string(level) + "_" + std::to_string(column) + "_" + std::to_string(row) + ".jpg";
}

}  // namespace velmo
