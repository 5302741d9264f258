// The layout text of the report list, the one format every program uses
// for its lists' columns: entries separated by ";", each a caption, a
// width in pixels and an optional alignment separated by ",".
//   "Cod, 80; Descrizione, 300"  ->  "Cod" 80 left, " Descrizione" 300 left
//   "Foglio, 70 ,2"              ->  "Foglio" 70 right
// Empty pieces (";;", a trailing ";" or ",") are dropped and nothing is
// trimmed, so a caption keeps its blanks. The width is read as a C
// library integer (leading blanks skipped, up to the first non-digit, 0
// without digits): 100 when missing, 0 a column kept but hidden. The
// alignment 1 centres, 2 aligns right, anything else or none aligns left;
// later fields are ignored. Pure functions, safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

inline constexpr int32_t kLayoutLeft = 0;
inline constexpr int32_t kLayoutCentre = 1;
inline constexpr int32_t kLayoutRight = 2;

struct report_column {
  std::u16string caption;
  int32_t width = 100;
  int32_t alignment = kLayoutLeft;
  friend bool operator==(const report_column&, const report_column&) = default;
};

std::vector<report_column> parse_report_layout(std::u16string_view layout);

}  // namespace velmo
