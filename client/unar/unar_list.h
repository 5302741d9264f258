// The steps of the tree-unit list dialog that do not depend on where the
// units come from, shared by the main program's list (filled from the
// server) and the field viewer's (filled from its sheet layers): the rows
// of layer "tolmunar", the type box and the creation of a unit.
//
// Rows: one per record of "tolmunar" in the layer's order, seven texts
// (Id, Tipo, Supe (mq), Piante, Sesti, Anno, Campagna) and the record id.
// Tipo is the description of the unit's tipo_unar (field "TIPO_UNAR"),
// "N.D." without one; Sesti is "N.D." when sesto_su_fila and sesto_tra_file
// are both null, else "su x tra" in the layer's texts (a null one reads
// empty). A soil polygon number above 0 lists only the units whose gruppo
// is that number: the others stay in the layer. The highest unar is taken
// over every unit of the layer, listed or not, so a new unit never takes a
// number the layer already holds.
//
// The map control and the controls are the caller's. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class ComboBox;
}  // namespace platform::ui

namespace velmo {

class map_control;

// A unit's Sesti cell: "N.D." when both spacings are null, else the two
// texts (a null one empty) joined by " x ".
std::u16string UnarSpacingText(bool along_null, std::u16string_view along, bool between_null,
                               std::u16string_view between);

// The list's column layout (client/controls/report_layout.h).
inline constexpr std::u16string_view kUnarListLayout =
    u"Id, 40; Tipo, 80; Supe (mq), 70; Piante, 50; Sesti, 60; Anno, 50; Campagna, 50";

struct UnarListRow {
  int32_t record_id = 0;
  std::array<std::u16string, 7> cells;
};

struct UnarListRows {
  std::vector<UnarListRow> rows;
  int32_t max_unar = 0;  // highest unar of the layer, 0 when none
};

// The rows of "tolmunar" (see above); an empty result without the layer.
UnarListRows UnarCollectRows(map_control& map, int32_t soil_polygon);

// Gives `list` (a CReportCtrl) the layout, empties it and appends the rows,
// each row's data its record id; the highest unar.
template <class Report>
int32_t UnarFillList(Report& list, map_control& map, int32_t soil_polygon) {
  list.SetColumnHeader(std::u16string(kUnarListLayout));
  list.DeleteAllItems();
  UnarListRows found = UnarCollectRows(map, soil_polygon);
  for (const UnarListRow& r : found.rows) {
    const int row =
        list.InsertItem(list.GetItemCount(), r.cells[0],
                        std::vector<std::u16string>(r.cells.begin() + 1, r.cells.end()));
    if (row >= 0) list.SetItemData(row, uint64_t(uint32_t(r.record_id)));
  }
  return found.max_unar;
}

// Fills the type box when it holds no item: one item per type of field
// "TIPO_UNAR" (flag "0"), "code description", data the decode record id,
// nothing selected. A box already filled is left as it is.
void UnarFillTypeCombo(platform::ui::ComboBox& combo, map_control& map);

// The type a new unit takes: the selected item's code as a number (0 when
// it is not one); nullopt when nothing, or the first item, is selected.
std::optional<int32_t> UnarChosenType(const platform::ui::ComboBox& combo, map_control& map);

// A new unit in "tolmunar": a record without geometry under the next id
// (last id + 1), made current, unar = max_unar + 1 and tipo_unar = type
// (then id_particella when `parcel` is given), each set firing the layer's
// callback; then its key indexes are refreshed. Its record id; 0 without
// the layer.
int32_t UnarCreateRecord(map_control& map, int32_t max_unar, int32_t type,
                         std::optional<int32_t> parcel = std::nullopt);

}  // namespace velmo
