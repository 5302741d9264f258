// The control's table of named georeferencing transforms, and the limit of
// the control-point subset search.
#include "mapctl/control_points.h"
#include "mapctl/map_control.h"
#include "platform/base/numtext.h"
#include "server/net_settings.h"

namespace velmo {

int64_t control_point_subset_limit() {
  const std::string text =
      net_setting("ControlPointSubsetLimit", "VELMO_CONTROL_POINT_SUBSET_LIMIT", "");
  const int64_t v = platform::parse_int(text);
  return v >= 1 ? v : kDefaultSubsetLimit;
}

georef_transform* map_control::find_transform(std::string_view name) const {
  const auto it = transforms.find(name);
  return it == transforms.end() ? nullptr : it->second.get();
}

}  // namespace velmo
