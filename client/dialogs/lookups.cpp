#include "client/dialogs/lookups.h"

#include <mutex>
#include <utility>
#include <vector>

#include "core/date_text.h"
#include "core/record_schema.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kDatedSchema = "pkid_data_descrizione";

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
            .size(400, 220),
        ctl(ControlKind::Button, ui::IDOK, u"Scegli", ui::BS_DEFPUSHBUTTON).at(1, 0),
        ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(1, 1),
    };
    ui::resources::add_dialog(IDD_LOOKUPS, std::move(t));
  });
}

std::u16string message(const settings_store* c, std::string_view key, std::string_view section,
                       std::u16string_view fallback) {
  return c ? c->get_wstring(key, fallback, section) : std::u16string(fallback);
}

}  // namespace

VELMO_BEGIN_MESSAGE_MAP(CLookups, ui::Dialog)
ui::on_notify(ui::NM_DBLCLK, IDC_LOOKUPS_LIST, &CLookups::OnDoubleClick),
    VELMO_END_MESSAGE_MAP()

        CLookups::CLookups(map_control* map, std::string layer_name, int32_t overlay_filter,
                           ui::Wnd* parent, bool multiple, int32_t server_id,
                           const settings_store* catalogue)
    : Dialog((register_template(), IDD_LOOKUPS), parent),
      map_(map),
      layer_name_(std::move(layer_name)),
      overlay_filter_(overlay_filter),
      multiple_(multiple),
      server_id_(server_id),
      catalogue_(catalogue) {}

void CLookups::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_LOOKUPS_LIST, list);
}

bool CLookups::OnInitDialog() {
  Dialog::OnInitDialog();
  list.SetColumnHeader(on_jump ? u"Cod, 0; Particella, 300" : u"Cod, 80; Descrizione, 300");
  list.DeleteAllItems();
  list.Invalidate();
  map_layer* layer = map_ ? map_->find_layer(layer_name_) : nullptr;
  if (!layer || !layer->recordset()) return true;
  const bool dated = layer->schema() && layer->schema()->name() == kDatedSchema;
  int32_t filter_column = -1;
  if (overlay_filter_ != 0 && layer->schema()) {
    filter_column = layer->schema()->column_index("OVRID");
    if (filter_column < 0) filter_column = layer->schema()->column_index("ovrid");
  }
  for (layer->first(); !layer->eof(); layer->next()) {
    if (overlay_filter_ != 0 &&
        (filter_column < 0 || layer->get_long_at(filter_column) != overlay_filter_))
      continue;
    std::u16string description = layer->get_wtext("descrizione");
    if (dated) {
      const std::string text = platform::utf16_to_cp1252(description);
      std::u16string shown = platform::cp1252_to_utf16(
          apply_date_mask(text.substr(0, 14), "DD/MM/YYYY HH24:MI:SS - "));
      if (description.size() > 14) shown += description.substr(14);
      const size_t at = shown.find(u"#NUM#");
      if (at != std::u16string::npos)
        shown.replace(at, 5, message(catalogue_, "lbl_number", "GLOBAL", u"Numero"));
      description = std::move(shown);
    }
    list.InsertItem(kReportAppend, layer->get_wtext("codice"), {description});
  }
  list.Invalidate();
  return true;
}

void CLookups::OnOK() {
  std::vector<int> rows;
  list.GetSelectedItems(rows);
  if (rows.size() > 1 && !multiple_) {
    ui::MessageBox(this,
                   message(catalogue_, "multisel_error", "lookup_dialog",
                           u"Selezionare un solo elemento della lista"),
                   message(catalogue_, "lbl_error", "GLOBAL", u"Attenzione"),
                   ui::MB_ICONINFORMATION | ui::MB_OK);
    return;
  }
  if (rows.empty()) return;
  chosen_codes.clear();
  for (int row : rows) {
    if (!chosen_codes.empty()) chosen_codes += ",";
    chosen_codes += platform::utf16_to_cp1252(list.GetItemTextW(row, 0));
    chosen_description = platform::utf16_to_cp1252(list.GetItemTextW(row, 1));
  }
  EndDialog(ui::IDOK);
}

void CLookups::OnDoubleClick() {
  std::vector<int> rows;
  if (!on_jump || list.GetSelectedItems(rows) != 1) return;
  on_jump(int32_t(std::strtol(list.GetItemTextA(rows[0], 0).c_str(), nullptr, 10)));
}

}  // namespace velmo
