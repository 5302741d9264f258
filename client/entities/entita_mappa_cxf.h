// The CXF map entity (kind 15): a sheet's parcels and outline in the land
// registry's coordinates with their calibration. Its id is the CXF map's.
// Load reads the map into cxf_particella_calib and cxf_foglio_calib (the
// map's own frame) and the calibration's control points into cali_points,
// then ApplyCalibration maps the map onto the program's map in
// cxf_particella and cxf_foglio; SaveCalibration stores cali_points as a
// new calibration (request layout in entita_mappa_cxf.cpp). Every layer it
// uses is made by the document beforehand (the login's set-up,
// CreateCxfLayers, CreateCalibPointLayers); a missing one is skipped.
// Ownership and threads as entitaBase: each operation blocks the UI thread
// while it waits for its replies.
#pragma once

#include <cstdint>
#include <string_view>

#include "client/entities/entita_base.h"

namespace velmo {

class entitaMappaCxf : public entitaBase {
 public:
  entitaMappaCxf() : entitaBase(15) {}

  int32_t transform_type = 0;  // tarnocode of the loaded calibration; 0: none
  int32_t calibration_id = 0;  // ID_CALI of the loaded or last saved one

  // ---- CXF maps and calibration (entita_mappa_cxf.cpp) ----
  // Forgets the transform type, empties puntio and puntid, loads the map
  // and its calibration's points, then applies them; true when the replies
  // came without server error (false keeps the mapped layers as they were).
  bool Load(map_control& map, int32_t server_id) override;
  // Reloads only the map in its own frame; false when neither request
  // could be sent or a server error came back.
  virtual bool LoadCxfLayers(map_control& map, int32_t server_id);
  // Refills cxf_particella and cxf_foglio with the map mapped through the
  // control points of cali_points (the first record gives the calibration
  // id and type when none is held); with type 0 they stay empty. When the
  // points are too many for every subset to be tried (mapctl/
  // control_points.h), the map's bottom message says so. True.
  virtual bool ApplyCalibration(map_control& map, int32_t server_id);
  // Stores cali_points under new ids of CALI_SEQ; true when the server took
  // it, and the new calibration id is then held. Without one id for the
  // calibration and one per point nothing is sent.
  virtual bool SaveCalibration(map_control& map, int32_t server_id, std::string_view user_name);
};

}  // namespace velmo
