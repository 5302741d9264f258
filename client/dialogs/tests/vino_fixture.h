// The demo's vineyard surveys, parcels and tree-unit decode table loaded
// into the main program's standing layers, for the tests of the survey
// card, its browser and the multiple-selection dialog.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "client/dialogs/service_table.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"

namespace velmo::testing {

// Both demo sheets.
inline constexpr double kDemoWest = 2479000, kDemoEast = 2481000, kDemoSouth = 4639600,
                        kDemoNorth = 4640400;

// A box of four doubles without markers, then `nulls` null values.
inline bin_store demo_box_params(int nulls = 0) {
  bin_store p(0);
  for (double v : {kDemoWest, kDemoSouth, kDemoEast, kDemoNorth}) p.put_double(v);
  for (int i = 0; i < nulls; ++i) p.put_byte(0);
  p.finish();
  return p;
}

// The demo's surveys into "rili_sche_vino", its parcels into "tolmpart" and
// its decode table into "tolmunar_deco"; true when all three loaded.
inline bool load_vino_demo(map_control& map, int32_t server_id) {
  const bin_store surveys = demo_box_params();
  const bin_store parcels = demo_box_params(2);
  return call_service_into(map, 1, server_id, "get_rili_sche_vino", &surveys, "rili_sche_vino") ==
             service_table_result::loaded &&
         call_service_into(map, 1, server_id, "load_tolmpart", &parcels, "tolmpart") ==
             service_table_result::loaded &&
         call_service_into(map, 1, server_id, "decodifiche_unar", nullptr, "tolmunar_deco") ==
             service_table_result::loaded;
}

}  // namespace velmo::testing
