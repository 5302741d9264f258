// No plug-in: a library that appends "loaded" to $VELMO_PLUGIN_LOAD_LOG
// whenever it is loaded.
#include "client/tests/plugins/fixture_log.h"

namespace {
[[gnu::constructor]] void record_load() { fixture_append("VELMO_PLUGIN_LOAD_LOG", "loaded"); }
}  // namespace
