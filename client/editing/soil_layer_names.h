// The map layers the editing commands work on, named once for them.
#pragma once

#include <string_view>

namespace velmo::soil_layer_names {

inline constexpr std::string_view kSoil = "tolmsuolo";
inline constexpr std::string_view kSoilPicked = "tolmsuolo_picked";
inline constexpr std::string_view kParcels = "tolmpart";
inline constexpr std::string_view kParcelsPicked = "tolmpart_picked";
inline constexpr std::string_view kPlants = "tolmpiante";
inline constexpr std::string_view kPlantsPicked = "tolmpiante_picked";

}  // namespace velmo::soil_layer_names
