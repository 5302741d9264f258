// outside_operations: what the map callbacks, the suspensions and the
// survey commands complete through operations that other parts of the
// program provide (the tree and photo-point services, the editing road,
// the code look-up, the survey card and its chooser, the plantation
// dialog, the soil numbering). Each provider binds its entry; an entry left
// empty leaves the case that needs it without effect, and the code chooser
// left empty counts as cancelled.
//
// Owned by the document (CTolmviewV2Doc::outside). UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Wnd;
}

namespace velmo {

class map_layer;

struct outside_operations {
  // The look-up of one code among the records of the layer (dialog 190),
  // owned by `parent`; nullopt when cancelled.
  std::function<std::optional<std::string>(std::string_view layer, platform::ui::Wnd* parent)>
      choose_code;
  // A photo shooting point at (x, y) looking `angle` whole degrees from
  // east, counter-clockwise.
  std::function<void(int32_t angle, double x, double y)> insert_scatto;
  // A single tree at (x, y) in the tree groups; the selected groups merged.
  std::function<void(double x, double y)> add_pianta_at_point;
  std::function<void()> merge_piante_groups;
  // The regular plantation dialog over the document's tree grid, modal,
  // owned by `parent`: true when it ended with OK; then the grid's trees
  // are added.
  std::function<bool(platform::ui::Wnd* parent)> regular_planting;
  std::function<void()> add_piante_grid;
  // Back to the editing tool window (the lock is held already).
  std::function<void()> enter_editing;
  // The vineyard survey card, modal: of an existing card (`card_id`) or
  // of the survey polygon just drawn (`polygon_id`), the other 0.
  std::function<void(int32_t card_id, int32_t polygon_id)> survey_card;
  // The chooser over the selected records of a layer (dialog 237): a
  // double-click keeps only that record selected.
  std::function<void(std::string_view data_layer, std::string_view selection_layer)>
      choose_in_selection;
  // The soil numbering: the layer's prog_poligono values noted before a
  // change, then a number for every record left at 0 afterwards.
  std::function<std::vector<int32_t>(map_layer& layer)> collect_prog_poligono;
  std::function<void(map_layer& layer, const std::vector<int32_t>& noted)>
      assign_missing_prog_poligono;
};

}  // namespace velmo
