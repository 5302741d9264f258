// One function, "scrivi", needing "app0": it writes the record it receives
// to $VELMO_PLUGIN_RECORD, one field per line (the map control as its
// address).
#include <cstdio>
#include <string>

#include "client/plugin_api.h"
#include "client/tests/plugins/fixture_log.h"

extern "C" {
TOLMVIEW_PLUGIN_EXPORT int32_t isThisTolmviewPlugin(void) { return 1; }
TOLMVIEW_PLUGIN_EXPORT void getPluginFunctions(int32_t, const char** t) { *t = "scrivi"; }
TOLMVIEW_PLUGIN_EXPORT void getPluginFunctionsDescriptions(int32_t, const char** t) {
  *t = "Scrivi il record";
}
TOLMVIEW_PLUGIN_EXPORT void getPluginConnection(int32_t, const char** t) { *t = "app0"; }
TOLMVIEW_PLUGIN_EXPORT void scrivi(tolmview_plugin_record* r) {
  char map[32];
  std::snprintf(map, sizeof map, "%p", static_cast<void*>(r->map));
  for (const std::string& line :
       {std::string(r->library_path), std::string(r->entry_name), std::string(r->description),
        std::string(r->connection_name), std::to_string(r->session_number),
        std::to_string(r->command_id), std::string(map)})
    fixture_append("VELMO_PLUGIN_RECORD", line.c_str());
}
}
