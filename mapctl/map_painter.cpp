// Image loading shared by every painter.

#include "mapctl/map_painter.h"

namespace velmo {

std::unique_ptr<gfx::Bitmap> map_painter::load_image(std::string_view path) const {
  return gfx::Bitmap::from_file(path);
}

}  // namespace velmo
