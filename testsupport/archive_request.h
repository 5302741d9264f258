// A store request for an archive as the map control's callers build it: the
// file name, the content as a block, then an optional text and an optional
// block (absent: a 0 marker). A store with markers; see server/archive_store.h.
#pragma once

#include <string>

#include "core/bin_store.h"

namespace velmo::testing {

inline bin_store archive_request(const std::string& name, const std::string& content,
                                 const std::string* text = nullptr,
                                 const std::string* block = nullptr) {
  bin_store r(1);
  r.put_string(name);
  r.put_blob(content.data(), uint32_t(content.size()));
  if (text)
    r.put_string(*text);
  else
    r.put_marker(0);
  if (block)
    r.put_blob(block->data(), uint32_t(block->size()));
  else
    r.put_marker(0);
  return r;
}

}  // namespace velmo::testing
