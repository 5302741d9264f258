// The tree units of one parcel and the look-ups of the tree-unit decode
// layer, shared by the tree-unit dialogs of the main program and of the
// field viewer (which has the same decode layer, filled from its files).
//
// LoadParcelUnar asks the server for the parcel's units, soil links and
// plant links in three requests (kind 1, application "tolmviewv2", the
// parcel id as the one integer parameter) and one wait: each reply empties
// and fills its layer ("tolmunar", "tolmunar_suolo", "tolmunar_piante");
// a layer whose request was not sent, or whose reply failed, keeps what it
// held. Server errors are shown by the wait, one box each, captioned
// "Caption:Tolmview V2".
//
// The decode layer "tolmunar_deco" (tipo_unar, nome_campo, codice,
// descrizione, flag) has the unique key "tipo_unar || nome_campo || codice
// || flag": the decimal type and the three texts as stored, joined. A
// description is looked up under the decimal type, the upper-cased field
// name and code, and the flag ("0" for an empty one), then under type 0;
// so field names and codes that descriptions are asked for are kept in
// upper case in the table. A listing compares field names ignoring case.
// The look-ups read the layer and move its current record only; they never
// change a record, and a missing layer reads as an empty one.
//
// The map control and the controls are the caller's. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class ComboBox;
class ListBox;
}  // namespace platform::ui

namespace velmo {

class map_control;

inline constexpr std::string_view kUnarLayer = "tolmunar";
inline constexpr std::string_view kUnarSoilLayer = "tolmunar_suolo";
inline constexpr std::string_view kUnarPlantLayer = "tolmunar_piante";
inline constexpr std::string_view kUnarDecodeLayer = "tolmunar_deco";

// One entry of a decode listing.
struct UnarDecodeEntry {
  int32_t id = 0;  // the decode record's id
  std::string code;
  std::string description;
};

// True when every request was sent and the wait reported no error; false
// at once, nothing waited for, when none could be sent.
bool LoadParcelUnar(map_control& map, int32_t server_id, int32_t parcel_id);

// The description (converted from Windows-1252) of code `code` of field
// `field` for tree-unit type `type`, else of type 0; `def` when neither
// has an entry.
std::u16string UnarDecodeDescription(map_control& map, int32_t type, std::string_view field,
                                     std::string_view code, std::string_view flag,
                                     std::u16string_view def);
// The code of the decode record `record_id`; "" when it is not there.
std::string UnarDecodeCode(map_control& map, int32_t record_id);
// Appends, in the layer's order, every entry of field `field` whose type
// is `type` or 0 and whose flag is `flag` or "0"; the number appended.
int32_t UnarDecodeList(map_control& map, int32_t type, std::string_view field,
                       std::string_view flag, std::vector<UnarDecodeEntry>& list);
// Empties `box`, then adds one item "code description" per entry of
// UnarDecodeList (data: the decode record id; the box may sort them) and
// selects the item of code `current`, ignoring case (the last of several),
// none when no code matches. The tree-unit dialogs fill their type and
// attribute boxes with it.
void UnarFillDecodeBox(platform::ui::ComboBox& box, map_control& map, int32_t type,
                       std::string_view field, std::string_view flag, std::string_view current);
void UnarFillDecodeBox(platform::ui::ListBox& box, map_control& map, int32_t type,
                       std::string_view field, std::string_view flag, std::string_view current);
// The code of the selected item, whose data is a decode record id; ""
// without a selection.
std::string UnarDecodeCodeOfCombo(const platform::ui::ComboBox& combo, map_control& map);
std::string UnarDecodeCodeOfListBox(const platform::ui::ListBox& list, map_control& map);

}  // namespace velmo
