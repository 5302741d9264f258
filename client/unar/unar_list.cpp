#include "client/unar/unar_list.h"

#include "client/unar/tree_units.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/controls.h"

namespace velmo {

UnarListRows UnarCollectRows(map_control& map, int32_t soil_polygon) {
  UnarListRows out;
  map_layer* units = map.find_layer(kUnarLayer);
  if (!units) return out;
  for (units->first(); !units->eof(); units->next()) {
    const int32_t unar = units->get_long("unar");
    if (unar > out.max_unar) out.max_unar = unar;
    if (soil_polygon > 0 && units->get_long("gruppo") != soil_polygon) continue;
    const int32_t id = units->current_id();
    const std::string type = units->get_text("tipo_unar");
    UnarListRow row;
    row.record_id = id;
    row.cells[0] = units->get_wtext("unar");
    row.cells[1] =
        UnarDecodeDescription(map, units->get_long("tipo_unar"), "TIPO_UNAR", type, "", u"N.D.");
    // The look-up moved the decode layer only; the unit stays current.
    row.cells[2] = units->get_wtext("area");
    row.cells[3] = units->get_wtext("num_ceppi");
    row.cells[4] =
        UnarSpacingText(units->is_null("sesto_su_fila"), units->get_wtext("sesto_su_fila"),
                        units->is_null("sesto_tra_file"), units->get_wtext("sesto_tra_file"));
    row.cells[5] = units->get_wtext("anno_impi");
    row.cells[6] = units->get_wtext("campagna");
    out.rows.push_back(std::move(row));
  }
  return out;
}

std::u16string UnarSpacingText(bool along_null, std::u16string_view along, bool between_null,
                               std::u16string_view between) {
  if (along_null && between_null) return u"N.D.";
  std::u16string text(along_null ? u"" : along);
  text += u" x ";
  if (!between_null) text += between;
  return text;
}

void UnarFillTypeCombo(platform::ui::ComboBox& combo, map_control& map) {
  if (combo.GetCount() > 0) return;
  UnarFillDecodeBox(combo, map, 0, "TIPO_UNAR", "0", "");
}

std::optional<int32_t> UnarChosenType(const platform::ui::ComboBox& combo, map_control& map) {
  if (combo.GetCurSel() <= 0) return std::nullopt;
  return string_to_int(UnarDecodeCodeOfCombo(combo, map));
}

int32_t UnarCreateRecord(map_control& map, int32_t max_unar, int32_t type,
                         std::optional<int32_t> parcel) {
  map_layer* units = map.find_layer(kUnarLayer);
  if (!units) return 0;
  const int32_t id = units->recordset()->insert_geometry(0, geometry_value{});
  if (id == 0 || !units->seek(id)) return 0;
  units->set_long("unar", max_unar + 1);
  units->set_long("tipo_unar", type);
  if (parcel) units->set_long("id_particella", *parcel);
  units->update_indexes();
  return id;
}

}  // namespace velmo
