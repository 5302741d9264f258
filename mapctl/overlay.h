// The overlay's texts: the prompt of the interaction mode, replaced by the
// wait text of running work, and the overlay's three text styles.
//
// Wait texts are tested in this order, the last that applies winning:
// opening_depth ("open_remote"), pending_requests ("remote"), geometry_jobs
// ("geom"), download_jobs ("down_http"), raster_jobs ("raster"), all in the
// message table's section "wait".
//
// Plain functions of the control's state; the control's thread.
#pragma once

#include <string>

namespace velmo {

class map_control;

// The text the overlay shows at the top for the present mode and work ("",
// none); modes 4 and 13 name the pick-context layer's description in
// brackets, and mode 13 shows nothing without a pick context.
std::u16string overlay_prompt(const map_control& control);

}  // namespace velmo
