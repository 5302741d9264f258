#include "client/editing/unar_commands.h"

#include <string_view>

#include "client/editing/edit_message.h"
#include "client/editing/soil_layer_names.h"
#include "client/tolmview_doc.h"
#include "mapctl/map_control.h"
#include "mapctl/spatial_ops.h"
#include "mapctl/table_ops.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

using soil_layer_names::kParcels;
using soil_layer_names::kParcelsPicked;
using soil_layer_names::kSoil;
using soil_layer_names::kSoilPicked;
constexpr std::string_view kBand = "tmp_graf_s1";
constexpr std::string_view kRest = "tmp_graf_s2";

void tell(ui::Wnd* owner, std::string_view key, std::u16string_view text) {
  ShowEditMessage(owner, key, text, "lbl_suolo", u"Suolo");
}

// The selection layer when it holds exactly one record, made current.
map_layer* only_one(map_control& map, std::string_view name) {
  map_layer* picked = map.find_layer(name);
  if (!picked || picked->count() != 1) return nullptr;
  picked->first();
  return picked;
}

void show(CTolmviewV2Doc& doc, int32_t parcel, int32_t soil_polygon) {
  if (doc.show_unars) doc.show_unars(parcel, soil_polygon);
}

}  // namespace

void UnarOfSuolo(CTolmviewV2Doc& doc, ui::Wnd* owner) {
  map_layer* soil = only_one(doc.map, kSoilPicked);
  if (!soil) {
    tell(owner, "solo_un_suolo", u"Selezionare uno e un solo pol. suolo");
    return;
  }
  const int32_t number = soil->get_long("prog_poligono");
  show(doc, soil->get_long("id_particella"), number);
}

void UnarOfParticella(CTolmviewV2Doc& doc, ui::Wnd* owner) {
  map_layer* parcel = only_one(doc.map, kParcelsPicked);
  if (!parcel) {
    tell(owner, "solo_una_particella", u"Selezionare una e una sola particella");
    return;
  }
  show(doc, parcel->get_long("id_particella"), 0);
}

void SplitSuoloOnBuffer(CTolmviewV2Doc& doc, ui::Wnd* owner) {
  map_control& map = doc.map;
  map_layer* picked = map.find_layer(kSoilPicked);
  map_layer* soil = map.find_layer(kSoil);
  map_layer* parcels = map.find_layer(kParcels);
  if (!picked || !soil || !parcels || picked->count() != 1) {
    tell(owner, "solo_un_suolo", u"Selezionare uno e un solo pol. suolo");
    return;
  }
  picked->first();
  map.remove_layer(kBand);
  map.remove_layer(kRest);
  map.add_layer(kBand, geometry_kind::polygon);
  map.add_layer(kRest, geometry_kind::polygon);
  map_layer* band = map.find_layer(kBand);
  map_layer* rest = map.find_layer(kRest);
  if (band && rest) {
    layer_copy_records(*parcels, *rest);
    layer_copy_records(*picked, *band);
    band->offset_polygons(0, kSplitBandWidth);
    map.spatial_operation(kBand, kSoilPicked, "type:difference");
    map.spatial_operation(kRest, kBand, "type:difference");
    layer_copy_records(*rest, *band);
    layer_intersection_divide(*soil, *band, kDefaultClipTolerance);
  }
  map.remove_layer(kRest);
  map.remove_layer(kBand);
}

}  // namespace velmo
