// The kinds table: for each of the sixteen entity kinds its type label and
// the texts its class's constructor sets, where the entity zooms to and the
// widest view a window load accepts. Plain constant data.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmo {

enum class entita_zoom : uint8_t { instance_layer, layer };

struct entita_kind_row {
  int32_t kind;
  std::u16string_view type_label;
  std::string_view layer;
  std::string_view style;  // "" where the kind binds no style
  std::string_view loader;
  std::string_view ext_layer;
  std::string_view second_loader;
  entita_zoom zoom;
  int32_t max_window;
};

inline constexpr int32_t kEntitaKinds = 16;
// The view limit of the kinds loaded by window.
inline constexpr int32_t kEntitaWindow = 8000;

// The row of kinds 1 to 16; null for any other.
const entita_kind_row* find_entita_kind(int32_t kind);

}  // namespace velmo
