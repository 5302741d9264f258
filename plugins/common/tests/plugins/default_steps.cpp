// A step plug-in made of the framework alone: plugintv_base's default steps.
#include "plugins/common/plugintv_base.h"
#include "plugins/common/step_exports.h"

namespace velmo {

plugintv_base* make_plugintv(map_control& map) { return new plugintv_base(map); }

}  // namespace velmo
