// The CXF map entity (kind 15): a sheet's parcels and outline in the land
// registry's coordinates with their calibration. Ownership and threads as
// entitaBase.
#pragma once

#include <cstdint>

#include "client/entities/entita_base.h"

namespace velmo {

class entitaMappaCxf : public entitaBase {
 public:
  entitaMappaCxf() : entitaBase(15) {}

  int32_t transform_type = 0;  // tarnocode of the loaded calibration; 0: none
  int32_t calibration_id = 0;  // ID_CALI of the loaded or last saved one
};

}  // namespace velmo
