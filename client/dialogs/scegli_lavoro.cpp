#include "client/dialogs/scegli_lavoro.h"

#include "client/dialogs/choice_template.h"
#include "client/dialogs/service_table.h"
#include "core/bin_store.h"
#include "core/settings_store.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kTempLayer = "tmp_ricerca";
constexpr std::string_view kJobsLayer = "ll_lavori";

struct mode_def {
  const char* caption_key;  // section "scegli_dlg"
  const char* service;
  const char* columns;      // of the reply layer
  const char* code_column;  // the row's first text
  const char* text_column;  // its second; "" = "Annualita " + the code
  const char* data_column;  // the row's value; "" = none
};

constexpr mode_def kModes[] = {
    {"caption_lavoro", "elenco_lavori", "id_lavoro int,anno int,descrizione string(255)", "anno",
     "descrizione", "id_lavoro"},
    {"caption_anno", "anno_lavori", "anno int", "anno", "", "anno"},
    {"caption_elenco", "elenco_lavorazione",
     "id_lav int,provrif string(20),descrizione string(255)", "provrif", "descrizione", "id_lav"},
    {"caption_tecnico", "elenco_tecnici", "COD_TECNICO string(20),descrizione string(255)",
     "COD_TECNICO", "descrizione", ""},
};

}  // namespace

CScegliLavoro::CScegliLavoro(map_control* map, int32_t server_id, std::string user_name,
                             int32_t mode, const settings_store& catalogue, ui::Wnd* parent)
    : Dialog(register_choice_template(IDD_SCEGLI_LAVORO, u"Selezionare lavorazione",
                                      ui::ctl(ui::ControlKind::ListView, IDC_SCEGLI_LIST, u"",
                                              ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS)
                                          .size(320, 200)),
             parent),
      map(map),
      server_id(server_id),
      user_name(std::move(user_name)),
      mode(mode),
      catalogue_(catalogue) {}

void CScegliLavoro::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_SCEGLI_LIST, list);
}

bool CScegliLavoro::OnInitDialog() {
  Dialog::OnInitDialog();
  const mode_def& m = kModes[mode >= 0 && mode <= 3 ? mode : 0];
  list.SetColumnHeader(u"Codice, 100; Descrizione, 200");
  SetWindowText(catalogue_.get_wstring(m.caption_key, u"Choose", "scegli_dlg"));

  bin_store params = bin_store::init_marked();
  if (mode == kTechnicians) {
    params.put_int(work_list_id);
  } else {
    params.put_string(user_name);
    if (mode == kYears) {
      params.put_null();  // in place of the year
    } else {
      params.put_int(year);
    }
  }
  // Jobs stay in the map for the work-list browser; the other lists go.
  const std::string_view reply_layer = mode == kJobs ? kJobsLayer : kTempLayer;
  make_table_layer(*map, reply_layer, m.columns);
  switch (call_service_into(*map, 1, server_id, m.service, &params, reply_layer)) {
    case service_table_result::errors:
      ui::MessageBeep(ui::MB_ICONEXCLAMATION);
      break;
    case service_table_result::loaded:
      if (map->prepare_layer(reply_layer, false, true, "")) {
        map_layer* layer = map->find_layer(reply_layer);
        for (; !layer->eof(); layer->next()) {
          std::u16string code = layer->get_wtext(m.code_column);
          std::u16string text =
              *m.text_column ? layer->get_wtext(m.text_column) : u"Annualita " + code;
          int row = list.InsertItem(kReportAppend, code, std::vector<std::u16string>{text});
          if (*m.data_column)
            list.SetItemData(row, uint64_t(int64_t(layer->get_long(m.data_column))));
        }
      }
      break;
    case service_table_result::no_reply:
      break;
  }
  map->remove_layer(kTempLayer);
  map->remove_recordset(kTempLayer);
  return true;
}

void CScegliLavoro::OnOK() {
  UpdateData(true);
  const int row = list.GetSelectionMark();
  if (row < 0 || row >= list.GetItemCount()) {
    ui::MessageBeep(ui::MB_ICONEXCLAMATION);
    return;
  }
  const int32_t data = int32_t(int64_t(list.GetItemData(row)));
  const std::string first = platform::utf16_to_cp1252(list.GetItemTextW(row, 0));
  switch (mode) {
    case kJobs:
      job_id = data;
      break;
    case kYears:
      year = data;
      break;
    case kWorkLists:
      work_list_id = data;
      reference_province = first;
      break;
    case kTechnicians:
      technician_code = first;
      break;
  }
  EndDialog(ui::IDOK);
}

}  // namespace velmo
