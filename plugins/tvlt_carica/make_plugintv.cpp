// The upload plug-in's factory, compiled into tvlt_carica.so only.
#include "plugins/common/step_exports.h"
#include "plugins/tvlt_carica/plugintv_tvlt_carica.h"

namespace velmo {

plugintv_base* make_plugintv(map_control& map) { return new plugintv_tvlt_carica(map); }

}  // namespace velmo
