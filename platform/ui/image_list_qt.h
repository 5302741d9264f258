// Toolkit side of ImageList: internal to platform/ui.
#pragma once

#include <QPixmap>

#include <vector>

#include "platform/ui/image_list.h"

namespace platform::ui {

struct ImageListImpl {
  std::vector<QPixmap> images;
  Size size;
};

}  // namespace platform::ui
