// The control options: set_options, option_text, get_option and the
// parsers of their values.

#include "mapctl/control_options.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/text_utils.h"
#include "mapctl/entry_text.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

// Truncated toward zero, clamped to the 32-bit range (0 for NaN).
int32_t truncate_to_int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

std::u16string on_off(bool on) { return on ? u"on" : u"off"; }

}  // namespace

bool parse_color_option(std::string_view value, platform::gfx::Color& color) {
  std::vector<std::string> parts = split(value, ",");
  if (parts.size() < 4) return false;
  uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(string_to_int(parts[size_t(i)]) & 0xFF);
  color = platform::gfx::Color(b[0], b[1], b[2], b[3]);
  return true;
}

bool parse_rect_option(std::string_view value, velmo::extent& rect) {
  if (!starts_with_nocase(value, "RECT")) return false;
  std::vector<std::string> parts = split(value.substr(4), ", ()\t");
  if (parts.size() != 4) return false;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    const std::string& p = parts[size_t(i)];
    auto [end, error] = std::from_chars(p.data(), p.data() + p.size(), v[i]);
    if (error != std::errc() || end != p.data() + p.size()) return false;
  }
  rect.x1 = v[0];
  rect.y1 = v[1];
  rect.x2 = v[2];
  rect.y2 = v[3];
  return true;
}

void map_control::set_options(std::string_view text) {
  settings_store s;
  s.parse(text, kEntrySeparators, kGlobalSection);
  auto has = [&](std::string_view key) { return s.has(key, kGlobalSection); };
  auto is_on = [&](std::string_view key) { return compare_nocase(s.get(key, kGlobalSection, ""), "on") == 0; };
  control_options& o = options;
  if (has("RIGHT_PICK_CLEAR")) o.right_pick_clear = s.get_upper("RIGHT_PICK_CLEAR", kGlobalSection, "") == "ON";
  if (has("BK_COLOR")) parse_color_option(s.get_upper("BK_COLOR", kGlobalSection, ""), o.background_color);
  if (has("TOOL_BK_HATCH"))
    o.tool_bk_hatch = compare_nocase(s.get("TOOL_BK_HATCH", kGlobalSection, ""), "Y") == 0;
  if (has("DEFAULT_MESSAGE")) o.default_message = s.get_wstring("DEFAULT_MESSAGE", u"", kGlobalSection);
  if (has("SCALE_COLOR")) o.scale_color = s.get_int("SCALE_COLOR", kGlobalSection);
  if (has("CLEAR_PICK_CONTEXT")) pick_context = nullptr;
  if (has("SCALE_LIMIT")) o.scale_limit = s.get_int("SCALE_LIMIT", kGlobalSection);
  if (has("SNAP_COORDS_MAP")) o.snap_coords_map = is_on("SNAP_COORDS_MAP");
  if (has("SNAP_RANGE")) o.snap_range = s.get_int("SNAP_RANGE", kGlobalSection);
  if (has("INET_COLLECT_ERRORS")) o.collect_errors = is_on("INET_COLLECT_ERRORS");
  if (has("INET_CALL_ERRORS")) o.immediate_errors = is_on("INET_CALL_ERRORS");
  if (has("LIMIT_EDIT_WINDOW")) {
    const std::string value = s.get_upper("LIMIT_EDIT_WINDOW", kGlobalSection, "");
    if (value == "CURRENT_VIEW") {
      o.edit_limit = view_extent;
      o.edit_limited = true;
    } else if (value == "OFF") {
      o.edit_limited = false;
    } else if (starts_with(value, "RECT") && parse_rect_option(value, o.edit_limit)) {
      o.edit_limited = true;
    }
  }
  map_dirty = true;
}

std::u16string map_control::option_text(std::string_view name) const {
  const std::string key = to_lower(name);
  if (key == "right_pick_clear") return on_off(options.right_pick_clear);
  if (key == "edit_limited") return on_off(options.edit_limited);
  if (key == "current_scale") return int_to_wstring(truncate_to_int(current_scale));
  if (key == "snap_coords_map") return on_off(options.snap_coords_map);
  if (key == "snap_range") return int_to_wstring(truncate_to_int(options.snap_range));
  return u"null";
}

std::string map_control::get_option(std::string_view name) const { return to_narrow(option_text(name)); }

}  // namespace velmo
