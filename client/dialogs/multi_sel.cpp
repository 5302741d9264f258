#include "client/dialogs/multi_sel.h"

#include <mutex>
#include <vector>

#include "core/date_text.h"
#include "core/record_schema.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ui::ControlKind;
    using ui::ctl;
    ui::DialogTemplate t;
    t.caption = u"Selezionare un'entit\u00E0";
    t.controls = {
        ctl(ControlKind::ListView, IDC_MULTI_SEL_LIST, u"",
            ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS)
            .at(0, 0)
            .span(1, 2)
            .size(420, 180),
        ctl(ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 1),
    };
    ui::resources::add_dialog(IDD_MULTI_SEL, std::move(t));
  });
}

bool is_text(uint8_t type) { return type == col_string || type == col_char || type == col_wstring; }

// A compact date-time of a DATA column as its display text, the time left
// out at midnight; any other text as it is.
std::u16string cell_text(const std::string& name, uint8_t type, const std::u16string& value) {
  if (!is_text(type) || value.size() != 14 || compare_nocase(name.substr(0, 4), "DATA") != 0)
    return value;
  std::u16string shown = format_date_text_w(value);
  if (shown.size() >= 8 &&
      compare_nocase(to_narrow(shown.substr(shown.size() - 8)), "00:00:00") == 0)
    shown.resize(10);
  return shown;
}

}  // namespace

std::u16string MultiSelLayout(const record_schema& schema, std::vector<int32_t>& shown) {
  std::u16string layout;
  for (int32_t c = 0; c < schema.column_count(); ++c) {
    const uint8_t type = schema.column_type(c);
    const std::u16string name = to_wide(schema.column_name(c));
    if (type == col_long || type == col_double) layout += name + u", 50, 2;";
    else if (is_text(type)) layout += name + u", 100;";
    else continue;
    shown.push_back(c);
  }
  return layout;
}

VELMO_BEGIN_MESSAGE_MAP(CMultiSelDlg, ui::Dialog)
ui::on_notify(ui::NM_DBLCLK, IDC_MULTI_SEL_LIST, &CMultiSelDlg::OnDoubleClick),
    VELMO_END_MESSAGE_MAP()

        CMultiSelDlg::CMultiSelDlg(map_control* map, map_layer* data_layer,
                                   map_layer* selection_layer)
    : Dialog((register_template(), IDD_MULTI_SEL), nullptr),
      map_(map),
      data_(data_layer),
      selection_(selection_layer) {}

void CMultiSelDlg::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_MULTI_SEL_LIST, list);
}

bool CMultiSelDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  if (!data_ || !selection_) return true;
  const record_schema& schema = *data_->schema();
  std::vector<int32_t> shown;
  list.SetColumnHeader(MultiSelLayout(schema, shown));
  list.DeleteAllItems();
  if (shown.empty()) return true;
  for (selection_->first(); !selection_->eof(); selection_->next()) {
    std::vector<std::u16string> cells;
    for (int32_t c : shown)
      cells.push_back(selection_->is_null_at(c) && c != shown[0]
                          ? std::u16string()
                          : cell_text(schema.column_name(c), schema.column_type(c),
                                      selection_->get_wtext_at(c)));
    const std::u16string first = cells.front();
    cells.erase(cells.begin());
    list.SetItemData(list.InsertItem(kReportAppend, first, cells),
                     uint64_t(int64_t(selection_->current_id())));
  }
  return true;
}

void CMultiSelDlg::OnDoubleClick() {
  std::vector<int> rows;
  if (!data_ || !selection_ || !selection_->pick_set() || list.GetSelectedItems(rows) == 0) return;
  const auto id = int32_t(int64_t(list.GetItemData(rows[0])));
  if (id <= 0) return;
  selection_->pick_set()->clear();
  if (data_->seek(id)) selection_->pick_set()->add(id);
  if (map_) map_->repaint_now();
}

}  // namespace velmo
