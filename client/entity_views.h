// The standing entity views of the side panel, made once per document at
// the first login (CTolmviewV2Doc::CreateEntityViews, after the overlay list
// and the decode tables): ten fixed views, then one overlay view per record
// of ovr_header of the layer kind, each with its two map layers, styles,
// description environment and code lists.
//
// Static tables; the document's (UI) thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmo {

// A fixed view: its class by kind number and its display name in the
// message catalogue, with the text shown when the key is missing; the
// side panel's hooks go to the views that ask for them.
struct fixed_view_row {
  int32_t kind;
  std::string_view section;
  std::string_view key;
  std::u16string_view fallback;
  bool side_panel_hooks;
};

// In creation order.
std::span<const fixed_view_row> fixed_entity_views();

// The catalogue entry of every view's description and its default.
inline constexpr std::string_view kViewDescriptionSection = "entita";
inline constexpr std::string_view kViewDescriptionKey = "vista";
inline constexpr std::u16string_view kViewDescriptionDefault = u"Vista corr.";

}  // namespace velmo
