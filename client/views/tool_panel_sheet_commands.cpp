// The side panel's sheet, CXF and work-list commands (tool_panel.h): the
// sheet context menu, the CXF menu's calibration, the "Lavorazione" menu
// with its two work-list windows, and the browser's sheet callback with
// the print run's prints.
#include <optional>
#include <string>

#include "client/dialogs/foglio_label.h"
#include "client/dialogs/lookups.h"
#include "client/dialogs/nota.h"
#include "client/dialogs/service_table.h"
#include "client/dialogs/work_list_browser.h"
#include "client/entities/entita_frame.h"
#include "client/entities/entita_lookup.h"
#include "client/entities/entita_mappa_cxf.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/parcel_work_list.h"
#include "client/views/tool_panel.h"
#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/message_box.h"
#include "server/server_connection.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int32_t kSheetKind = 2;
constexpr int32_t kCxfKind = 15;
// Print pages in pixels (width, height).
constexpr int32_t kA3[2] = {4795, 3342};
constexpr int32_t kA4[2] = {3342, 2315};
constexpr const char16_t* kIgnoredName = u"non mi interessa";

std::u16string message(std::string_view key, std::string_view section, std::u16string_view def) {
  return theApp().message_catalogue.get_wstring(key, def, section);
}

// The user of the connection tagged "gis"; "" without one.
std::string gis_user(const map_control& map) {
  const server_connection* c = map.find_connection("gis");
  return c ? c->user : std::string();
}

// A table layer over the document's named recordset, filled by `fill` and
// shown in the look-up dialog; the layer goes whatever the dialog returned.
template <class Fill>
bool look_up(CTolmviewV2Doc& doc, ui::Wnd* parent, const char* layer, const char* recordset,
             lookup_entity* entity, Fill fill, std::string& codes) {
  doc.map.add_layer(layer, geometry_kind::none, recordset);
  fill();
  CLookups look(&doc.map, layer, 0, parent, true, entity, doc.main_session,
                &theApp().message_catalogue);
  const bool ok = look.DoModal() == ui::IDOK;
  doc.map.remove_layer(layer);
  if (ok) codes = look.codes;
  return ok;
}

}  // namespace

// ---- menu 181: the selected sheet ----

void CToolPanel::OnLoadAreaLavToDo() { LoadSheetWorkArea(2); }
void CToolPanel::OnLoadAreaLavAll() { LoadSheetWorkArea(3); }
void CToolPanel::OnLoadIsoleToDo() { LoadIsoleFoglio(true, false); }
void CToolPanel::OnLoadIsoleAll() { LoadIsoleFoglio(false, false); }
void CToolPanel::OnLoadIsoleVassoio() { LoadIsoleFoglio(false, true); }

void CToolPanel::OnElencoParticelleFoglio() {
  CTolmviewV2Doc* doc = document();
  auto* sheet = dynamic_cast<entitaFoglio*>(BlockEntity(m_blockList.GetSelectionMark()));
  if (!doc || !sheet) return;
  // Chosen rows serve only the double-click jump.
  std::optional<entita_lookup> parcels;
  if (doc->parcel_entity) parcels.emplace(*doc->parcel_entity);
  std::string codes;
  look_up(
      *doc, this, "tmp_lista", "pkid_descrizione", parcels ? &*parcels : nullptr,
      [&] { sheet->ListParticelle(doc->map, doc->main_session, "tmp_lista"); }, codes);
}

void CToolPanel::OnScaricaLimiteParticelle() {
  CTolmviewV2Doc* doc = document();
  const entitaBase* sheet = BlockEntity(m_blockList.GetSelectionMark());
  if (!doc || !sheet || sheet->GetKind() != kSheetKind) return;
  if (auto* parcels = dynamic_cast<entitaParticelle*>(doc->parcel_entity))
    parcels->LoadFoglio(doc->map, doc->main_session, sheet->GetId());
}

void CToolPanel::OnSegnalaBackoffice() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  if (doc->edit_tools) {
    ui::MessageBox(this, message("err_esci", "error_edit", u"Uscire dalla fase di editing grafico"),
                   message("lbl_info", "GLOBAL", u"Informazione"),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  auto* sheet = dynamic_cast<entitaFoglio*>(BlockEntity(m_blockList.GetSelectionMark()));
  if (!sheet) return;
  CNota note(this);
  if (note.DoModal() != ui::IDOK) return;
  sheet->SegnalaBackoffice(doc->map, doc->main_session, note.note, gis_user(doc->map));
}

void CToolPanel::OnLoadCxf() {
  CTolmviewV2Doc* doc = document();
  auto* sheet = dynamic_cast<entitaFoglio*>(BlockEntity(m_blockList.GetSelectionMark()));
  if (!doc || !sheet) return;
  std::string codes;
  if (!look_up(
          *doc, this, "tmp_lista_data", "pkid_data_descrizione", nullptr,
          [&] { sheet->ListCxf(doc->map, doc->main_session, "tmp_lista_data"); }, codes))
    return;
  // With several chosen maps the first code counts.
  const int32_t code = string_to_int(codes);
  entitaMappaCxf map_entity;
  map_entity.SetKeys(sheet->GetName(), sheet->GetDescription(), code, 0);
  doc->NewEntita(&map_entity);
  m_blockList.UnselectAll();
  m_blockList.SetSelectionMark(m_lastAddedRow);
  m_blockList.SelectItem(m_lastAddedRow);
  if (auto* added = dynamic_cast<entitaMappaCxf*>(BlockEntity(m_blockList.GetSelectionMark())))
    added->Load(doc->map, doc->main_session);
}

// ---- menus 149 and 226 ----

void CToolPanel::OnZoomExtent() {
  CTolmviewV2Doc* doc = document();
  if (entitaBase* e = BlockEntity(m_blockList.GetSelectionMark()); doc && e) e->ZoomTo(doc->map);
}

void CToolPanel::OnSaveCxfCalibration() {
  CTolmviewV2Doc* doc = document();
  auto* cxf = dynamic_cast<entitaMappaCxf*>(BlockEntity(m_blockList.GetSelectionMark()));
  if (!doc || !cxf || cxf->GetKind() != kCxfKind) return;
  cxf->SaveCalibration(doc->map, doc->main_session, gis_user(doc->map));
}

void CToolPanel::OnTakeCalibPoint() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  if (doc->CreateCalibPointLayers()) doc->UpdateAllViews(nullptr);
  doc->map.show_message(
      to_narrow(message("prendi_punto", "calib", u"Prendi punto di calibrazione")), 0);
  doc->pending_action = CTolmviewV2Doc::kPendingNumberedPoint;
  doc->link.set_mode(1, 1);
}

// ---- menu "Lavorazione" ----

void CToolPanel::OnElencoLavorazione() {
  CTolmviewV2Doc* doc = document();
  if (!doc || doc->main_session == 0) return;
  if (!m_workListBrowser) {
    m_workListBrowser = std::make_unique<CLavoraElenco>(&doc->map, doc->main_session,
                                                        doc->campaign_year, doc->work_list_id);
    m_workListBrowser->SetSheetCallback(&CToolPanel::SheetCallback, this);
    m_workListBrowser->municipality_loader = [doc](int32_t municipality) {
      entitaComune comune;
      comune.SetKeys(kIgnoredName, kIgnoredName, municipality, 0);
      comune.Load(doc->map, doc->main_session);
    };
    m_workListBrowser->Create(this, false);
  }
  // The work list may have changed since: taken like the year.
  m_workListBrowser->year = doc->campaign_year;
  m_workListBrowser->work_list_id = doc->work_list_id;
  m_workListBrowser->ShowWindow(true);
  m_workListBrowser->BringWindowToTop();
}

void CToolPanel::OnElencoPerParticella() {
  CTolmviewV2Doc* doc = document();
  if (!doc || doc->main_session == 0) return;
  if (!m_parcelWorkListDlg) {
    m_parcelWorkListDlg = std::make_unique<CListaPartLavo>(doc, this);
    m_parcelWorkListDlg->Create(this, false);
  }
  m_parcelWorkListDlg->ShowWindow(true);
  m_parcelWorkListDlg->BringWindowToTop();
}

void CToolPanel::OnAttivaRilievoCampo() {
  if (CTolmviewV2Doc* doc = document()) doc->StartRilievoCampo();
}

void CToolPanel::OnDisattivaRilievoCampo() {
  if (CTolmviewV2Doc* doc = document()) {
    doc->field_check_date.clear();
    doc->technician_code.clear();
  }
}

void CToolPanel::OnSvuotaVassoio() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  const server_connection* gis = doc->map.find_connection("gis");
  if (!gis) return;
  bin_store params = bin_store::init_marked();
  params.put_string(gis->user);
  if (service_reply* reply = doc->map.execute_service(2, doc->main_session, kMainApplication,
                                                      "delete_vassoio_user", &params, "")) {
    doc->map.set_reply_handling(reply->id, "execute_service", false, "", kDefaultWaitCaption, "");
    int32_t errors = 0;
    doc->map.wait_replies(errors);
  }
}

// ---- the browser's sheet ----

void CToolPanel::SheetCallback(void* panel) {
  static_cast<CToolPanel*>(panel)->OpenSheetFromWorkList();
}

void CToolPanel::OpenSheetFromWorkList() {
  CTolmviewV2Doc* doc = document();
  CLavoraElenco* browser = m_workListBrowser.get();
  const CLavoraElenco::sheet_entry* chosen = browser ? browser->ChosenSheet() : nullptr;
  if (!doc || !chosen) return;
  entitaFoglio sheet;
  sheet.SetKeys(MakeFoglioLabel(browser->municipality_name, browser->section, chosen->sheet_number),
                int_to_wstring(chosen->sheet_number), chosen->sheet_id, chosen->municipality_id);
  doc->filter_number = browser->sector_at_sheet_load;
  doc->filter_text = browser->kind_at_sheet_load;
  doc->filter_user_tray = browser->tray_used;
  // A sheet the block list holds already is made current again, as a new
  // one would be, and not listed twice.
  int row = -1;
  for (int r = 0; r < m_blockList.GetItemCount() && row < 0; ++r)
    if (entitaBase* e = BlockEntity(r); e && e->GetKind() == 2 && e->GetId() == chosen->sheet_id)
      row = r;
  const auto select = [this](int r) {
    m_blockList.UnselectAll();
    m_blockList.SetSelectionMark(r);
    m_blockList.SelectItem(r);
    m_blockList.SetItemState(r, ui::LVIS_FOCUSED, ui::LVIS_FOCUSED);
    m_blockList.EnsureVisible(r);
  };
  if (row >= 0) {
    select(row);
    doc->SetCurrentEntita(*BlockEntity(row));
    LoadIsoleFoglio(true, doc->filter_user_tray);
    doc->filter_user_tray = false;
  } else {
    doc->NewEntita(&sheet);
    row = m_lastAddedRow;
  }
  select(row);
  // The browser's kind narrowed the islands just loaded: the user is told,
  // and the next load from the block list goes without it.
  if (!doc->filter_text.empty()) {
    doc->map.set_message(
        u"Foglio dall'elenco di lavorazione: sono mostrate solo le isole di "
        u"lavorazione \"" +
            CLavoraElenco::KindText(doc->filter_text) + u"\"",
        0);
    doc->filter_text.clear();
  }
  if (!browser->printing) return;
  OnLoadEntity();
  // The print shows every parcel of the sheet, not those a view loaded.
  if (auto* parcels = dynamic_cast<entitaParticelle*>(doc->parcel_entity))
    parcels->LoadFoglio(doc->map, doc->main_session, chosen->sheet_id);
  const int32_t* page = browser->a4 ? kA4 : kA3;
  CGISView* view = doc->map_view;
  if (print_sheet) print_sheet(page[0], page[1]);
  else if (view) view->StampaFoglio(page[0], page[1]);
  if (!browser->last_sheet) return;
  if (print_overview) print_overview(page[0], page[1]);
  else if (view) view->StampaQuadroUnione(page[0], page[1]);
}

}  // namespace velmo
