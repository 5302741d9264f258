// Vineyard splitting: the soil polygons of a vineyard tree unit (S, loaded
// by the tree-unit dialog into svc:gis:suolo_da_scomporre) split along the
// drawn outline of the rows (M, ll_misura) grown by half the row spacing:
// what lies inside becomes code 418 (ll_tmp), the rest 417 (ll_tmp2).
//
// scomposizione_vigneti, request kind 4: list 1, per record of ll_tmp then
// of ll_tmp2, the fields id_particella, prog_poligono, unar, cod_varieta
// by their column types in S and the polygon blob (mapctl/store_filler.h);
// list 2, one item {long parcel, long id_indirizzo, text user}, the parcel
// being the last record's. After success lavora_particella_lav (kind 4)
// with one list of one work-context block.
#include <algorithm>

#include "client/entities/entita_request.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "mapctl/spatial_ops.h"
#include "mapctl/store_filler.h"
#include "mapctl/table_ops.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kToSplit = "svc:gis:suolo_da_scomporre";
constexpr std::string_view kOutline = "ll_misura";
constexpr std::string_view kCovered = "ll_tmp";
constexpr std::string_view kRest = "ll_tmp2";
constexpr std::string_view kScratchRecordset = "rs_tmp";
constexpr int32_t kCoveredCode = 418;
constexpr int32_t kRestCode = 417;
// Half the row spacing in centimetres, capped, in metres.
constexpr double kMaxHalfSpacingCm = 300;
constexpr int32_t kListRequestKind = 4;
constexpr std::string_view kSplitService = "scomposizione_vigneti";
constexpr std::string_view kWorkedService = "lavora_particella_lav";
constexpr std::string_view kExecution = "execute_service";
constexpr std::string_view kFields = "id_particella,prog_poligono,unar,cod_varieta,geom:polygon";

std::string catalogue(const char* key, const char* section) {
  return theApp().message_catalogue.get(key, section, "");
}

void remove_scratch(map_control& map) {
  map.remove_layer(kCovered);
  map.remove_layer(kRest);
  map.remove_recordset(kScratchRecordset);
}

// Item per record of the layer, its code forced; the last parcel id.
int32_t put_records(map_layer& layer, int32_t code, bin_store& params) {
  const store_filler filler;
  int32_t parcel = 0;
  for (layer.first(); !layer.eof(); layer.next()) {
    layer.set_long("cod_varieta", code);
    parcel = layer.get_long("id_particella");
    params.put_item_mark();
    filler.fill(layer, params, kFields);
  }
  return parcel;
}

}  // namespace

void CTolmviewV2Doc::ScomponiVigneti() {
  if (ui::MessageBox(nullptr, catalogue("controllo_scomponi", "info_edit"),
                     catalogue("lbl_info", "GLOBAL"),
                     ui::MB_ICONQUESTION | ui::MB_YESNO) != ui::IDYES)
    return;
  remove_scratch(map);
  map_layer* covered = map.add_layer(kCovered, geometry_kind::polygon);
  map_layer* rest = map.add_layer(kRest, geometry_kind::polygon);
  map.bind_layer_recordset(kToSplit, kCovered);
  map.bind_layer_recordset(kToSplit, kRest);
  map_layer* soil = map.find_layer(kToSplit);
  map_layer* outline = map.find_layer(kOutline);
  if (soil && soil->count() > 0 && outline) {
    soil->first();
    const double half_spacing =
        std::min(soil->get_double("sesto_tra_file") * 0.5, kMaxHalfSpacingCm);
    outline->offset_polygons(0, half_spacing / 100);
  }
  if (soil && covered && rest) {
    layer_copy_records(*soil, *covered);
    layer_clip(*covered, outline, kDefaultClipTolerance);
    layer_copy_records(*soil, *rest);
    layer_difference(*rest, outline, kDefaultClipTolerance);
  }
  if (!covered || covered->count() == 0) {
    ui::MessageBox(nullptr, catalogue("no_418", "info_edit"), catalogue("lbl_info", "GLOBAL"),
                   ui::MB_ICONINFORMATION | ui::MB_OK);
  } else {
    bin_store params = bin_store::init_marked();
    int32_t parcel = 0;
    bool filled = true;
    try {
      parcel = put_records(*covered, kCoveredCode, params);
      if (rest->count() > 0) parcel = put_records(*rest, kRestCode, params);
    } catch (const ex_store_filler&) {
      filled = false;  // S lacks a column of the request: nothing goes
    }
    params.put_end_mark();
    params.put_item_mark();
    params.put_long(parcel);
    params.put_long(id_indirizzo);
    params.put_string(user_name);
    params.put_end_mark();
    const entita_reply split = filled && parcel != 0
                                   ? entita_request(map, main_session, kListRequestKind,
                                                    kSplitService, params, kExecution, false)
                                   : entita_reply::not_sent;
    if (split == entita_reply::ok) {
      bin_store worked = bin_store::init_marked();
      worked.put_item_mark();
      AddLavorazioneParams(worked, parcel, "");
      worked.put_end_mark();
      entita_request(map, main_session, kListRequestKind, kWorkedService, worked, kExecution,
                     false);
    }
    if (split != entita_reply::not_sent && soil_entity) soil_entity->Load(map, main_session);
  }
  map.clear_layers(kToSplit);
  remove_scratch(map);
}

}  // namespace velmo
