// The side panel's commands on picked or listed parcels and islands
// (tool_panel.h): marking worked, the tree-unit lists, finding picks in the
// lists, the parcel note, the information pages and clearing selections.
//
// "assegna_nota_plav", request kind 2, marker form (core/bin_store.h): text
// note, long id_particella, long work list; executed only.
#include <string>
#include <vector>

#include "client/dialogs/nota.h"
#include "client/dialogs/service_table.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/tool_panel.h"
#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/ui/message_box.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char* kPicked = "_picked";
constexpr std::string_view kNoteService = "assegna_nota_plav";
constexpr const char* kHistoryPage = "tolmviewer/storiapart.jsp?id_particella=";
constexpr const char* kIslandPage = "isole/isola.action?op=datiGenerali&id_ilo=";
// The user settings of the built-in addresses (section USER).
constexpr const char* kUserSection = "USER";

std::u16string message(std::string_view key, std::string_view section, std::u16string_view def) {
  return theApp().message_catalogue.get_wstring(key, def, section);
}

std::string with_slash(std::string address) {
  if (address.empty() || address.back() != '/') address += '/';
  return address;
}

// The first picked record of `picked`; when none, the first selected row of
// `list` (a record id of `picked`'s data) joins the pick set first. False
// when there is still none.
bool first_picked_or_listed(map_layer& picked, const CReportCtrl& list) {
  picked.first();
  if (!picked.eof()) return true;
  const int row = list.GetNextSelectedItem(-1);
  if (row < 0 || !picked.pick_set()) return false;
  picked.pick_set()->add(static_cast<int32_t>(list.GetItemData(row)));
  picked.first();
  return !picked.eof();
}

}  // namespace

int32_t CToolPanel::OneObject(const std::string& layer, const CReportCtrl& list,
                              const char* id_field, const char* message_key) {
  CTolmviewV2Doc& doc = *document();
  const auto refuse = [&] {
    const std::u16string def = std::string_view(message_key) == "solo_una_isola"
                                   ? u"Selezionare una e una sola isola"
                                   : u"Selezionare una e una sola particella";
    ui::MessageBox(this, message(message_key, "error_edit", def),
                   message("lbl_error", "GLOBAL", u"Attenzione"), ui::MB_OK | ui::MB_ICONWARNING);
  };
  map_layer* picked = doc.map.find_layer(layer + kPicked);
  const int32_t count = picked ? picked->count() : 0;
  if (count > 1) {
    refuse();
    return 0;
  }
  int32_t id = 0;
  if (count == 1) {
    picked->first();
    id = picked->get_long(id_field);
  }
  if (id == 0) {
    if (list.GetSelectedCount() > 1) {
      refuse();
      return 0;
    }
    const int row = list.GetNextSelectedItem(-1);
    if (row < 0) return 0;
    map_layer* data = doc.map.find_layer(layer);
    if (!data || !data->seek(static_cast<int32_t>(list.GetItemData(row)))) return 0;
    id = data->get_long(id_field);
  }
  return id > 0 ? id : 0;
}

void CToolPanel::OnMarkParticellaLavorata() {
  CTolmviewV2Doc* doc = document();
  if (!doc || m_workParcelList.GetSelectionMark() < 0) return;
  map_layer* list = doc->map.find_layer(doc->work_area.list_layer);
  if (!list) return;
  for (int row = m_workParcelList.GetNextSelectedItem(-1); row >= 0;
       row = m_workParcelList.GetNextSelectedItem(row)) {
    if (!list->seek(static_cast<int32_t>(m_workParcelList.GetItemData(row)))) continue;
    const std::string label = list->get_text("comune") + " Part." + list->get_text("particella");
    const int32_t code = doc->MarkParticellaLavorata(list->get_long("id_particella"));
    if (code == 0) {
      doc->UpdateAllViews(nullptr);
      continue;
    }
    const std::string key = "error_" + std::to_string(code);
    ui::MessageBox(
        this, platform::cp1252_to_utf16(label) + u"\n\n" + message(key, "err_lav_part", u"Error"),
        message("error_caption", "err_lav_part", u"Error"), ui::MB_OK | ui::MB_ICONWARNING);
  }
}

void CToolPanel::OnUnarParticella() {
  CTolmviewV2Doc* doc = document();
  if (!doc || !doc->parcel_entity) return;
  const int32_t parcel =
      OneObject("tolmpart", m_parcelList, "id_particella", "solo_una_particella");
  if (parcel == 0 || !doc->show_unars) return;
  if (!doc->show_unars(parcel, 0)) return;
  if (map_layer* picked = doc->map.find_layer(std::string("tolmpart") + kPicked)) picked->clear();
}

void CToolPanel::OnUnarIsola() {
  CTolmviewV2Doc* doc = document();
  if (!doc || !doc->parcel_entity) return;
  const int32_t island = OneObject("ilo_azienda", m_islandList, "id_ilo", "solo_una_isola");
  if (island == 0 || !doc->show_unar_isola) return;
  const bool ok = doc->show_unar_isola(island);
  doc->map.repaint_now();
  if (!ok) return;
  if (map_layer* picked = doc->map.find_layer(std::string("ilo_azienda") + kPicked))
    picked->clear();
}

void CToolPanel::OnFindIsolaInList() {
  CTolmviewV2Doc* doc = document();
  if (!doc || !doc->island_entity) return;
  const map_layer* picked = doc->map.find_layer(doc->island_entity->GetLayerName() + kPicked);
  m_islandList.UnselectAll();
  if (picked && picked->pick_set() && picked->count() > 0) {
    for (int row = 0; row < m_islandList.GetItemCount(); ++row) {
      if (!picked->pick_set()->contains(static_cast<int32_t>(m_islandList.GetItemData(row))))
        continue;
      m_islandList.SelectItem(row);  // mark, selection, focus, scrolled to
    }
  }
  m_islandList.SetFocus();
}

void CToolPanel::OnFindParticellaInList() {
  CTolmviewV2Doc* doc = document();
  if (!doc || !doc->island_entity) return;
  const map_layer* picked = doc->map.find_layer(doc->work_area.layer + kPicked);
  map_layer* list = doc->map.find_layer(doc->work_area.list_layer);
  map_layer* area = doc->map.find_layer(doc->work_area.layer);
  m_workParcelList.UnselectAll();
  if (picked && picked->pick_set() && picked->count() > 0 && list && area) {
    for (int row = 0; row < m_workParcelList.GetItemCount(); ++row) {
      if (!list->seek(static_cast<int32_t>(m_workParcelList.GetItemData(row)))) continue;
      const int32_t id =
          area->recordset()->seek_key(std::to_string(list->get_long("id_particella")));
      if (id != 0 && picked->pick_set()->contains(id)) m_workParcelList.SelectItem(row);
    }
  }
  m_workParcelList.SetFocus();
}

void CToolPanel::OnNotaParticella() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  map_layer* picked = doc->map.find_layer(std::string("tolmpart") + kPicked);
  if (!picked || !first_picked_or_listed(*picked, m_parcelList)) return;
  const int32_t parcel = picked->get_long("id_particella");
  CNota note(this);
  if (note.DoModal() != ui::IDOK) return;
  bin_store params = bin_store::init_marked();
  params.put_string(platform::utf16_to_cp1252(note.note));
  params.put_long(parcel);
  params.put_long(doc->work_list_id);
  if (service_reply* reply = doc->map.execute_service(2, doc->main_session, kMainApplication,
                                                      kNoteService, &params, "")) {
    reply->set_handling("execute_service", false);
    doc->map.wait_replies_default_caption();
  }
}

// ---- information pages ----

namespace {

// The GIS parameter's base address, else the built-in one: "http://" + the
// server's host + the path of production or of tests, production when the
// host is the setting's; with a final "/".
std::string base_address(CTolmviewV2Doc& doc, std::string_view parameter,
                         const char* production_key, const char* production_path,
                         const char* test_key, const char* test_path) {
  std::string base = doc.GetGisParam(parameter);
  if (base.empty()) {
    const server_session* s = doc.map.find_server_id(doc.main_session);
    const std::string host = s ? s->address : std::string();
    const settings_store& settings = theApp().user_settings;
    const std::string production_host = settings.get("HostProduzione", kUserSection, "");
    const bool production = !production_host.empty() && compare_nocase(host, production_host) == 0;
    base = production
               ? settings.get(production_key, kUserSection, "http://" + host + production_path)
               : settings.get(test_key, kUserSection, "http://" + host + test_path);
  }
  return with_slash(base);
}

}  // namespace

std::string CToolPanel::HistoryBaseAddress() {
  return base_address(*document(), "TV2_TOLMURL", "TolmUrlProduzione", "/tolmcatasto/",
                      "TolmUrlTest", "/tolmcatasto-controlli/");
}

std::string CToolPanel::IslandBaseAddress() {
  return base_address(*document(), "TV2_CONVOCAURL", "ConvocaUrlProduzione", "/tolmconvoca/",
                      "ConvocaUrlTest", "/tolmconvoca/");
}

void CToolPanel::OnInfoEntita() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  const auto chosen = SelectedLayer();
  if (!chosen) return;
  const std::string& name = chosen->second;
  map_layer* picked = doc->map.find_layer(name + kPicked);
  if (!picked) return;
  const std::string history = HistoryBaseAddress();
  const std::string island = IslandBaseAddress();
  std::string address;
  if (compare_nocase(name, "tolmpart") == 0) {
    if (first_picked_or_listed(*picked, m_parcelList))
      address = history + kHistoryPage + std::to_string(picked->get_long("id_particella"));
  } else if (compare_nocase(name, "area_lav") == 0) {
    picked->first();
    if (picked->eof()) {
      // A listed row is a record of the list layer: its parcel is found in
      // the work area through the key index, as the find command does.
      map_layer* list = doc->map.find_layer(doc->work_area.list_layer);
      map_layer* area = doc->map.find_layer(doc->work_area.layer);
      const int row = m_workParcelList.GetNextSelectedItem(-1);
      if (row >= 0 && list && area && picked->pick_set() &&
          list->seek(static_cast<int32_t>(m_workParcelList.GetItemData(row))))
        if (const int32_t id =
                area->recordset()->seek_key(std::to_string(list->get_long("id_particella")));
            id != 0)
          picked->pick_set()->add(id);
      picked->first();
    }
    if (!picked->eof())
      address = history + kHistoryPage + std::to_string(picked->get_long("id_particella"));
  } else if (compare_nocase(name, "ilo_azienda") == 0) {
    if (first_picked_or_listed(*picked, m_islandList))
      address = island + kIslandPage + std::to_string(picked->get_long("id_ilo"));
  } else if (compare_nocase(name, "shapefile") == 0) {
    ui::MessageBox(this, platform::cp1252_to_utf16(ShapefileListing()),
                   message("lbl_info", "GLOBAL", u"Informazione"),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  if (address.empty()) return;
  doc->ShowWebPage(this, address);
  doc->ClearPicked();
}

void CToolPanel::OnClearSelections() {
  if (CTolmviewV2Doc* doc = document()) doc->ClearPicked();
}

}  // namespace velmo
