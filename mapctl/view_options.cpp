// View options, messages and named positions of the view.

#include <cmath>
#include <string>

#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/base/numtext.h"

namespace velmo {

void map_control::set_view_options(std::string_view text) {
  const size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  const std::string_view value =
      colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
  if (compare_nocase(name, "showCenter") == 0) {
    overlay_requests |= 1;
  } else if (compare_nocase(name, "showMousePos") == 0) {
    overlay_requests |= 2;
  } else if (compare_nocase(name, "showPercentage") == 0) {
    overlay_requests |= 4;
    overlay_percentage = int32_t(platform::parse_int(value));
  } else if (compare_nocase(name, "showTooltip") == 0) {
    if (!tooltip_text.empty()) overlay_requests |= 8;
  } else if (compare_nocase(name, "Fillings") == 0) {
    if (compare_nocase(value, "off") == 0) fillings = false;
    else if (compare_nocase(value, "on") == 0) fillings = true;
    map_dirty = true;
  }
  invalidate();
}

void map_control::set_message(std::u16string text, int32_t kind) {
  switch (kind) {
    case 0:
      mode_message = std::move(text);
      break;
    case 1:
    case 2:
      bottom_message = std::move(text);
      bottom_message_bold = kind == 2;
      break;
    case 3:
      centre_message = std::move(text);
      break;
    default:
      break;
  }
  invalidate();
}

void map_control::show_message(std::string_view text, int32_t kind) {
  set_message(platform::cp1252_to_utf16(text), kind);
}

void map_control::reset_centre_message_colors() {
  centre_text_color = platform::gfx::Color(255, 50, 50, 50);
  centre_veil_color = platform::gfx::Color(80, 210, 210, 180);
  invalidate();
}

void map_control::set_message_colours() {
  reset_centre_message_colors();
  repaint_now();
}

void map_control::set_drawing_points(const std::vector<geo_point>& points) {
  drawn_points = points;
  repaint_now();
}

void map_control::set_message_bar_height(int32_t pixels) {
  message_bar_height = pixels;
  invalidate();
}

void map_control::show_scale_bar(int32_t text_height) {
  scale_bar_shown = true;
  scale_bar_height = text_height;
  invalidate();
}

void map_control::resume_painting() {
  painting_suspended = false;
  invalidate();
}

void map_control::get_position(std::string_view text, double& x, double& y) {
  enum class corner { top_left, top_right, bottom_left, bottom_right, center, delta };
  static constexpr std::pair<std::string_view, corner> kCorners[] = {
      {"top-left", corner::top_left},       {"top-right", corner::top_right},
      {"bottom-left", corner::bottom_left}, {"bottom-right", corner::bottom_right},
      {"center", corner::center},           {"delta", corner::delta},
  };
  extent r = view_extent;
  corner pos = corner::center;
  double margin = 0;
  for (const std::string& item : split(text, ";\t\n\r")) {
    const size_t sep = item.find_first_of("=:");
    if (sep == std::string::npos) continue;
    const std::string_view key = std::string_view(item).substr(0, sep);
    const std::string_view value = std::string_view(item).substr(sep + 1);
    if (compare_nocase(key, "pos") == 0) {
      for (const auto& [word, c] : kCorners)
        if (compare_nocase(value, word) == 0) pos = c;
    } else if (compare_nocase(key, "context") == 0) {
      const auto it = layers_.find(value);
      if (it != layers_.end()) {
        map_layer& l = *it->second.layer;
        r = l.is_selection() ? l.pick_set()->get_extent() : l.recordset()->get_extent();
      }
    } else if (compare_nocase(key, "coords") == 0) {
      if (compare_nocase(value, "map") == 0) r = view_extent;
      else if (compare_nocase(value, "win") == 0) r = transform.window();
    } else if (compare_nocase(key, "margin") == 0) {
      margin = platform::parse_double(value);
    }
  }
  switch (pos) {
    case corner::top_left:
      x = r.x1, y = r.y1;
      break;
    case corner::top_right:
      x = r.x2, y = r.y1;
      break;
    case corner::bottom_left:
      x = r.x1, y = r.y2;
      break;
    case corner::bottom_right:
      x = r.x2, y = r.y2;
      break;
    case corner::center:
      x = (r.x1 + r.x2) / 2, y = (r.y1 + r.y2) / 2;
      break;
    case corner::delta:
      x = r.x2 - r.x1, y = r.y2 - r.y1;
      break;
  }
  if (r.whole_width() != 0 || r.whole_height() != 0) x += margin, y += margin;
}

}  // namespace velmo
