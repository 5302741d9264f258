#include "mapctl/layer_style.h"

#include <cmath>
#include <vector>

#include "core/text_utils.h"
#include "mapctl/entry_text.h"
#include "platform/base/numtext.h"

namespace velmo {

namespace {

bool is_on(std::string_view value) { return to_upper(value) == "ON"; }

bool is_null_word(std::string_view value) { return compare_nocase(value, "NULL") == 0; }

std::string on_off_text(uint8_t v) { return v ? "ON" : "OFF"; }

// The low 32 bits, so that the unsigned number the canonical text writes
// for a negative value reads back as that value.
uint32_t flags_from_text(std::string_view v) { return uint32_t(uint64_t(platform::parse_int(v))); }

}  // namespace

namespace {

// Leading blanks, an optional sign, then at least one digit.
bool begins_with_number(std::string_view v) {
  size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
  return i < v.size() && v[i] >= '0' && v[i] <= '9';
}

bool is_colour_key(std::string_view k) {
  return k == "LINE_COLOR" || k == "FILL_COLOR" || k == "TEXT_COLOR" || k == "OUTLINE_COLOR";
}

bool is_number_key(std::string_view k) {
  return k == "FILL_STYLE" || k == "LINE_WIDTH" || k == "LABEL_SIZE" || k == "LABEL_FLAGS" ||
         k == "LABEL_OUTLINE" || k == "LABEL_VALIGN" || k == "LABEL_HALIGN";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> unreadable_style_entries(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const text_entry& e : parse_keyed_text(text)) {
    bool readable = true;
    if (is_colour_key(e.key)) {
      const std::vector<std::string> parts = split(e.value, ",");
      readable = parts.size() >= 4;
      for (size_t i = 0; readable && i < 4; ++i) readable = begins_with_number(parts[i]);
    } else if (is_number_key(e.key)) {
      readable = begins_with_number(e.value);
    }
    if (!readable) out.emplace_back(e.key, e.value);
  }
  return out;
}

std::string color_to_text(Color c) {
  return std::to_string(c.a()) + ',' + std::to_string(c.r()) + ',' + std::to_string(c.g()) + ',' +
         std::to_string(c.b());
}

Color color_from_text(std::string_view text) {
  const std::vector<std::string> parts = split(text, ",");
  uint8_t b[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && i < parts.size(); ++i) b[i] = uint8_t(string_to_int(parts[i]) & 0xFF);
  return Color(b[0], b[1], b[2], b[3]);
}

void layer_style::parse(std::string_view text) {
  for (const text_entry& e : parse_keyed_text(text)) {
    const std::string& k = e.key;
    const std::string& v = e.value;
    if (k == "LINE_COLOR") line_color = color_from_text(v);
    else if (k == "FILL_COLOR") fill_color = color_from_text(v);
    else if (k == "TEXT_COLOR") text_color = color_from_text(v);
    else if (k == "OUTLINE_COLOR") outline_color = color_from_text(v);
    else if (k == "FILL_STYLE") fill_style = uint8_t(string_to_int(v));
    else if (k == "LINE_WIDTH") line_width = uint8_t(string_to_int(v));
    else if (k == "LABEL_SIZE") label_size = float(string_to_int(v));
    else if (k == "LABEL_FLAGS") label_flags = flags_from_text(v);
    else if (k == "LABEL_OUTLINE") label_outline = string_to_int(v);
    else if (k == "LABEL_VALIGN") label_valign = string_to_int(v);
    else if (k == "LABEL_HALIGN") label_halign = string_to_int(v);
    else if (k == "ON_OFF") on_off = is_on(v) ? 1 : 0;
    else if (k == "LABEL_ON_OFF") label_on_off = is_on(v) ? 1 : 0;
    else if (k == "LABEL_FIELD") label_field = is_null_word(v) ? std::string() : v;
    else if (k == "LABEL_PREFIX") label_prefix = is_null_word(v) ? std::string() : v;
    else if (k == "LABEL_FONT") label_font = is_null_word(v) ? std::string(kDefaultLabelFont) : v;
    else if (k == "POINT_SYMBOL") point_symbol = compare_nocase(v, "arrow_rotation") == 0 ? 1 : 0;
  }
}

std::string layer_style::to_text() const {
  std::string t;
  auto put = [&t](std::string_view key, std::string_view value) {
    t += key;
    t += ':';
    t += value;
    t += ';';
  };
  put("LINE_COLOR", color_to_text(line_color));
  put("FILL_COLOR", color_to_text(fill_color));
  put("TEXT_COLOR", color_to_text(text_color));
  put("OUTLINE_COLOR", color_to_text(outline_color));
  put("FILL_STYLE", std::to_string(fill_style));
  put("LINE_WIDTH", std::to_string(line_width));
  // Sizes are read as whole numbers: written whole, they read back the same
  // at any magnitude (six digits turned 2147483648 into "2.14748e+09", read 2).
  const double size = label_size;
  put("LABEL_SIZE", std::isfinite(size) && size == std::floor(size) ? platform::format_fixed(size, 0)
                                                                     : float_to_string(label_size));
  put("LABEL_FLAGS", std::to_string(label_flags));
  put("LABEL_OUTLINE", std::to_string(label_outline));
  put("LABEL_VALIGN", std::to_string(label_valign));
  put("LABEL_HALIGN", std::to_string(label_halign));
  put("ON_OFF", on_off_text(on_off));
  put("LABEL_ON_OFF", on_off_text(label_on_off));
  if (!label_field.empty()) put("LABEL_FIELD", label_field);
  if (!label_prefix.empty()) put("LABEL_PREFIX", label_prefix);
  if (!label_font.empty()) put("LABEL_FONT", label_font);
  if (point_symbol == 1) put("POINT_SYMBOL", "ARROW_ROTATION");
  return t;
}

}  // namespace velmo
