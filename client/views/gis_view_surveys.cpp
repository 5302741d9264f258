// Vineyard survey cards (rili_sche_vino): the commands of menu 233. A new
// survey is drawn as a polygon (its card opens from the right-click
// callback), the card of the selected survey opens, and while editing the
// selected surveys become soil of code 410 in tolmsuolo, each grown by a
// fixed 3 m and divided by the parcels.
#include <vector>

#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "mapctl/spatial_ops.h"
#include "mapctl/table_ops.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kSurveys = "rili_sche_vino";
constexpr std::string_view kSurveysPicked = "rili_sche_vino_picked";
constexpr int32_t kPolygonMode = 7;
constexpr int32_t kVineyardCode = 410;
// The growth of every survey outline, metres; the survey's own row spacing
// is not used.
constexpr double kSurveyBuffer = 3.0;

void warn(const char* key) {
  ui::AfxMessageBox(theApp().message_catalogue.get(key, "warning", ""), ui::MB_OK);
}

// With nothing selected and exactly one survey in the layer, that one.
void select_lone_survey(map_control& map) {
  map_layer* surveys = map.find_layer(kSurveys);
  map_layer* picked = map.find_layer(kSurveysPicked);
  if (!surveys || !picked || !picked->is_selection()) return;
  if (picked->count() == 0 && surveys->count() == 1) {
    surveys->first();
    picked->pick_set()->add(surveys->current_id());
  }
}

void remove_scratch(map_control& map) {
  map.remove_layer("ll_tmp");
  map.remove_layer("ll_tmp2");
  map.remove_recordset("rs_tmp");
}

}  // namespace

void CGISView::OnNuovoRilievoVino() {
  CTolmviewV2Doc* doc = document();
  map_control& map = doc->map;
  if (doc->vine_survey_entity) doc->vine_survey_entity->Load(map, doc->main_session);
  map_layer* surveys = map.find_layer(kSurveys);
  if (!surveys || surveys->description.empty()) return;
  map.set_env(kSurveys, "drawing_polygon_cut:off");
  map_host_.set_cursor(kMapCursor);
  if (doc->link.mode() != kPolygonMode) {
    map.select_layer(kSurveys);
    doc->link.set_mode(kPolygonMode, kPolygonMode);
  }
}

void CGISView::OnSchedaRilievoVino() {
  CTolmviewV2Doc* doc = document();
  map_control& map = doc->map;
  select_lone_survey(map);
  map_layer* picked = map.find_layer(kSurveysPicked);
  if (picked && picked->count() > 1 && doc->outside.choose_in_selection)
    doc->outside.choose_in_selection(kSurveys, kSurveysPicked);
  picked = map.find_layer(kSurveysPicked);
  if (!picked || picked->count() != 1) {
    warn("err_sel_rilievo");
    return;
  }
  picked->first();
  const int32_t card = picked->get_long("iden_sche");
  if (doc->outside.survey_card) doc->outside.survey_card(card, 0);
  if (doc->vine_survey_entity) doc->vine_survey_entity->Load(map, doc->main_session);
}

void CGISView::OnSuoloDaRilievoVino() {
  CTolmviewV2Doc* doc = document();
  map_control& map = doc->map;
  if (doc->edit_lock_id == 0) {
    warn("entra_edit");
    return;
  }
  select_lone_survey(map);
  map_layer* picked = map.find_layer(kSurveysPicked);
  if (!picked || picked->count() == 0) {
    warn("err_sel_multi_rilievo");
    doc->ClearPicked();
    doc->NotifyViews(kSurveys);
    return;
  }
  map_layer* surveys = map.find_layer(kSurveys);
  map_layer* soil = map.find_layer("tolmsuolo");
  map_layer* measure = map.find_layer("ll_misura");
  remove_scratch(map);
  map_layer* grown = map.add_layer("ll_tmp", geometry_kind::polygon);
  if (!surveys || !soil || !measure || !grown) {
    remove_scratch(map);
    return;
  }
  // Soil without a code goes; the new polygons are those left without one.
  map.define_filter("flt_null_part", "cod_varieta is null");
  map.polygon_command("tolmsuolo", "filter_delete:flt_null_part");
  map.clear_layers("ll_tmp;ll_misura");
  std::vector<int32_t> chosen;
  for (picked->first(); !picked->eof(); picked->next()) chosen.push_back(picked->current_id());
  for (int32_t id : chosen) surveys->copy_record(*measure, id, 0);
  layer_copy_records(*measure, *grown);
  grown->offset_polygons(0, kSurveyBuffer);
  layer_difference(*soil, grown, kDefaultClipTolerance);
  layer_copy_records(*grown, *soil);
  for (soil->first(); !soil->eof(); soil->next())
    if (soil->is_null("cod_varieta")) soil->set_long("cod_varieta", kVineyardCode);
  map.spatial_operation("tolmsuolo", "tolmpart", "type=intersection_divide;clear:source");
  map.polygon_command("tolmsuolo", "resolve_intersections;decompose");
  map.clear_layers("ll_misura");
  remove_scratch(map);
  doc->ClearPicked();
  doc->NotifyViews("tolmsuolo");
}

}  // namespace velmo
