// The coverage of orthophoto files shown in the map's progress panel (id 4,
// made by map_control::create_tools with the progress panel): the three
// callbacks the field viewer gives the raster reader that builds the
// coverage of a folder's orthophotos. The start shows the panel captioned
// "Gen.Coverage" over 0..count at 0 with steps of 1 and repaints; a step
// moves it one step on, never beyond the end, and repaints; the end hides
// it without a repaint. A coverage of no files leaves the panel hidden (its
// range would be empty). A control without the panel is left alone.
//
// The user data is the map control whose panel shows the progress. UI
// thread, inside the coverage the reader builds.
#pragma once

#include <cstdint>

namespace velmo {

void CoverageProgressStart(int32_t count, void* map);
// The file index is not used.
void CoverageProgressStep(int32_t index, void* map);
void CoverageProgressEnd(int32_t ignored, void* map);

}  // namespace velmo
