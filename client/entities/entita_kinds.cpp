#include "client/entities/entita_kinds.h"

namespace velmo {

namespace {

using z = entita_zoom;
constexpr int32_t w = kEntitaWindow;

// Soil and plants replace the parcel constructor's texts and empty its ext
// layer; kind 15 keeps a loader text its own loader never uses.
constexpr entita_kind_row kRows[kEntitaKinds] = {
    {1, u"Comune", "gis_comu", "gis_comu", "gis_comu", "", "", z::instance_layer, 0},
    {2, u"Foglio", "gis_tavo_foglio", "gis_tavo_foglio", "gis_tavo_foglio", "", "",
     z::instance_layer, 0},
    {3, u"Part.", "tolmpart", "tolmpart", "load_tolmpart", "tolmpart_ext", "", z::layer, w},
    {4, u"Soggetto", "ilo_azienda", "ilo_azienda", "load_isole", "", "", z::layer, 0},
    {5, u"Suolo", "tolmsuolo", "tolmsuolo", "load_tolmsuolo", "", "", z::layer, w},
    {6, u"Lav.", "area_lav", "area_lav_gis", "load_area_lav_foglio", "", "", z::layer, 0},
    {7, u"S.Mass", "suolo_cont", "suolo_cont", "load_suolo_continuo", "", "", z::layer, w},
    {8, u"Isole", "ilo_azienda", "ilo_azienda", "load_isole_vista", "", "", z::layer, w},
    {9, u"Ovr", "overlayFromId", "", "load_overlay", "", "", z::layer, w},
    {10, u"Sosp", "sospensioni", "sospensioni", "load_sospensioni", "", "", z::layer, w},
    {11, u"Piante", "tolmpiante", "tolmpiante", "load_tolmpiante", "", "", z::layer, w},
    {12, u"GPS", "pocket_gpspolygons", "", "get_poligoni_gps", "", "get_poligoni_CONDIZ_gps",
     z::instance_layer, w},
    {13, u"Scatto", "tv2_scatti", "", "get_scatti", "", "", z::instance_layer, w},
    {14, u"Foto c.", "tolmfotc", "", "get_fotocampo", "", "", z::instance_layer, w},
    {15, u"CXF", "cxf_particella", "", "get_fotocampo", "", "", z::instance_layer, w},
    {16, u"Rilievi Vino", "rili_sche_vino", "", "get_rili_sche_vino", "", "", z::instance_layer,
     w},
};

}  // namespace

const entita_kind_row* find_entita_kind(int32_t kind) {
  if (kind < 1 || kind > kEntitaKinds) return nullptr;
  return &kRows[kind - 1];
}

}  // namespace velmo
