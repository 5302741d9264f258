#include "client/dialogs/scegli_codici.h"

#include <mutex>

#include "client/dialogs/service_table.h"
#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"
#include "server/service_reply.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kTempLayer = "tmp_ricerca";
constexpr std::string_view kTempColumns = "id_filtro int,cod_filtro string,descrizione string";
constexpr std::string_view kUses = "cod_utilizzo";
constexpr std::string_view kVarieties = "cod_varieta";
constexpr std::string_view kFilter = "filtro_vari";
constexpr char16_t kEveryCode[] = u"TUTTI I CODICI";
constexpr int32_t kQuery = 1;

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ui::ControlKind;
    using ui::ctl;
    constexpr uint32_t kList = ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS;
    ui::DialogTemplate t;
    t.caption = u"Dialog";
    t.controls = {
        ctl(ControlKind::Static, ui::IDC_STATIC, u"Filtro sui codici:").at(0, 0),
        ctl(ControlKind::Static, ui::IDC_STATIC, u"Codice varieta:").at(0, 1).span(1, 2),
        ctl(ControlKind::ListView, IDC_CODICI_FILTRI, u"", kList).at(1, 0).size(270, 120),
        ctl(ControlKind::ListView, IDC_CODICI_VARIETA, u"", kList)
            .at(1, 1)
            .span(3, 2)
            .size(320, 280),
        ctl(ControlKind::Static, ui::IDC_STATIC, u"Codice utilizzo:").at(2, 0),
        ctl(ControlKind::ListView, IDC_CODICI_UTILIZZI, u"", kList).at(3, 0).size(270, 120),
        ctl(ControlKind::Static, ui::IDC_STATIC, u"", ui::WS_BORDER).at(4, 0).span(1, 3).size(0, 2),
        ctl(ControlKind::Button, ui::IDOK, u"Scegli", ui::BS_DEFPUSHBUTTON).at(5, 1),
        ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(5, 2),
    };
    ui::resources::add_dialog(IDD_SCEGLI_CODICI, std::move(t));
  });
}

// The value of the row holding the list's selection mark; 0 without one.
int32_t marked_data(const CReportCtrl& list) {
  const int row = list.GetSelectionMark();
  return row >= 0 && row < list.GetItemCount() ? int32_t(int64_t(list.GetItemData(row))) : 0;
}

void add_every_code_row(CReportCtrl& list) {
  list.SetItemData(list.InsertItem(kReportAppend, u"0", {kEveryCode}), 0);
}

}  // namespace

VELMO_BEGIN_MESSAGE_MAP(CScegliCodici, ui::Dialog)
ui::on_notify(ui::NM_CLICK, IDC_CODICI_FILTRI, &CScegliCodici::OnFilterClick),
    ui::on_notify(ui::NM_CLICK, IDC_CODICI_UTILIZZI, &CScegliCodici::OnUseClick),
    VELMO_END_MESSAGE_MAP()

        CScegliCodici::CScegliCodici(map_control* map, int32_t server_id, int32_t work_id,
                                     ui::Wnd* parent)
    : Dialog((register_template(), IDD_SCEGLI_CODICI), parent),
      map(map),
      server_id(server_id),
      work_id(work_id) {
  Create(parent, false);
}

void CScegliCodici::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_CODICI_FILTRI, filter_list);
  ui::DDX_Control(dx, IDC_CODICI_UTILIZZI, use_list);
  ui::DDX_Control(dx, IDC_CODICI_VARIETA, variety_list);
}

bool CScegliCodici::OnInitDialog() {
  Dialog::OnInitDialog();
  filter_list.SetColumnHeader(u"Cod, 50; Filtro, 200");
  use_list.SetColumnHeader(u"Cod, 50; Utilizzo, 200");
  variety_list.SetColumnHeader(u"Cod, 50; Varieta, 200; Utilizzo, 50");
  LoadCodici();
  return true;
}

void CScegliCodici::LoadCodici() {
  if (work_id == loaded_work_id) return;
  filter_list.DeleteAllItems();
  use_list.DeleteAllItems();
  variety_list.DeleteAllItems();
  // A filter of an earlier work must not restrict this one's varieties
  // while the filter list reads "TUTTI I CODICI".
  map->clear_layers(kFilter);
  make_table_layer(*map, kTempLayer, kTempColumns);
  bin_store params = bin_store::init_marked();
  params.put_int(work_id);
  params.finish();
  const struct {
    std::string_view service;
    const bin_store* params;
    std::string_view layer;
  } requests[] = {{"elenco_utilizzi", nullptr, kUses},
                  {"elenco_varieta", nullptr, kVarieties},
                  {"elenco_filtri_lavoro", &params, kTempLayer}};
  service_reply* replies[3] = {};
  bool all = true;
  for (size_t i = 0; i < 3; ++i) {
    replies[i] = map->execute_service(kQuery, server_id, kMainApplication, requests[i].service,
                                      requests[i].params, "");
    all = all && replies[i] != nullptr;
  }
  bool loaded = false;
  if (!all) {
    for (service_reply* r : replies)
      if (r) map->release_reply(r->id);
  } else {
    for (size_t i = 0; i < 3; ++i)
      map->set_reply_handling(replies[i]->id, requests[i].layer, true, "", kDefaultWaitCaption, "");
    int32_t errors = 0;
    map->wait_replies(errors);
    if (errors > 0) ui::MessageBeep(ui::MB_ICONEXCLAMATION);
    loaded = errors == 0;
  }
  if (loaded) {
    add_every_code_row(filter_list);
    if (map->prepare_layer(kTempLayer, false, true, ""))
      for (map_layer* l = map->find_layer(kTempLayer); !l->eof(); l->next())
        filter_list.SetItemData(filter_list.InsertItem(kReportAppend, l->get_wtext("cod_filtro"),
                                                       {l->get_wtext("descrizione")}),
                                uint64_t(int64_t(l->get_long("id_filtro"))));
    filter_list.SelectItem(0);
    add_every_code_row(use_list);
    if (map_layer* l = map->find_layer(kUses))
      for (l->first(); !l->eof(); l->next())
        use_list.SetItemData(
            use_list.InsertItem(kReportAppend, l->get_wtext("id"), {l->get_wtext("descr")}),
            uint64_t(int64_t(l->get_long("id"))));
    use_list.SelectItem(0);
    FillVarieties();
    loaded_work_id = work_id;
  }
  map->remove_layer(kTempLayer);
  map->remove_recordset(kTempLayer);
}

void CScegliCodici::FillVarieties() {
  const int32_t use = marked_data(use_list);
  variety_list.DeleteAllItems();
  map->select_layer(kFilter);
  if (!map->prepare_layer(kVarieties, false, true, "")) return;
  map_layer* filter = map->find_layer(kFilter);
  const bool every = filter == nullptr || filter->count() == 0;
  for (map_layer* l = map->find_layer(kVarieties); !l->eof(); l->next()) {
    const bool passes_filter = every || filter->recordset()->seek_key(l->get_text("id")) != 0;
    const bool passes_use = use == 0 || l->get_long("id_utilizzo") == use;
    if (!passes_filter || !passes_use) continue;
    variety_list.SetItemData(
        variety_list.InsertItem(kReportAppend, l->get_wtext("id"),
                                {l->get_wtext("descr"), l->get_wtext("id_utilizzo")}),
        uint64_t(int64_t(l->get_long("id"))));
  }
}

void CScegliCodici::OnFilterClick() {
  const int row = filter_list.GetSelectionMark();
  int32_t filter = 0;
  if (row < 0 || row >= filter_list.GetItemCount()) {
    map->clear_layers(kFilter);
    FillVarieties();
  } else {
    filter = int32_t(int64_t(filter_list.GetItemData(row)));
  }
  bin_store params = bin_store::init_marked();
  params.put_int(filter);
  params.finish();
  service_reply* reply =
      map->execute_service(kQuery, server_id, kMainApplication, "elenco_filtri_vari", &params, "");
  if (!reply) return;
  map->set_reply_handling(reply->id, kFilter, true, "", kDefaultWaitCaption, "");
  int32_t errors = 0;
  map->wait_replies(errors);
  if (errors > 0) ui::MessageBeep(ui::MB_ICONEXCLAMATION);
  else FillVarieties();
}

void CScegliCodici::OnUseClick() { FillVarieties(); }

void CScegliCodici::OnOK() {
  const int row = variety_list.GetSelectionMark();
  if (row < 0 || row >= variety_list.GetItemCount()) return;
  const auto variety = int32_t(int64_t(variety_list.GetItemData(row)));
  if (on_chosen) on_chosen(on_chosen_user, variety);
  EndDialog(ui::IDOK);
}

}  // namespace velmo
