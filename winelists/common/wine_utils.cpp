#include "winelists/common/wine_utils.h"

#include "client/controls/report_ctrl.h"
#include "core/files.h"
#include "core/record_schema.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/map_layer.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kRoot = "Software";
constexpr std::string_view kMaker = "VELMO";

bool load(settings_store& store, const std::string& key) {
  return store.load(registry_root::current_user, kRoot, kMaker, key);
}

}  // namespace

int message_box(const std::string& text, uint32_t style) {
  return ui::MessageBox(nullptr, text, current_wine_program().title, style | ui::MB_OK);
}

bool ask_yes_no(const std::string& text) {
  return ui::MessageBox(nullptr, text, current_wine_program().title,
                        ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
}

bool register_program(const std::string& key, const std::string& version) {
  settings_store store;
  load(store, key);  // a key not there yet is made by the save
  store.set("VERSION", version, kGlobalSection);
  store.set("PATH", add_trailing_backslash(platform::program_folder()), kGlobalSection);
  return store.save(kRoot, kMaker, key);
}

std::string read_user_value(const std::string& key, const std::string& name) {
  settings_store store;
  if (!load(store, trim(key))) return "";
  return trim(store.get(name, kGlobalSection, ""));
}

bool write_user_value(const std::string& key, const std::string& name, const std::string& value) {
  settings_store store;
  store.set(trim(name), trim(value), kGlobalSection);
  return store.save(kRoot, kMaker, trim(key));
}

bool remove_user_value(const std::string& key, const std::string& name) {
  const std::string path = std::string(kRoot) + "\\" + std::string(kMaker) + "\\" + trim(key);
  return platform::registry_store().write([&](platform::registry_key& root) {
    if (platform::registry_key* k = root.find(path)) k->remove_value(name);
  });
}

std::string window_text(const ui::Wnd& w) { return trim(w.GetWindowText()); }

void set_window_text(ui::Wnd& w, const std::string& text) { w.SetWindowText(text); }

std::string remove_chars(const std::string& text, const std::string& set) {
  std::string out;
  for (char c : text)
    if (set.find(c) == std::string::npos) out += c;
  return out;
}

std::string csv_escape(const std::string& text) {
  return replace_all(remove_chars(text, ";"), "\"", "\"\"");
}

std::string csv_line(std::vector<std::string> texts) {
  std::string line;
  for (size_t i = 0; i < texts.size(); ++i)
    line += (i ? ";\"" : "\"") + csv_escape(texts[i]) + "\"";
  texts.clear();
  return line;
}

void fill_combo_from_rows(ui::ComboBox& combo, const text_rows& rows) {
  combo.ResetContent();
  if (rows.empty() || rows[0].size() < 2) return;
  for (const auto& row : rows) combo.AddString(row.size() > 1 ? row[1] : std::string());
  combo.SetCurSel(0);
}

void clear_list(CReportCtrl& list) {
  list.DeleteAllItems();
  while (list.GetColumnCount() > 0) list.DeleteColumn(0);
}

std::vector<std::string> apply_column_layout(CReportCtrl& list, const std::string& layout) {
  struct entry {
    std::string name, caption, alignment;
    int width;
  };
  std::vector<entry> entries;
  for (const std::string& e : split(layout, ";")) {
    const std::vector<std::string> parts = split(e, ",");
    if (parts.size() < 4) continue;  // outside the layout's rule
    entries.push_back({parts[0], parts[1], parts[3], string_to_int(parts[2])});
  }
  clear_list(list);
  std::vector<std::string> names;
  for (size_t i = 0; i < entries.size(); ++i) {
    const entry& e = entries[i];
    const int format = e.alignment == "C"   ? ui::LVCFMT_CENTER
                       : e.alignment == "R" ? ui::LVCFMT_RIGHT
                                            : ui::LVCFMT_LEFT;
    list.InsertColumn(int(i), platform::cp1252_to_utf16(e.caption), format, e.width);
    names.push_back(e.name);
  }
  return names;
}

void fill_list_from_layer(const std::string& layout, CReportCtrl& list, map_layer& layer) {
  const std::vector<std::string> names = apply_column_layout(list, layout);
  const record_schema* schema = layer.schema();
  int row = 0;
  for (layer.first(); !layer.eof(); layer.next(), ++row) {
    list.InsertRow(kReportAppend, u"");
    for (size_t i = 0; i < names.size(); ++i)
      for (int32_t j = 0; schema && j < schema->column_count(); ++j)
        if (to_upper(names[i]) == to_upper(schema->column_name(j)))
          list.SetItemText(row, int(i), layer.get_text_at(j));
    list.SetItemData(row, uint64_t(layer.current_id()));
  }
}

}  // namespace velmo
