#include "client/tolmview_doc.h"

#include "client/dialogs/impianto_regolare.h"
#include "client/dialogs/lookups.h"
#include "client/dialogs/multi_sel.h"
#include "client/dialogs/scheda_ril_vino.h"
#include "client/dialogs/unars.h"
#include "client/document/unar_isola.h"
#include "client/tolmview_app.h"
#include "client/unar/prog_poligono.h"
#include "client/user_settings.h"
#include "client/views/ortofoto_image_service.h"
#include "platform/base/codepage.h"
#include "server/server_session.h"
#include "terrain3d/terrain3d.h"

namespace velmo {

namespace {

// The figure being drawn: a dark outline over a light, mostly clear fill.
constexpr platform::gfx::Color kDrawingLine{255, 50, 50, 50};
constexpr platform::gfx::Color kDrawingFill{80, 210, 210, 180};

bool is_drawing_mode(int32_t mode) {
  switch (mode) {
    case 1:
    case 5:
    case 7:
    case 8:
    case 12:
    case 16:
      return true;
    default:
      return false;
  }
}

std::string login_prompt() { return theApp().message_catalogue.get("login", "login", ""); }

}  // namespace

CTolmviewV2Doc::CTolmviewV2Doc(const std::string& library_folder) {
  work_area.work_list_id = &work_list_id;
  work_area.campaign_year = &campaign_year;
  point_grid_reset(plant_grid);
  outside.collect_prog_poligono = [](map_layer& layer) {
    ProgPoligonoLists lists;
    CollectProgPoligono(layer, lists);
    return lists.reference;
  };
  outside.assign_missing_prog_poligono = [](map_layer& layer, const std::vector<int32_t>& noted) {
    ProgPoligonoLists lists;
    lists.reference = noted;
    AssignMissingProgPoligono(lists, layer);
  };
  outside.insert_scatto = [this](int32_t angle, double x, double y) { InsertScatto(angle, x, y); };
  outside.add_pianta_at_point = [this](double x, double y) { AddPiantaAtPoint(x, y); };
  outside.merge_piante_groups = [this] { MergePianteGroups(); };
  outside.regular_planting = [this](platform::ui::Wnd* parent) {
    CImpiantoRegolare planting(&map, &plant_grid, parent);
    return planting.DoModal() == platform::ui::IDOK;
  };
  outside.add_piante_grid = [this] { AddPianteGrid(); };
  outside.survey_card = [this](int32_t card_id, int32_t polygon_id) {
    CSchedaRilVino card(RilievoContext(), card_id, polygon_id);
    card.DoModal();
  };
  outside.choose_code = [this](std::string_view layer,
                               platform::ui::Wnd* parent) -> std::optional<std::string> {
    CLookups look(&map, std::string(layer), 0, parent, false, nullptr, main_session,
                  &theApp().message_catalogue);
    if (look.DoModal() != platform::ui::IDOK) return std::nullopt;
    return look.codes;
  };
  outside.choose_in_selection = [this](std::string_view data, std::string_view selection) {
    map_layer* records = map.find_layer(data);
    map_layer* picked = map.find_layer(selection);
    if (!records || !picked) return;
    CMultiSelDlg choose(&map, records, picked);
    choose.DoModal();
  };
  show_unars = [this](int32_t parcel, int32_t soil_polygon) {
    unars_context c;
    c.map = &map;
    c.catalogue = &theApp().message_catalogue;
    c.server_id = main_session;
    c.user_name = user_name;
    c.id_indirizzo = id_indirizzo;
    c.ortofoto_id = theApp().ortho_id;
    c.detail = UnarDetailContext();
    c.server_time = [this] { return GetServerTime(); };
    c.save = [this](int32_t p) { return SaveUnars(p); };
    c.reload_soil = [this] {
      if (soil_entity) soil_entity->Load(map, main_session);
    };
    c.start_split_drawing = [this] {
      pending_action = kPendingVineyardSplit;
      link.set_mode(7, 0);
    };
    CUnars list(std::move(c), parcel, soil_polygon);
    return list.DoModal() == platform::ui::IDOK;
  };
  show_unar_isola = [this](int32_t id_ilo) {
    CUnarIsola island(this, id_ilo);
    return island.DoModal() == platform::ui::IDOK;
  };
  link.show_message(login_prompt(), 3);
  link.set_drawing_colours(kDrawingLine, kDrawingFill);
  pending_action = 0;
  CancelDrawing();
  link.show_message("", 0);
  if (footprint_library.load("tarnooliar.dll", library_folder)) {
    oli_get_ntt_ingombro =
        reinterpret_cast<oli_get_ntt_ingombro_fn>(footprint_library.symbol("oli_get_ntt_ingombro"));
    oli_free_mem_ntt =
        reinterpret_cast<oli_free_mem_ntt_fn>(footprint_library.symbol("oli_free_mem_ntt"));
  }
  footprint_flag = false;
  view_3d_opened = false;
}

CTolmviewV2Doc::~CTolmviewV2Doc() {
  // The tool window destroys the edit palette, so it goes first.
  edit_tools.reset();
  oli_get_ntt_ingombro = nullptr;
  oli_free_mem_ntt = nullptr;
  footprint_library.unload();
  CloseSession();
  if (view_3d_opened) Reset_dll_3D();
  if (!ortofoto_data_folder.empty()) {
    for (int32_t slot = 0; slot < 4; ++slot) PurgeEcwCache(ortofoto_data_folder, slot);
    PurgeLatestRasterCache(ortofoto_data_folder);
  }
  pending_tree_points.clear();
  point_grid_destroy(plant_grid);
  new_entities.clear();
  entities.clear();
  // The map control goes with the members, after the entities.
}

bool CTolmviewV2Doc::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  SetTitle(platform::cp1252_to_utf16(kBuildVersion));
  return true;
}

bool CTolmviewV2Doc::OnOpenDocument(const std::string&) { return true; }

void CTolmviewV2Doc::CloseSession() {
  if (main_session != 0) {
    if (server_session* s = map.find_server_id(main_session)) s->close();
    link.show_message(login_prompt(), 3);
  }
  entities.clear();
}

void CTolmviewV2Doc::CancelDrawing() {
  if (is_drawing_mode(link.mode())) link.set_mode(0, 0);
}

}  // namespace velmo
