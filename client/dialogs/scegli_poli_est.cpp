#include "client/dialogs/scegli_poli_est.h"

#include <mutex>
#include <string>
#include <vector>

#include "core/record_filter.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kSoilPicked = "tolmsuolo_picked";

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    ui::DialogTemplate t;
    t.caption = u"Seleziona area di servizio da estirpare";
    t.controls = {
        ui::ctl(ui::ControlKind::ListView, IDC_POLI_EST_LIST, u"",
                ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS | ui::WS_BORDER)
            .at(0, 0)
            .span(1, 2)
            .size(230, 160),
        ui::ctl(ui::ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 0),
        ui::ctl(ui::ControlKind::Button, ui::IDCANCEL, u"Annulla").at(1, 1),
    };
    ui::resources::add_dialog(IDD_SCEGLI_POLI_EST, std::move(t));
  });
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CScegliPoliEst, ui::Dialog)
  ui::on_notify(ui::NM_CLICK, IDC_POLI_EST_LIST, &CScegliPoliEst::OnRowClick),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CScegliPoliEst::CScegliPoliEst(map_control* map, map_layer* areas, ui::Wnd* parent)
    : Dialog((register_template(), IDD_SCEGLI_POLI_EST), parent), map_(map), areas_(areas) {}

void CScegliPoliEst::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_POLI_EST_LIST, list);
}

bool CScegliPoliEst::OnInitDialog() {
  Dialog::OnInitDialog();
  list.SetColumnHeader(u"Prog, 50; Area, 150");
  list.DeleteAllItems();
  if (areas_) {
    for (areas_->first(); !areas_->eof(); areas_->next()) {
      const int row = list.InsertItem(list.GetItemCount(), areas_->get_wtext("prog_poligono"),
                                      std::vector<std::u16string>{areas_->get_wtext("area_colt")});
      if (row >= 0) list.SetItemData(row, uint64_t(uint32_t(areas_->get_long("se_row_id"))));
    }
  }
  return true;
}

void CScegliPoliEst::OnRowClick() {
  std::vector<int> rows;
  if (list.GetSelectedItems(rows) == 0 || !map_) return;
  map_layer* picked = map_->find_layer(kSoilPicked);
  if (!picked) return;
  const auto filter = record_filter::compile(
      "se_row_id = " + std::to_string(int32_t(uint32_t(list.GetItemData(rows[0])))));
  if (filter) picked->pick_matching(filter.get(), false);
  map_->invalidate();
}

void CScegliPoliEst::OnOK() {
  std::vector<int> rows;
  if (list.GetSelectedItems(rows) == 0) return;
  chosen_polygon = string_to_int(list.GetItemTextA(rows[0], 0));
  EndDialog(ui::IDOK);
}

}  // namespace velmo
