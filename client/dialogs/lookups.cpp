#include "client/dialogs/lookups.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/date_text.h"
#include "core/record_schema.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kDatedSchema = "pkid_data_descrizione";
constexpr std::u16string_view kDatedMask = u"DD/MM/YYYY HH24:MI:SS - ";
constexpr size_t kStampDigits = 14;

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ui::ControlKind;
    using ui::ctl;
    ui::DialogTemplate t;
    t.caption = u"Dialog";
    t.controls = {
        ctl(ControlKind::ListView, IDC_LOOKUPS_LIST, u"", ui::LVS_SHOWSELALWAYS)
            .at(0, 0)
            .span(1, 2)
            .size(400, 260),
        ctl(ControlKind::Button, ui::IDOK, u"Scegli", ui::BS_DEFPUSHBUTTON).at(1, 0),
        ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(1, 1),
    };
    ui::resources::add_dialog(IDD_LOOKUPS, std::move(t));
  });
}

bool starts_with_stamp(std::u16string_view text) {
  if (text.size() < kStampDigits) return false;
  for (size_t i = 0; i < kStampDigits; ++i)
    if (text[i] < u'0' || text[i] > u'9') return false;
  return true;
}

}  // namespace

void JumpToObject(map_control& map, lookup_entity& entity, int32_t server_id, int32_t id) {
  bool asked = false;
  const extent box = entity.FindById(map, server_id, id, asked);
  if (box.x2 - box.x1 != 0) map.zoom(4, (box.x1 + box.x2) * 0.5, (box.y1 + box.y2) * 0.5);
  if (asked) entity.Reload(map, server_id);
  entity.PickAlone(map, id);
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CLookups, ui::Dialog)
  ui::on_notify(ui::NM_DBLCLK, IDC_LOOKUPS_LIST, &CLookups::OnDoubleClick),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CLookups::CLookups(map_control* map, std::string layer, int32_t overlay_filter, ui::Wnd* parent,
                       bool multiple, lookup_entity* entity, int32_t server_id,
                       const settings_store* catalogue)
    : Dialog((register_template(), IDD_LOOKUPS), parent),
      map_(map),
      layer_(std::move(layer)),
      overlay_filter_(overlay_filter),
      multiple_(multiple),
      entity_(entity),
      server_id_(server_id),
      catalogue_(catalogue) {}

std::u16string CLookups::message(std::string_view key, std::string_view section,
                                 std::u16string_view fallback) const {
  return catalogue_ ? catalogue_->get_wstring(key, fallback, section) : std::u16string(fallback);
}

std::u16string CLookups::ShownDescription(std::u16string text, bool dated,
                                          std::u16string_view number_word) {
  // Only a full stamp is reformatted: a shorter text has no date to show.
  if (!dated || !starts_with_stamp(text)) return text;
  std::u16string shown =
      apply_date_mask_w(std::u16string_view(text).substr(0, kStampDigits), kDatedMask) +
      text.substr(kStampDigits);
  if (const size_t at = shown.find(u"#NUM#"); at != std::u16string::npos)
    shown.replace(at, 5, number_word);
  return shown;
}

void CLookups::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_LOOKUPS_LIST, list);
}

bool CLookups::OnInitDialog() {
  Dialog::OnInitDialog();
  list.SetColumnHeader(entity_ ? u"Cod, 0; Particella, 300" : u"Cod, 80; Descrizione, 300");
  list.DeleteAllItems();
  UpdateWindow();
  map_layer* layer = map_ ? map_->find_layer(layer_) : nullptr;
  // A missing layer leaves the list empty.
  if (!layer) return true;
  const bool dated = layer->schema() && layer->schema()->name() == kDatedSchema;
  const std::u16string number_word = message("lbl_number", "GLOBAL", u"Numero");
  std::string filter_column;
  if (overlay_filter_ != 0 && layer->schema())
    filter_column = layer->schema()->column_index("OVRID") >= 0 ? "OVRID" : "ovrid";
  for (layer->first(); !layer->eof(); layer->next()) {
    if (overlay_filter_ != 0 && layer->get_long(filter_column) != overlay_filter_) continue;
    const std::u16string shown =
        ShownDescription(layer->get_wtext("descrizione"), dated, number_word);
    list.InsertItem(kReportAppend, layer->get_wtext("codice"), std::vector<std::u16string>{shown});
  }
  UpdateWindow();
  return true;
}

void CLookups::OnDoubleClick() {
  std::vector<int> rows;
  if (!entity_ || !map_ || list.GetSelectedItems(rows) != 1) return;
  const int row = list.GetSelectionMark();
  if (row < 0) return;
  const int32_t id = string_to_int(to_narrow(list.GetItemTextW(row, 0)));
  JumpToObject(*map_, *entity_, server_id_, id);
}

void CLookups::OnOK() {
  std::vector<int> rows;
  list.GetSelectedItems(rows);
  if (rows.size() > 1 && !multiple_) {
    ui::MessageBox(
        this,
        message("multisel_error", "lookup_dialog", u"Selezionare un solo elemento della lista"),
        message("lbl_error", "GLOBAL", u"Attenzione"), ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  if (rows.empty()) return;
  std::sort(rows.begin(), rows.end());
  codes.clear();
  for (int row : rows) {
    if (!codes.empty()) codes += ",";
    codes += to_narrow(list.GetItemTextW(row, 0));
    description = to_narrow(list.GetItemTextW(row, 1));
  }
  EndDialog(ui::IDOK);
}

}  // namespace velmo
