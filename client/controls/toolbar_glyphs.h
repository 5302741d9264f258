// Toolbar pictures both programs draw for the same commands: the measure
// ruler, the calendar of an orthophoto year and the photo of a year, each
// in the 20 x 20 cell whose left edge is at x of a strip drawn without
// smoothing on its key colour.
#pragma once

namespace platform::gfx {
class Graphics;
}

namespace velmo {

void draw_measure_glyph(platform::gfx::Graphics& g, double x);
// The year's number (1 to 4) on a calendar leaf.
void draw_year_glyph(platform::gfx::Graphics& g, double x, int year);
// The year's number on a picture of fields under the sky.
void draw_ortho_glyph(platform::gfx::Graphics& g, double x, int year);

}  // namespace velmo
