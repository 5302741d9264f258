// Has every export but offers no function.
#include "client/plugin_api.h"

extern "C" {
TOLMVIEW_PLUGIN_EXPORT int32_t isThisTolmviewPlugin(void) { return 0; }
TOLMVIEW_PLUGIN_EXPORT void getPluginFunctions(int32_t, const char** t) { *t = "nulla"; }
TOLMVIEW_PLUGIN_EXPORT void getPluginFunctionsDescriptions(int32_t, const char** t) {
  *t = "Nulla";
}
TOLMVIEW_PLUGIN_EXPORT void getPluginConnection(int32_t, const char** t) { *t = "app1"; }
TOLMVIEW_PLUGIN_EXPORT void nulla(tolmview_plugin_record*) {}
}
