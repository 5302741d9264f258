#include "client/views/gis_view_archive.h"

#include <cstdint>

#include "core/bin_store.h"

namespace velmo {

std::optional<std::string> fetched_archive_content(bin_store& result) {
  result.rewind();
  result.get_int();
  for (int i = 0; i < 4; ++i)
    if (!result.get_string()) return std::nullopt;
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  result.get_blob(&bytes, &length);
  if (!bytes && length != 0) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

}  // namespace velmo
