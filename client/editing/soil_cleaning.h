// The soil tab's "Pulizia geometrie" of the editing tool window, and the
// three parcel tools that are not active. The cleaning repairs the soil
// layer "tolmsuolo" with the map control's text commands and layer
// operations, in a fixed order: outlines rectified (tolerance 0.0001),
// overlaps resolved, slivers ("gaps", "polygon_gaps") and holes of at most
// 50 m² inside the parcels filled by the neighbouring polygons, soil and
// plants divided by the parcels, multi-part polygons split and, parcel by
// parcel, polygons below the parcel's area limit (parcel area × 0.05,
// truncated, within 25 and 100, plus 1) merged into their neighbours.
//
// Soil without "cod_varieta" counts as a gap piece: it is merged into a
// neighbour or deleted. A parcel whose soil needed no merge keeps its
// records and ids; one that did gets its soil polygons as new records.
// The temporary layers "ll_tmp" and "tolmsuolo_part" and the recordset
// "rs_tmp" are gone afterwards, "tolmsuolo_picked" is empty; the filters
// "flt_null_part" and "flt_canc_not_hole" stay defined. Nothing is asked
// or reported, and missing layers are not checked for: each operation
// does nothing on a layer that is not there.
//
// Borrow the document and the map control. UI thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::ui {
class Wnd;
}

namespace velmo {

class CTolmviewV2Doc;
class map_control;
class settings_store;

// Command ids of the tool window.
inline constexpr int32_t ID_EDIT_CLEAN_SUOLO = 32983;
inline constexpr int32_t ID_EDIT_VERTEX_EDIT = 32811;
inline constexpr int32_t ID_EDIT_VERTEX_SNAP = 32978;
inline constexpr int32_t ID_EDIT_CLEAN_PARTICELLE = 32982;

// The limit below which a polygon of a parcel of that area is merged: the
// threshold trunc(area × 0.05) kept within 25 and 100, plus 1.
int32_t CleanAreaLimit(double parcel_area);

// One gap step on `layer`: `mode` "gaps" or "polygon_gaps" finds the gap
// polygons, the layer loses what they cover, and the pieces are merged
// into neighbouring polygons (or deleted when they touch none).
void CleanGaps(map_control& map, std::string_view mode, std::string_view layer);
// The hole step: pieces of the parcels of "tolmpart" that no polygon of
// `layer` covers, of at most 50 m² each, merged into the layer's polygons
// (or deleted when they touch none).
void FillHoles(map_control& map, std::string_view layer);
// The last pass of the cleaning, parcel by parcel of "tolmpart" (in its
// order): the soil polygons of the parcel are composed with its area
// limit in "tolmsuolo_part" and, when any merged, replace the parcel's
// records in "tolmsuolo" as new records; then the map is repainted and
// "tolmsuolo_part" removed.
void ComposeSuoloByParticella(map_control& map);
// The whole cleaning of "tolmsuolo" (command 32983).
void OnCleanSuolo(CTolmviewV2Doc& doc);

// Commands 32811, 32978 and 32982: each only tells the user, in a box
// owned by `owner`, that the function is not active (error_edit/non_attiva
// captioned GLOBAL/lbl_info, information icon).
void OnVertexEdit(platform::ui::Wnd* owner, const settings_store& catalogue);
void OnVertexSnap(platform::ui::Wnd* owner, const settings_store& catalogue);
void OnCleanParticelle(platform::ui::Wnd* owner, const settings_store& catalogue);

}  // namespace velmo
