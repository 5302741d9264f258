#include "client/plugins/plugin_table.h"

#include "platform/base/codepage.h"
#include "platform/base/trusted_files.h"
#include "platform/ui/menu.h"

namespace velmo {
namespace {

// The library's folder and file name, as platform::module loads them.
bool load_by_path(platform::module& m, const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  return m.load(path.substr(slash + 1), path.substr(0, slash));
}

std::string text_of(tolmview_plugin_text_fn getter, int32_t index) {
  const char* text = nullptr;
  getter(index, &text);
  return text ? std::string(text) : std::string();
}

}  // namespace

std::vector<plugin_function> find_plugin_functions(const std::string& folder, map_control* map) {
  std::vector<plugin_function> table;
  for (const std::string& path : platform::find_trusted_files(folder, ".so")) {
    platform::module m;
    if (!load_by_path(m, path)) continue;
    auto count = reinterpret_cast<tolmview_plugin_count_fn>(m.symbol("isThisTolmviewPlugin"));
    if (!count) continue;
    const int32_t n = count();
    auto names = reinterpret_cast<tolmview_plugin_text_fn>(m.symbol("getPluginFunctions"));
    auto descriptions =
        reinterpret_cast<tolmview_plugin_text_fn>(m.symbol("getPluginFunctionsDescriptions"));
    auto connections = reinterpret_cast<tolmview_plugin_text_fn>(m.symbol("getPluginConnection"));
    if (!names || !descriptions || !connections || n <= 0) continue;
    for (int32_t i = 0; i < n; ++i) {
      plugin_function f;
      f.library_path = path;
      f.entry_name = text_of(names, i);
      f.description = text_of(descriptions, i);
      f.connection_name = text_of(connections, i);
      f.map = map;
      table.push_back(std::move(f));
    }
  }
  return table;
}

void name_plugin_menu(std::vector<plugin_function>& table, platform::ui::Menu& menu,
                      int32_t first_item, int32_t last_item) {
  int32_t id = first_item;
  for (plugin_function& f : table) {
    f.command_id = id++;
    if (f.command_id <= last_item)
      menu.SetMenuItemText(f.command_id, platform::cp1252_to_utf16(f.description));
  }
  for (; id <= last_item; ++id) menu.EnableMenuItem(id, false);
}

plugin_function* find_plugin_command(std::vector<plugin_function>& table, int32_t command) {
  for (plugin_function& f : table)
    if (f.command_id == command) return &f;
  return nullptr;
}

bool plugin_run::open(const plugin_function& f) {
  if (!load_by_path(library_, f.library_path)) return false;
  entry_ = reinterpret_cast<tolmview_plugin_function_fn>(library_.symbol(f.entry_name.c_str()));
  if (!entry_) library_.unload();
  return entry_ != nullptr;
}

void plugin_run::call(const plugin_function& f) const {
  if (!entry_) return;
  tolmview_plugin_record record{f.library_path.c_str(), f.entry_name.c_str(),
                                f.description.c_str(),  f.connection_name.c_str(),
                                f.session_number,       f.command_id,
                                f.map};
  entry_(&record);
}

}  // namespace velmo
