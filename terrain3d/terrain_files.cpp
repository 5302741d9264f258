#include "terrain3d/terrain_files.h"

#include <cfloat>
#include <cmath>
#include <fstream>

#include "core/files.h"
#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/base/numtext.h"

namespace terrain3d {
namespace {

// Reads numbers in groups of `group` into `out` (x, y and, for 3, z) as a
// stream extraction of floats would: stops at the end, at a token that is
// no number, or at a number a float cannot hold.
void read_groups(std::string_view text, int group, std::vector<terrain_point>& out) {
  float values[3] = {0, 0, 0};
  int have = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t used = 0;
    double v = platform::parse_double(text.substr(pos), &used);
    if (used == 0 || !(std::fabs(v) <= FLT_MAX)) break;
    pos += used;
    values[have++] = static_cast<float>(v);
    if (have == group) {
      out.push_back({values[0], values[1], group == 3 ? values[2] : 0.0f, 0});
      have = 0;
    }
  }
}

// The whole file when it can be opened and holds at most `limit` bytes.
bool read_bounded(const std::u16string& path, size_t limit, std::string& bytes) {
  std::string narrow;
  if (!ansi_path(path, narrow)) return false;
  std::ifstream in(narrow, std::ios::binary);
  if (!in) return false;
  bytes.clear();
  char chunk[1 << 16];
  while (in) {
    in.read(chunk, sizeof chunk);
    bytes.append(chunk, static_cast<size_t>(in.gcount()));
    if (bytes.size() > limit) return false;
  }
  return in.eof();
}

}  // namespace

bool parse_tri_text(std::string_view text, std::vector<terrain_point>& model) {
  model.clear();
  if (text.size() > kMaxTriBytes) return false;
  std::vector<terrain_point> read;
  read_groups(text, 3, read);
  if (read.empty() || read.size() % 3 != 0) return false;
  model = std::move(read);
  return true;
}

bool parse_pts_text(std::string_view text, std::vector<terrain_point>& parcel) {
  parcel.clear();
  if (text.size() > kMaxPtsBytes) return false;
  std::vector<terrain_point> read;
  read_groups(text, 2, read);
  if (read.empty()) return false;
  parcel = std::move(read);
  return true;
}

bool read_tri_file(const std::u16string& path, std::vector<terrain_point>& model) {
  model.clear();
  std::string bytes;
  return read_bounded(path, kMaxTriBytes, bytes) && parse_tri_text(bytes, model);
}

bool read_pts_file(const std::u16string& path, std::vector<terrain_point>& parcel) {
  parcel.clear();
  std::string bytes;
  return read_bounded(path, kMaxPtsBytes, bytes) && parse_pts_text(bytes, parcel);
}

bool ansi_path(const std::u16string& path, std::string& narrow) {
  narrow = velmo::to_narrow(path);
  if (velmo::to_wide(narrow) == path && narrow.find('\0') == std::string::npos) return true;
  narrow.clear();
  return false;
}

bool file_exists(const std::u16string& path) {
  std::string narrow;
  return ansi_path(path, narrow) && velmo::file_exists(narrow);
}

std::string folder_of_path(const std::string& path) {
  const size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string module_folder() { return platform::program_folder() + "/"; }

}  // namespace terrain3d
