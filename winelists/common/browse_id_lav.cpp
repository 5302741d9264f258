#include "winelists/common/browse_id_lav.h"

#include <vector>

#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_layer.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/shell.h"
#include "winelists/common/wine_resources.h"
#include "winelists/common/wine_session.h"
#include "winelists/common/wine_utils.h"

namespace velmo {

namespace ui = platform::ui;

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(BrowseIdLav, Dialog)
  on_bn_clicked(IDC_BROWSE_FILTER, &BrowseIdLav::OnBnClickedApplicaFiltro),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    BrowseIdLav::BrowseIdLav(browse_setup setup, ui::Wnd* parent)
    : Dialog(IDD_BROWSE_ID_LAV, parent), setup_(std::move(setup)) {}

void BrowseIdLav::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, ui::IDOK, conferma_);
  ui::DDX_Control(dx, ui::IDCANCEL, annulla_);
  ui::DDX_Control(dx, IDC_BROWSE_FILTER, filter_);
  ui::DDX_Control(dx, IDC_BROWSE_LIST, list_);
}

bool BrowseIdLav::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_WINE_ICON);
  conferma_.SetBitmap(setup_.conferma_bitmap);
  annulla_.SetBitmap(setup_.annulla_bitmap);
  filter_.SetBitmap(setup_.filter_bitmap);
  list_.SetColumnHeader(u"IDLAV,0;Prov.Rif.,100;Descrizione,280");
  Item<ui::Edit>(IDC_BROWSE_YEAR)->SetLimitText(4);
  return true;
}

void BrowseIdLav::OnBnClickedApplicaFiltro() {
  ui::WaitCursor wait;
  list_.DeleteAllItems();
  bin_store params = bin_store::init_with_markers();
  wine_session& session = the_wine_session();
  if (setup_.send_user) params.put_string(session.user);
  params.put_int(string_to_int(window_text(*GetDlgItem(IDC_BROWSE_YEAR))));
  params.finish();
  if (map_layer* layer = session.run_service_layer(setup_.service, params, program_caption())) {
    for (layer->first(); !layer->eof(); layer->next())
      list_.InsertItem(
          kReportAppend, layer->get_text("id_lav"),
          std::vector<std::string>{layer->get_text("prov_rif"), layer->get_text("DESCRIZIONE")});
  }
  params.reset();
}

void BrowseIdLav::OnOK() {
  std::vector<int> rows;
  if (list_.GetSelectedItems(rows) == 0 || rows.empty()) return;
  id_lav = list_.GetItemTextA(rows[0], 0);
  prov_rif = list_.GetItemTextA(rows[0], 1);
  descrizione = list_.GetItemTextA(rows[0], 2);
  EndDialog(ui::IDOK);
}

}  // namespace velmo
