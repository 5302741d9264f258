// The plug-in function table: what the plug-ins of the program's "plugins"
// folder offer (client/plugin_api.h has the contract), and running one of
// their functions.
//
// Only trusted libraries are looked at (platform/base/trusted_files.h): a
// library someone else could have written is never loaded, so no other
// user's code runs in the program. Each library is loaded by its absolute
// path, asked for its functions and released; it is loaded again for each
// run. The table copies every text it is given.
//
// UI thread only (a plug-in's code runs on the caller's thread).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/plugin_api.h"
#include "platform/base/module.h"

namespace platform::ui {
class Menu;
}

namespace velmo {

class map_control;

struct plugin_function {
  std::string library_path;  // absolute
  std::string entry_name;
  std::string description;   // Windows-1252
  std::string connection_name;
  int32_t session_number = 0;
  int32_t command_id = 0;
  map_control* map = nullptr;
};

// One record per function of every plug-in found under `folder`, in the
// byte order of the libraries' paths and, within one, by function index.
// Libraries that cannot be loaded, lack an export or offer no function add
// nothing.
std::vector<plugin_function> find_plugin_functions(const std::string& folder, map_control* map);

// Gives the k-th record the command first_item + k and, up to last_item,
// that item the record's description; the items up to last_item without a
// record are disabled and greyed (texts left as they are).
void name_plugin_menu(std::vector<plugin_function>& table, platform::ui::Menu& menu,
                      int32_t first_item, int32_t last_item);

// The first record whose command is `command`, or null.
plugin_function* find_plugin_command(std::vector<plugin_function>& table, int32_t command);

// A plug-in library loaded for one run of one of its functions; released
// when this goes.
class plugin_run {
 public:
  // Loads the library of `f` and looks up its entry; false when either is
  // missing (the library is then released at once).
  bool open(const plugin_function& f);
  // Calls the entry with a record of f's fields; only after open succeeded.
  void call(const plugin_function& f) const;

 private:
  platform::module library_;
  tolmview_plugin_function_fn entry_ = nullptr;
};

}  // namespace velmo
