#include "client/dialogs/browse_domande.h"

#include <mutex>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "client/dialogs/service_table.h"
#include "core/bin_store.h"
#include "core/geometry_measures.h"
#include "core/geometry_overlaps.h"
#include "mapctl/map_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kService = "elenco_domande_appezzamenti";
constexpr int32_t kListRequest = 13;

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ui::ControlKind;
    using ui::ctl;
    ui::DialogTemplate t;
    t.caption = u"Seleziona domanda/appezzamento";
    t.controls = {
        ctl(ControlKind::ListView, IDC_DOMANDE_LIST, u"", ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS)
            .at(0, 0)
            .span(1, 3)
            .size(420, 220),
        ctl(ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 1),
        ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(1, 2),
    };
    ui::resources::add_dialog(IDD_BROWSE_DOMANDE, std::move(t));
  });
}

}  // namespace

CBrowseDomande::CBrowseDomande(rilievo_context context, int32_t record_id)
    : Dialog((register_template(), IDD_BROWSE_DOMANDE), nullptr),
      context_(std::move(context)),
      record_id_(record_id) {}

void CBrowseDomande::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_DOMANDE_LIST, list);
}

bool CBrowseDomande::OnInitDialog() {
  Dialog::OnInitDialog();
  list.SetColumnHeader(u"Cod. Domanda, 100;Descrizione, 200;Appezzamento, 100, 2");
  map_control& map = *context_.map;
  bin_store params = bin_store::init_marked();
  map_layer* survey = map.find_layer("rili_sche_vino");
  map_layer* parcels = map.find_layer("tolmpart");
  if (survey && survey->seek(record_id_)) {
    survey->recordset()->compute_centroids();
    const auto* shape = std::get_if<polygon>(survey->current_geometry());
    std::vector<polygon_overlap> found;
    if (shape && parcels)
      polygon_overlaps(*parcels->recordset(), nullptr, *shape, polygon_bbox(*shape), 0, &found);
    for (const polygon_overlap& o : found) {
      if (!parcels->seek(o.id)) continue;
      params.put_item_mark();
      params.put_int(parcels->get_long("id_particella"));
    }
  }
  params.put_end_mark();
  params.finish();
  server_session* session = map.find_server_id(context_.server_id);
  server_connection* main = session ? session->find_application(kMainApplication) : nullptr;
  std::shared_ptr<service_descriptor> service = main ? main->share_service(kService) : nullptr;
  service_reply* reply = service ? map.send_request(kListRequest, service, &params) : nullptr;
  map_layer* rows = nullptr;
  if (reply) {
    const std::string layer = "svc:" + main->tag + ":" + std::string(kService);
    if (map.wait_replies_default_caption()) rows = map.find_layer(layer);
  }
  if (rows) {
    std::set<std::pair<std::string, int32_t>> seen;
    for (rows->first(); !rows->eof(); rows->next())
      if (seen.emplace(rows->get_text("cod_domanda"), rows->get_long("appezzamento")).second)
        list.InsertItem(kReportAppend, rows->get_wtext("cod_domanda"),
                        {rows->get_wtext("descrizione"), rows->get_wtext("appezzamento")});
    rows->clear();
  }
  params.reset();
  return true;
}

void CBrowseDomande::OnOK() {
  std::vector<int> selected;
  if (list.GetSelectedItems(selected) == 0) return;
  application_code = list.GetItemTextW(selected[0], 0);
  plot = list.GetItemTextW(selected[0], 2);
  EndDialog(ui::IDOK);
}

}  // namespace velmo
