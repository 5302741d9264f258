// A plug-in offering seven functions, all needing the connection "app1";
// each run appends "<entry> <session> <command>" to $VELMO_PLUGIN_LOG.
#include <cstdio>
#include <string>

#include "client/plugin_api.h"
#include "client/tests/plugins/fixture_log.h"

namespace {

const char* const kNames[] = {"uno", "due", "tre", "quattro", "cinque", "sei", "sette"};
const char* const kDescriptions[] = {"Qualit\xe0 dei suoli", "Propriet\xe0 catastali",
                                     "Tre", "Quattro", "Cinque", "Sei", "Sette"};

void log_call(int k, const tolmview_plugin_record* r) {
  std::string line = std::string(kNames[k]) + " " + std::to_string(r->session_number) + " " +
                     std::to_string(r->command_id);
  fixture_append("VELMO_PLUGIN_LOG", line.c_str());
}

}  // namespace

extern "C" {
TOLMVIEW_PLUGIN_EXPORT int32_t isThisTolmviewPlugin(void) { return 7; }
TOLMVIEW_PLUGIN_EXPORT void getPluginFunctions(int32_t i, const char** t) { *t = kNames[i]; }
TOLMVIEW_PLUGIN_EXPORT void getPluginFunctionsDescriptions(int32_t i, const char** t) {
  *t = kDescriptions[i];
}
TOLMVIEW_PLUGIN_EXPORT void getPluginConnection(int32_t, const char** t) { *t = "app1"; }
TOLMVIEW_PLUGIN_EXPORT void uno(tolmview_plugin_record* r) { log_call(0, r); }
TOLMVIEW_PLUGIN_EXPORT void due(tolmview_plugin_record* r) { log_call(1, r); }
TOLMVIEW_PLUGIN_EXPORT void tre(tolmview_plugin_record* r) { log_call(2, r); }
TOLMVIEW_PLUGIN_EXPORT void quattro(tolmview_plugin_record* r) { log_call(3, r); }
TOLMVIEW_PLUGIN_EXPORT void cinque(tolmview_plugin_record* r) { log_call(4, r); }
TOLMVIEW_PLUGIN_EXPORT void sei(tolmview_plugin_record* r) { log_call(5, r); }
TOLMVIEW_PLUGIN_EXPORT void sette(tolmview_plugin_record* r) { log_call(6, r); }
}
