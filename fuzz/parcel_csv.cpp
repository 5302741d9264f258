// The wine list loader's CSV lines: each input line (cut at "\n", as the
// loader reads its file) split into fields and checked as a parcel row.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "winelists/vineloader/parcel_csv.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (size_t from = 0; from <= text.size();) {
    const size_t end = std::min(text.find('\n', from), text.size());
    std::vector<std::string> fields = split_csv_line(std::string(text.substr(from, end - from)));
    velmo_fuzz::touch(check_parcel_row(fields));
    for (const std::string& f : fields) velmo_fuzz::touch(is_upper_alnum(f) ? "1" : "0");
    from = end + 1;
  }
  return 0;
}
