// The jump of the look-up dialog and of the parcel work-list dialog over an
// entity of the document: a parcels entity finds the parcel's box in its
// layer or on the server; any other entity finds nothing and only picks.
// Borrows the entity, which outlives it. UI thread only.
#pragma once

#include <cstdint>

#include "client/dialogs/lookups.h"
#include "client/entities/entita_particelle.h"

namespace velmo {

class entita_lookup : public lookup_entity {
 public:
  explicit entita_lookup(entitaBase& entity) : entity_(entity) {}

  extent FindById(map_control& map, int32_t server_id, int32_t id, bool& asked) override {
    asked = false;
    auto* parcels = dynamic_cast<entitaParticelle*>(&entity_);
    return parcels ? parcels->LoadById(map, server_id, id, &asked) : extent{};
  }
  void Reload(map_control& map, int32_t server_id) override { entity_.Load(map, server_id); }
  void PickAlone(map_control& map, int32_t id) override {
    entity_.SelectByValue(map, true, id, "");
  }

 private:
  entitaBase& entity_;
};

}  // namespace velmo
