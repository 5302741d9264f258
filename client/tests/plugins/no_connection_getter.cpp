// Offers a function but lacks getPluginConnection: no plug-in.
#include "client/plugin_api.h"

extern "C" {
TOLMVIEW_PLUGIN_EXPORT int32_t isThisTolmviewPlugin(void) { return 1; }
TOLMVIEW_PLUGIN_EXPORT void getPluginFunctions(int32_t, const char** t) { *t = "orfana"; }
TOLMVIEW_PLUGIN_EXPORT void getPluginFunctionsDescriptions(int32_t, const char** t) {
  *t = "Senza connessione";
}
TOLMVIEW_PLUGIN_EXPORT void orfana(tolmview_plugin_record*) {}
}
