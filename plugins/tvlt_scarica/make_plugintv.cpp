// The download plug-in's factory, compiled into tvlt_scarica.so only.
#include "plugins/common/step_exports.h"
#include "plugins/tvlt_scarica/plugintv_tvlt_scarica.h"

namespace velmo {

plugintv_base* make_plugintv(map_control& map) { return new plugintv_tvlt_scarica(map); }

}  // namespace velmo
