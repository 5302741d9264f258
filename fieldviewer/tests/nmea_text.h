// Sentences for the tests: "$" + body + "*" + its checksum + CR LF.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "fieldviewer/nmea.h"

namespace velmo::fieldviewer {

inline std::string nmea(std::string_view body) {
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", unsigned(nmea_checksum(body)));
  return "$" + std::string(body) + tail;
}

}  // namespace velmo::fieldviewer
