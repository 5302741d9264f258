#include "terrain3d/frame_icon.h"

#include <mutex>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/resources.h"
#include "platform/ui/wnd.h"

namespace terrain3d {
namespace {

using platform::gfx::Color;
using platform::gfx::Pen;
using platform::gfx::PointF;
using platform::gfx::SolidBrush;

platform::gfx::Bitmap frame_icon() {
  platform::gfx::Bitmap b(32, 32, platform::gfx::PixelFormat::kArgb32);
  platform::gfx::Graphics g(b);
  g.clear(Color(0, 0, 0, 0));
  g.set_smoothing_mode(platform::gfx::SmoothingMode::kHighQuality);
  const PointF tile[] = {{3, 1}, {29, 1}, {31, 3}, {31, 29}, {29, 31}, {3, 31}, {1, 29}, {1, 3}};
  g.fill_polygon(SolidBrush(Color(30, 50, 110)), tile);
  // The terrain: two ridges falling towards the viewer.
  const PointF land[] = {{1, 21},  {8, 13},  {14, 17}, {21, 8}, {31, 16},
                         {31, 29}, {29, 31}, {3, 31},  {1, 29}};
  g.fill_polygon(SolidBrush(Color(60, 160, 60)), land);
  const Pen mesh(Color(20, 90, 20));
  g.draw_line(mesh, 8, 13, 5, 31);
  g.draw_line(mesh, 14, 17, 14, 31);
  g.draw_line(mesh, 21, 8, 24, 31);
  g.draw_line(mesh, 1, 25, 31, 22);
  g.draw_line(mesh, 4, 19, 29, 18);
  // The parcel.
  const PointF parcel[] = {{11, 23}, {19, 21}, {22, 26}, {13, 28}};
  g.fill_polygon(SolidBrush(Color(200, 220, 30, 30)), parcel);
  g.draw_polygon(Pen(Color(120, 0, 0)), parcel);
  g.draw_polygon(Pen(Color(10, 20, 50)), tile);
  return b;
}

bool register_frame_icon() {
  static bool made = false;
  static std::once_flag once;
  std::call_once(once, [] {
    std::vector<uint8_t> png;
    made =
        platform::gfx::encode_image(frame_icon(), "image/png", &png) == platform::gfx::Status::kOk;
    if (made) platform::ui::resources::add_icon(kFrameIcon, std::move(png));
  });
  return made;
}

}  // namespace

bool set_frame_icon(platform::ui::Wnd& frame) {
  return register_frame_icon() && frame.SetIcon(kFrameIcon);
}

}  // namespace terrain3d
