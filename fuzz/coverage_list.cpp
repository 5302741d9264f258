// The main program's reading of the getCoverages reply
// (client/document/coverage_list.h). Input: the value store's bytes as the
// reply leaves them.
#include <cstdint>

#include "client/document/coverage_list.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo::bin_store store(0);
  store.attach(data, uint32_t(size));
  // Never more entries than their smallest size (two empty texts) allows.
  const auto entries = velmo::read_coverage_list(store);
  if (entries.size() > size / 4 + 1) __builtin_trap();
  for (const auto& e : entries) {
    velmo_fuzz::touch(e.codice);
    velmo_fuzz::touch(e.descrizione);
  }
  return 0;
}
