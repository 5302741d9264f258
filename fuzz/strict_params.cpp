// The GIS server's strict decoding of service parameters. Input: u8 L;
// when L < 128 the layout is layout L mod 14 of the table below (those of
// the main program's services), else the next L - 128 bytes are the layout
// itself; the rest is the parameter block.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "gisserver/save_services.h"
#include "gisserver/strict_params.h"

using namespace gisserver;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kLayouts[] = {
      "i", "bTT", "ib", "isssii", "iiTTiitTTt", "*[t]", "?[nti][iiiint]*[iiidddd]", "tn",
      // The save's services: the save, the worked parcels' three forms,
      // fresh keys, islands.
      std::string(kSaveLayout), "*[ntTTTTii]|*[ntTTTTii]*[ntTTTTii]*[i]|ntTTTTii", "*[]", "*[i]",
      // The vineyard card's update and insert.
      "EtiiEiiiiiiiiiiiiiiiiiTIi", "gEtiiEiiiiiiiiiiiiiiiiigdgdTI"};
  velmo_fuzz::fuzz_input in(data, size);
  const uint8_t l = in.u8();
  const std::string_view layout =
      l < 128 ? std::string_view(kLayouts[l % std::size(kLayouts)]) : in.take(l - 128u);
  strict_params p;
  std::string why;
  if (!decode_strict(layout, in.rest(), p, why)) {
    velmo_fuzz::touch(why);
    return 0;
  }
  for (const strict_value& v : p.values) velmo_fuzz::touch(v.text);
  for (const auto& list : p.lists)
    for (const auto& item : list)
      for (const strict_value& v : item) velmo_fuzz::touch(v.text);
  return 0;
}
