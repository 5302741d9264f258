#include "client/editing/soil_import.h"

#include <algorithm>
#include <string>

#include "client/dialogs/buffer_val.h"
#include "client/editing/soil_layer_names.h"
#include "client/entities/entita_request.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/unar/prog_poligono.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "mapctl/polygon_repair.h"
#include "mapctl/table_ops.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

using namespace soil_layer_names;
constexpr std::string_view kImportLayer = "tmp_graf_s";
constexpr std::string_view kSpacingService = "unar_sesto_particella";
constexpr std::string_view kSpacingReply = "svc:gis:unar_sesto_particella";
constexpr int32_t kVineCode = 410;
constexpr int32_t kMaxSpacingCm = 600;
// Less than this in all (m²) is not worth adding.
constexpr double kLeastArea = 2.0;
constexpr int32_t kAsked = -1, kFromServer = -2;

const import_row kRows[] = {
    {32851, 193, u"Da layer isola", "ilo_azienda_picked", false, 0},
    {32852, 193, u"Da layer particelle", "tolmpart_picked", false, 0},
    {32856, 193, u"Da layer area lavoro", "area_lav_picked", false, 0},
    {32857, 193, u"Da layer suolo refresh", "suolo_cont_picked", false, 0},
    {32964, 193, u"Da layer poligoni GPS (ritaglia importato)", "pocket_gpspolygons_picked", false,
     0},
    {32975, 193, u"Da layer poligoni GPS (ritaglia suolo presente)", "pocket_gpspolygons_picked",
     true, 0},
    {33020, 193, u"Buffer Suolo", "tolmsuolo_picked", true, kAsked},
    {33022, 193, u"Buffer Vigneto Art. 75", "tolmsuolo_picked", true, kFromServer},
    {32885, 196, u"Da layer Isola", "ilo_azienda_picked", false, 0},
    {32886, 196, u"Da layer particelle", "tolmpart_picked", false, 0},
    {32887, 196, u"Da layer area lavoro", "area_lav_picked", false, 0},
    {32889, 196, u"Da layer suolo", "tolmsuolo_picked", false, 0},
};

// The entity's number in the document's table; 0 (no entity) when absent.
int32_t entity_number(const CTolmviewV2Doc& doc, const entitaBase* entity) {
  if (!entity) return 0;
  for (const auto& [number, e] : doc.entities)
    if (e.get() == entity) return number;
  return 0;
}

// The records of `layer` with ids above `last`, picked in its selection.
void pick_new(map_control& map, std::string_view layer, uint32_t last) {
  map_layer* data = map.find_layer(layer);
  map_layer* picked = map.find_layer(std::string(layer) + "_picked");
  if (!data || !picked || !picked->is_selection()) return;
  picked->clear();
  std::vector<int32_t> ids;
  data->all_ids(ids);
  for (int32_t id : ids)
    if (uint32_t(id) > last) picked->pick_set()->add(id);
  picked->notify();
}

void warn(ui::Wnd* owner, std::string_view key, std::u16string_view text) {
  const settings_store& catalogue = theApp().message_catalogue;
  ui::MessageBox(owner, catalogue.get_wstring(key, text, "error_edit"),
                 catalogue.get_wstring("lbl_info", u"Informazione", "GLOBAL"),
                 ui::MB_ICONEXCLAMATION | ui::MB_OK);
}

}  // namespace

std::span<const import_row> ImportRows() { return kRows; }

soil_import::soil_import(CTolmviewV2Doc& doc, ui::Wnd* owner,
                         std::function<void()> update_selection_info)
    : doc_(doc), owner_(owner), update_selection_info_(std::move(update_selection_info)) {}

void soil_import::refresh() {
  if (update_selection_info_) update_selection_info_();
}

void soil_import::ImportIntoSuolo(std::string_view source_name, bool cut_existing,
                                  int32_t buffer_cm) {
  map_control& map = doc_.map;
  if (!doc_.CheckLayerLoaded(entity_number(doc_, doc_.soil_entity))) return;
  map_layer* source = map.find_layer(source_name);
  map_layer* soil = map.find_layer(kSoil);
  if (!source || !soil) return;

  map.remove_layer(kImportLayer);
  map.add_layer(kImportLayer, geometry_kind::polygon, kSoil);
  map_layer* imported = map.find_layer(kImportLayer);
  ProgPoligonoLists numbers;
  CollectProgPoligono(*soil, numbers);
  if (imported) {
    layer_copy_records(*source, *imported);
    if (buffer_cm > 0) imported->offset_polygons(0, buffer_cm / 100.0);
    layer_resolve_intersections(*imported);
    map.spatial_operation(kImportLayer, kParcels, "type=intersection_divide;clear:source");
    if (cut_existing) map.spatial_operation(kSoil, kImportLayer, "type:difference");
    else map.spatial_operation(kImportLayer, kSoil, "type:difference");
    if (imported->area(0) > kLeastArea) {
      const uint32_t last = soil->recordset()->last_id();
      layer_copy_records(*imported, *soil);
      pick_new(map, kSoil, last);
      doc_.DecomposeLayer();
    }
  }
  refresh();
  map.remove_layer(kImportLayer);
  AssignMissingProgPoligono(numbers, *soil);
  map.invalidate();
}

void soil_import::ImportIntoCurrentLayer(std::string_view source_name) {
  if (doc_.current_overlay < 0 || size_t(doc_.current_overlay) >= doc_.overlay_entities.size())
    return;
  entitaBase* overlay = doc_.overlay_entities[size_t(doc_.current_overlay)];
  if (!overlay) return;
  const std::string target_name = overlay->GetLayerName();
  if (!doc_.CheckLayerLoaded(entity_number(doc_, overlay))) return;
  map_control& map = doc_.map;
  map.add_layer(kImportLayer, geometry_kind::polygon);
  map_layer* imported = map.find_layer(kImportLayer);
  map_layer* source = map.find_layer(source_name);
  map_layer* target = map.find_layer(target_name);
  if (imported && source && target) {
    layer_copy_records(*source, *imported);
    map.spatial_operation(kImportLayer, target_name, "type:difference");
    if (imported->area(0) > kLeastArea) {
      const uint32_t last = target->recordset()->last_id();
      layer_copy_records(*imported, *target);
      pick_new(map, target_name, last);
    }
  }
  refresh();
  map.remove_layer(kImportLayer);
  map.invalidate();
}

void soil_import::OnBufferSuolo() {
  CBufferVal dialog(theApp().user_settings, owner_);
  if (dialog.DoModal() != ui::IDOK) return;
  ImportIntoSuolo(kSoilPicked, true, dialog.m_nBufferCm);
}

void soil_import::OnBufferVigneto() {
  map_control& map = doc_.map;
  map_layer* picked = map.find_layer(kSoilPicked);
  if (!picked || picked->count() == 0) return;
  picked->first();
  if (picked->get_long("cod_varieta") != kVineCode)
    warn(owner_, "no_410", u"Il poligono selezionato non \u00E8 di tipo 410 VINO");
  bin_store params = bin_store::init_marked();
  params.put_long(picked->get_long("id_particella"));
  params.put_long(picked->get_long("prog_poligono"));
  // Emptied on arrival, so no earlier reply is counted.
  if (entita_request(map, doc_.main_session, 1, kSpacingService, params, "svc:layer", true) ==
      entita_reply::ok) {
    int32_t spacing = 0;
    if (map_layer* reply = map.find_layer(kSpacingReply)) {
      for (reply->first(); !reply->eof(); reply->next()) spacing = reply->get_long("sesto");
      reply->clear();
    }
    spacing = std::min(spacing, kMaxSpacingCm);
    if (spacing != 0) {
      ImportIntoSuolo(kSoilPicked, true, int32_t(spacing * 0.5));
      return;
    }
  }
  warn(owner_, "no_unar", u"Nessuna unar collegata al poligono corrente");
}

void soil_import::OnImportSuoloFromIsola() { RunImportCommand(32851); }
void soil_import::OnImportSuoloFromParticelle() { RunImportCommand(32852); }
void soil_import::OnImportSuoloFromAreaLav() { RunImportCommand(32856); }
void soil_import::OnImportSuoloFromSuoloCont() { RunImportCommand(32857); }
void soil_import::OnImportSuoloFromGpsCutImported() { RunImportCommand(32964); }
void soil_import::OnImportSuoloFromGpsCutExisting() { RunImportCommand(32975); }
void soil_import::OnImportOverlayFromIsola() { RunImportCommand(32885); }
void soil_import::OnImportOverlayFromParticelle() { RunImportCommand(32886); }
void soil_import::OnImportOverlayFromAreaLav() { RunImportCommand(32887); }
void soil_import::OnImportOverlayFromSuolo() { RunImportCommand(32889); }

bool soil_import::RunImportCommand(int32_t id) {
  const auto found = std::find_if(std::begin(kRows), std::end(kRows),
                                  [id](const import_row& r) { return r.id == id; });
  if (found == std::end(kRows)) return false;
  const import_row& r = *found;
  if (r.buffer_cm == kAsked) OnBufferSuolo();
  else if (r.buffer_cm == kFromServer) OnBufferVigneto();
  else if (r.menu == IDR_MENU_IMPORT_SUOLO) ImportIntoSuolo(r.source, r.cut, r.buffer_cm);
  else ImportIntoCurrentLayer(r.source);
  return true;
}

}  // namespace velmo
