#include "client/views/ortofoto_only.h"

#include "core/text_utils.h"
#include "mapctl/map_control.h"

namespace velmo {

void ToggleOrtofoto(map_control& map, ortofoto_only_state& state) {
  if (state.hidden) {
    for (const std::string& name : state.switched_off) map.set_env(name, "on_off:on");
    state.hidden = false;
  } else {
    state.switched_off.clear();
    for (const auto& [name, slot] : map.layers()) {
      const std::u16string description = map.get_layer_env(name, "descr");
      if (description.empty() || description.find(u"Ortofoto") != std::u16string::npos) continue;
      if (compare_nocase(map.get_env(name, "on_off"), "on") != 0) continue;
      state.switched_off.push_back(name);
    }
    // Switched off after the walk: a change of environment may touch the table.
    for (const std::string& name : state.switched_off) map.set_env(name, "on_off:off");
    state.hidden = true;
  }
  map.invalidate();
}

}  // namespace velmo
