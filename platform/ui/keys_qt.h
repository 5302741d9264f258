// Toolkit key codes and mouse state to and from the VK_ / MK_ values:
// internal to platform/ui.
#pragma once

#include <Qt>

#include <cstdint>

#include "platform/ui/input_sim.h"

namespace platform::ui {

int vk_from_qt(int qt_key);
int qt_from_vk(int vk);
uint32_t mk_flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
Qt::KeyboardModifiers qt_mods_from_mk(uint32_t flags);
// The toolkit's button for a MouseButton of input_sim.h (input_sim.cpp).
Qt::MouseButton qt_button(MouseButton b);

}  // namespace platform::ui
