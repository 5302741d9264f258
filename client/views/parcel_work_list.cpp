#include "client/views/parcel_work_list.h"

#include <mutex>
#include <vector>

#include "client/dialogs/service_table.h"
#include "client/entities/entita_lookup.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"
#include "server/service_reply.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kService = "elenco_di_lav_particella";
constexpr std::string_view kMarkService = "lavora_particella_lav";
constexpr const char16_t* kLayout =
    u"Istat, 60; C.F., 60; C.N., 60; Fog, 50; Part., 60; S, 30;D.Lav, 130;U.Lav, 80";

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ui::ControlKind;
    using ui::ctl;
    constexpr int32_t kLabel = 1100;
    ui::DialogTemplate t;
    t.caption = u"Elenco particelle";
    t.controls = {
        ctl(ControlKind::ListView, IDC_LISTA_PART_LIST, u"", ui::LVS_SHOWSELALWAYS)
            .at(0, 0)
            .span(1, 4)
            .size(600, 260),
        ctl(ControlKind::Static, kLabel, u"Codice fiscale comune").at(1, 0),
        ctl(ControlKind::Edit, IDC_LISTA_PART_COMUNE).at(1, 1).size(80),
        ctl(ControlKind::CheckBox, IDC_LISTA_PART_LAVORATE, u"Vedi anche lavorate").at(1, 2),
        ctl(ControlKind::CheckBox, IDC_LISTA_PART_VASSOIO, u"Filtro vassoio").at(1, 3),
        ctl(ControlKind::Button, IDC_LISTA_PART_CARICA, u"Carica lista").at(2, 0),
        ctl(ControlKind::Button, IDC_LISTA_PART_GIS, u"GIS").at(2, 1),
        ctl(ControlKind::Button, IDC_LISTA_PART_MARCA, u"Marca come lavorata").at(2, 2),
        ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla", ui::BS_DEFPUSHBUTTON).at(2, 3),
        ctl(ControlKind::Button, ui::IDOK, u"OK", ui::WS_HIDDEN).at(3, 3),
    };
    ui::resources::add_dialog(IDD_LISTA_PART_LAVO, std::move(t));
  });
}

std::u16string message(std::string_view key, std::string_view section, std::u16string_view def) {
  return theApp().message_catalogue.get_wstring(key, def, section);
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CListaPartLavo, ui::Dialog)
  ui::on_bn_clicked(IDC_LISTA_PART_CARICA, &CListaPartLavo::OnCaricaLista),
  ui::on_bn_clicked(IDC_LISTA_PART_GIS, &CListaPartLavo::OnGis),
  ui::on_bn_clicked(IDC_LISTA_PART_MARCA, &CListaPartLavo::OnMarcaLavorata),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CListaPartLavo::CListaPartLavo(CTolmviewV2Doc* doc, ui::Wnd* parent)
    : Dialog((register_template(), IDD_LISTA_PART_LAVO), parent), doc_(doc) {}

void CListaPartLavo::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_LISTA_PART_LIST, list);
  ui::DDX_Text(dx, IDC_LISTA_PART_COMUNE, municipality_code);
  ui::DDX_Check(dx, IDC_LISTA_PART_LAVORATE, also_worked);
  ui::DDX_Check(dx, IDC_LISTA_PART_VASSOIO, tray);
}

void CListaPartLavo::OnCancel() { ShowWindow(false); }

void CListaPartLavo::OnCaricaLista() {
  ui::WaitCursor wait;
  list.SetColumnHeader(kLayout);
  list.DeleteAllItems();
  UpdateData(true);
  if (!doc_) return;
  bin_store params = bin_store::init_marked();
  if (also_worked) params.put_short(1);
  else params.put_null();
  const std::string code = to_upper(to_narrow(municipality_code));
  if (code.empty()) params.put_null();
  else params.put_string(code);
  params.put_short(code.empty() ? 1 : 0);
  params.put_int(doc_->work_list_id);
  if (tray) params.put_string(doc_->user_name);
  else params.put_null();
  map_control& map = doc_->map;
  list.SetRedraw(false);
  if (service_reply* reply =
          map.execute_service(1, doc_->main_session, kMainApplication, kService, &params, "")) {
    reply->set_handling("svc:layer", true);
    if (map.wait_replies_default_caption())
      if (map_layer* layer = map.find_layer(service_layer_name("gis", kService))) {
        for (layer->first(); !layer->eof(); layer->next()) {
          const int row = list.InsertItem(
              kReportAppend, layer->get_wtext("istat"),
              std::vector<std::u16string>{
                  layer->get_wtext("codi_fisc_luna"), layer->get_wtext("cod_nazionale"),
                  layer->get_wtext("foglio"), layer->get_wtext("particella"),
                  layer->get_wtext("sub"), format_date_text_w(layer->get_wtext("data_lav")),
                  layer->get_wtext("utente")});
          list.SetItemData(row, uint64_t(uint32_t(layer->get_long("id_particella"))));
        }
        layer->clear();
      }
  }
  list.SetRedraw(true);
}

bool CListaPartLavo::OneSelected(int32_t& id) const {
  std::vector<int> rows;
  if (list.GetSelectedItems(rows) != 1) return false;
  id = int32_t(list.GetItemData(rows[0]));
  return true;
}

void CListaPartLavo::OnGis() {
  int32_t id = 0;
  if (!doc_ || !doc_->parcel_entity || !OneSelected(id)) return;
  entita_lookup parcels(*doc_->parcel_entity);
  JumpToObject(doc_->map, parcels, doc_->main_session, id);
}

void CListaPartLavo::OnMarcaLavorata() {
  int32_t id = 0;
  if (!doc_ || !OneSelected(id)) return;
  if (ui::MessageBox(
          this, message("vuoi_lavorare", "info_edit", u"Vuoi marcare la particella come lavorata?"),
          message("lbl_info", "GLOBAL", u"Informazione"),
          ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
    return;
  bin_store params = bin_store::init_marked();
  doc_->AddLavorazioneParams(params, id, "");
  map_control& map = doc_->map;
  if (service_reply* reply =
          map.execute_service(2, doc_->main_session, kMainApplication, kMarkService, &params, "")) {
    map.set_reply_handling(reply->id, "execute_service", false, "", kDefaultWaitCaption, "");
    int32_t errors = 0;
    map.wait_replies(errors);
    if (errors != 0) return;
    // The list shows what the server now holds: the parcel worked, or gone
    // from a list of the parcels still to work.
    OnCaricaLista();
    if (const int row = list.SelectItemByData(uint64_t(uint32_t(id))); row >= 0)
      list.EnsureVisible(row);
  }
}

}  // namespace velmo
