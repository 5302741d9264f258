// The getCoverages reply: the coverages (image services by name) that the
// server offers, as the value store it fills, little-endian without
// presence markers:
//   s32 n, then n times: u16 length + codice bytes, u16 length +
//   descrizione bytes, four f64 (the coverage's extent, not used here)
// Outside bytes: the reading stops at the first entry whose texts are cut
// or missing, whatever n announces, and a double is stepped over only while eight
// bytes remain. Pure; any thread.
#pragma once

#include <string>
#include <vector>

#include "core/bin_store.h"

namespace velmo {

struct coverage_entry {
  std::string codice;
  std::string descrizione;
};

inline std::vector<coverage_entry> read_coverage_list(bin_store& store) {
  std::vector<coverage_entry> out;
  if (store.remaining() < 4) return out;
  const int32_t n = store.get_long();
  // A length prefix read past the end would read as an empty text.
  auto text = [&store](std::string& into) {
    if (store.remaining() < 2) return false;
    const char* t = store.get_string();
    if (t == nullptr) return false;
    into.assign(t, store.text_length());
    return true;
  };
  for (int32_t i = 0; i < n; ++i) {
    coverage_entry e;
    if (!text(e.codice) || !text(e.descrizione)) break;
    for (int k = 0; k < 4 && store.remaining() >= 8; ++k) store.get_double();
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace velmo
