// One orthophoto year slot of the document: what the user chose for it and
// where its images come from. Slots are numbered 0 to 3 inside and 1 to 4
// for the user and in the settings keys (BACKGROUND orto_id_<n>,
// orto_cov_<n>, orto_ecw_<n>, orto_des_<n>).
#pragma once

#include <cstdint>
#include <string>

#include "client/raster/raster_mosaic.h"

namespace velmo {

struct ortofoto_slot {
  int32_t raster_id = 0;  // 0: none
  // Whole metres, -10 to 10, applied to the raster layer "0ortofoto".
  int32_t shift_x = 0;
  int32_t shift_y = 0;
  std::string folder;       // folder or coverage text
  std::string ecw_flag;     // "Y": a local ECW folder
  std::string description;  // as read; "N.D." when unknown
  // The slot's raster files (of an ECW folder), listed on its first load.
  CRasterMosaic mosaic;
};

}  // namespace velmo
