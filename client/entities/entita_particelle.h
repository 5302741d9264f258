// The editable land of a sheet: parcels (kind 3, "tolmpart"), soil-use
// polygons (5, "tolmsuolo", built on the parcels) and plants (11,
// "tolmpiante", built on the soil). They load by map window only while the
// view is at most 8000 map units each way, keep the parcel ids of their
// records in two sets, and look parcels up by id. Soil and plants also show
// their modified records in a selection layer of their own.
// Ownership and threads as entitaBase.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "client/entities/entita_base.h"

namespace velmo {

class entitaParticelle : public entitaBase {
 public:
  entitaParticelle() : entitaParticelle(3) {}

  // The view window's features replace the layer's; nothing is sent or
  // changed when the view is too large. Emptying the layer empties the
  // instance layer too: the reloaded records get new ids, so a kept
  // selection would name other records.
  bool Load(map_control& map, int32_t server_id) override;
  bool IsLoadedByWindow() const override { return true; }
  // Fills `current_ids` (second set) or `loaded_ids` from "id_particella".
  void IndexLoadedIds(map_control& map, bool second_set) override;
  // Empties both sets, for soil and plants too.
  void ClearIds() override;

  // The box of the parcel: from the layer when it holds it with a width,
  // else from the server ("load_tolmpart_by_id"); all zeros when neither
  // gives one. `asked` (when given) tells whether the server answered
  // without error.
  virtual extent LoadById(map_control& map, int32_t server_id, int32_t parcel_id,
                          bool* asked = nullptr);
  // The parcel's identifier text as the server gives it; "" for none.
  virtual std::string GetIpFromId(map_control& map, int32_t server_id, int32_t parcel_id);
  // Every parcel of the sheet, whatever the view.
  void LoadFoglio(map_control& map, int32_t server_id, int32_t sheet_id);

  std::set<int32_t> loaded_ids;
  std::set<int32_t> current_ids;

 protected:
  explicit entitaParticelle(int32_t class_kind) : entitaBase(class_kind) {}
  // The instance layer over `layer` when missing, bound to `style`.
  void ensure_instance_layer(map_control& map);
};

class entitaSuolo : public entitaParticelle {
 public:
  entitaSuolo() : entitaSuolo(5, "tolmsuolo_modifiche") {}

  // `modifiche_layer` selects exactly the modified records of `layer`.
  virtual void BuildModificheSelection(map_control& map);

  std::string modifiche_layer;

 protected:
  entitaSuolo(int32_t class_kind, std::string modifiche)
      : entitaParticelle(class_kind), modifiche_layer(std::move(modifiche)) {}
};

class entitaPiante : public entitaSuolo {
 public:
  entitaPiante() : entitaSuolo(11, "tolmpiante_modifiche") {}
};

}  // namespace velmo
