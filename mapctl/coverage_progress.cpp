#include "mapctl/coverage_progress.h"

#include "mapctl/map_control.h"
#include "mapctl/tool_panel_info.h"

namespace velmo {

namespace {
tarno_ui::tool_progress* panel_of(void* map) {
  return map ? static_cast<map_control*>(map)->progress_panel() : nullptr;
}
}  // namespace

void CoverageProgressStart(int32_t count, void* map) {
  tarno_ui::tool_progress* panel = panel_of(map);
  if (!panel || count <= 0) return;
  panel->caption = u"Gen.Coverage";
  panel->min_value = 0;
  panel->max_value = count;
  panel->value = 0;
  panel->step = 1.0;
  panel->set_visible(true);
}

void CoverageProgressStep(int32_t, void* map) {
  tarno_ui::tool_progress* panel = panel_of(map);
  if (panel && panel->visible) panel->step_it();
}

void CoverageProgressEnd(int32_t, void* map) {
  if (tarno_ui::tool_progress* panel = panel_of(map)) panel->visible = false;
}

}  // namespace velmo
