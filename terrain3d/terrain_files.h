// Readers of the terrain viewer's two text files.
//
// Both files are decimal numbers in the classic "C" form (optional sign,
// digits, optional "." and fraction, optional exponent) separated by any
// white space; line structure means nothing.
//   ".tri"  x y z of every vertex, three vertices a triangle, triangle after
//           triangle.
//   ".pts"  x y of every vertex of a parcel ring in ring order; the ring is
//           closed implicitly (the first point is not repeated).
// Numbers are read in groups (3 or 2) until the end of the text or the first
// token that is not a number that fits a float; a group left incomplete
// there is dropped.
//
// The parsers work on bytes, so they can be fed anything: a text above the
// size limit gives false at once, and the points kept grow only with the
// numbers actually read. On false the output is empty: nothing half-loaded.
// Pure functions, safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "terrain3d/terrain_point.h"

namespace terrain3d {

// Larger files are refused, not read.
inline constexpr size_t kMaxTriBytes = size_t(64) << 20;
inline constexpr size_t kMaxPtsBytes = size_t(4) << 20;

// True with the vertices when at least one whole triangle was read and the
// vertex count is a multiple of 3.
bool parse_tri_text(std::string_view text, std::vector<terrain_point>& model);
// True with the points (z 0) when at least one whole pair was read.
bool parse_pts_text(std::string_view text, std::vector<terrain_point>& parcel);

// The same on a file named by a wide path; false (output empty) also when
// the file is missing, cannot be read, is larger than the limit, or its name
// cannot be written in the Windows-1252 code page.
bool read_tri_file(const std::u16string& path, std::vector<terrain_point>& model);
bool read_pts_file(const std::u16string& path, std::vector<terrain_point>& parcel);

// The path in the narrow code page when every character has a place there;
// false otherwise (such a file is taken as missing rather than opened under
// a name with "?" in it).
bool ansi_path(const std::u16string& path, std::string& narrow);

// True when the file named by the wide path opens for reading; a name the
// code page cannot hold counts as missing.
bool file_exists(const std::u16string& path);
// Everything up to and including the last "\\" or "/"; "" without either.
std::string folder_of_path(const std::string& path);
// The folder of the host program with its final "/".
std::string module_folder();

}  // namespace terrain3d
