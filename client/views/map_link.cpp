// The link hands messages, scale bar, size, pixels, drawing, modes and the
// host's events to the map control; the figure colours stay here.

#include "client/views/map_link.h"

#include "mapctl/control_mode.h"
#include "platform/ui/shell.h"
#include "platform/ui/types.h"

namespace velmo {

void map_link::show_message(std::string_view text, int32_t kind) { map_.show_message(text, kind); }

// Kinds 1 and 2 share the bottom line, bold for kind 2.
std::u16string map_link::message(int32_t kind) const {
  switch (kind) {
    case 0:
      return map_.mode_message;
    case 1:
      return map_.bottom_message_bold ? std::u16string() : map_.bottom_message;
    case 2:
      return map_.bottom_message_bold ? map_.bottom_message : std::u16string();
    case 3:
      return map_.centre_message;
    default:
      return {};
  }
}

void map_link::set_scale_bar(bool on) {
  if (on) {
    map_.show_scale_bar(map_.scale_bar_height);
  } else {
    map_.scale_bar_shown = false;
    map_.invalidate();
  }
}

void map_link::set_drawing_colours(platform::gfx::Color line, platform::gfx::Color fill) {
  line_ = line;
  fill_ = fill;
  map_.invalidate();
}

void map_link::set_mode(int32_t mode, int32_t argument) { velmo::set_mode(map_, mode, argument); }

void map_link::resize(int32_t width, int32_t height) {
  map_.set_window_rect(0, 0, width - 1, height - 1);
  map_.compute_scale();
}

geo_point map_link::to_map(double px, double py) const { return map_.window_to_map(px, py); }

void map_link::draw_map(platform::gfx::Graphics& g) { map_.draw_map(g); }

bool map_link::draw_overlay(platform::gfx::Graphics& g) { return map_.draw_overlay(g); }

namespace {
map_input pointer(map_input::kind_t kind, map_button b, uint32_t flags, bool alt, double x,
                  double y) {
  map_input in;
  in.kind = kind;
  in.button = b;
  in.flags = flags;
  in.ctrl = (flags & platform::ui::MK_CONTROL) != 0;
  in.alt = alt;
  in.x = x;
  in.y = y;
  return in;
}
map_input key(map_input::kind_t kind, int vk, bool ctrl, bool alt) {
  map_input in;
  in.kind = kind;
  in.vk = vk;
  in.ctrl = ctrl;
  in.alt = alt;
  return in;
}
}  // namespace

namespace {
pointer_keys keys_of(const map_input& in) {
  return {(in.flags & platform::ui::MK_MBUTTON) != 0, in.ctrl, in.alt};
}
}  // namespace

void map_link::button_down(map_button b, uint32_t flags, bool alt, double px, double py) {
  last_ = pointer(map_input::down, b, flags, alt, px, py);
  map_.mouse_move(px, py, keys_of(last_));
  if (b == map_button::left) map_.left_button_down();
}

int32_t map_link::button_up(map_button b, uint32_t flags, bool alt, double px, double py) {
  last_ = pointer(map_input::up, b, flags, alt, px, py);
  map_.mouse_move(px, py, keys_of(last_));
  if (b == map_button::left) {
    uint32_t outcome = 0;
    map_.left_button_up(outcome);
    if (outcome & kReleasePointRefused) platform::ui::MessageBeep(platform::ui::MB_ICONEXCLAMATION);
    return int32_t(outcome);
  }
  if (b == map_button::right) {
    int32_t result = 0, id = 0;
    map_layer* layer = nullptr;
    map_.right_button_up(result, id, layer);
    if (result == kRightGoesOn) platform::ui::MessageBeep(platform::ui::MB_ICONEXCLAMATION);
    return result;
  }
  return 0;
}

void map_link::mouse_move(uint32_t flags, bool alt, double px, double py) {
  last_ = pointer(map_input::move, map_button::left, flags, alt, px, py);
  map_.mouse_move(px, py, keys_of(last_));
}

void map_link::wheel(int16_t delta, uint32_t flags, bool alt, double px, double py) {
  last_ = pointer(map_input::wheel, map_button::middle, flags, alt, px, py);
  last_.delta = delta;
}

void map_link::key_down(int vk, bool ctrl, bool alt) {
  last_ = key(map_input::key_down, vk, ctrl, alt);
  map_.key_down(vk);
}

}  // namespace velmo
