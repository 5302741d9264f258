// The control's table of named georeferencing transforms.
#include "mapctl/map_control.h"

namespace velmo {

georef_transform* map_control::find_transform(std::string_view name) const {
  const auto it = transforms.find(name);
  return it == transforms.end() ? nullptr : it->second.get();
}

}  // namespace velmo
