#include "client/views/shift_part.h"

#include <memory>
#include <vector>

#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char* kService = "get_shift_particella";
constexpr const char* kParcels = "tolmpart";
constexpr const char* kTag = "gis";

int32_t register_template() {
  ui::DialogTemplate t;
  t.caption = u"Elenco delle particelle con shift";
  t.controls = {
      ui::ctl(ui::ControlKind::ListView, IDC_SHIFT_LIST, u"",
              ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS)
          .size(400, 200)
          .at(0, 0)
          .span(1, 2),
      ui::ctl(ui::ControlKind::Button, IDC_SHIFT_APPLY, u"Applica").at(1, 0),
      ui::ctl(ui::ControlKind::Button, ui::IDCANCEL, u"Annulla").at(1, 1),
  };
  ui::resources::add_dialog(IDD_SHIFT_PART, std::move(t));
  return IDD_SHIFT_PART;
}

}  // namespace

CShiftPart::CShiftPart(ui::Wnd* parent) : Dialog(register_template(), parent) {}

void CShiftPart::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_SHIFT_LIST, list);
}

bool CShiftPart::OnInitDialog() {
  Dialog::OnInitDialog();
  list.SetColumnHeader(u"Id, 0; DeltaX, 60; DeltaY, 60; Part, 260");
  FillList();
  return true;
}

void CShiftPart::FillList() {
  if (map == nullptr) return;
  server_session* session = map->find_server(kTag);
  server_connection* connection = session ? session->find_connection(kTag) : nullptr;
  const std::shared_ptr<service_descriptor> service =
      connection ? connection->share_service(kService) : nullptr;
  if (!service) return;

  bin_store params = bin_store::init_marked();
  if (map_layer* parcels = map->find_layer(kParcels)) {
    for (parcels->first(); !parcels->eof(); parcels->next()) {
      params.put_item_mark();
      params.put_int(parcels->get_long("id_particella"));
      params.put_int(ortofoto_id);
    }
  }
  params.put_end_mark();
  params.finish();
  service_reply* reply = map->send_request(14, service, &params);
  if (reply != nullptr) {
    reply->set_handling("svc:layer", true);
    if (map->wait_replies_default_caption()) {
      const std::string name = service_layer_name(kTag, kService);
      if (map_layer* layer = map->find_layer(name)) {
        for (layer->first(); !layer->eof(); layer->next())
          list.InsertItem(
              kReportAppend, layer->get_text("id_particella"),
              std::vector<std::string>{layer->get_text("delta_x"), layer->get_text("delta_y"),
                                       layer->get_text("descrizione")});
        map->clear_layers(name);
      }
    }
  }
  params.reset();
}

void CShiftPart::OnApply() {
  std::vector<int> rows;
  if (list.GetSelectedItems(rows) == 0 || rows.empty()) return;
  shift_x = text_to_double(list.GetItemTextA(rows[0], 1));
  shift_y = text_to_double(list.GetItemTextA(rows[0], 2));
  EndDialog(ui::IDOK);
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CShiftPart, Dialog)
  on_bn_clicked(IDC_SHIFT_APPLY, &CShiftPart::OnApply),
VELMO_END_MESSAGE_MAP()
// clang-format on

}  // namespace velmo
