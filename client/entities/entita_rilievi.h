// What was gathered in the field, each loaded for the current map window:
// GPS polygons (kind 12), photo shots (13), field photos (14) and vineyard
// survey cards (16). Ownership and threads as entitaBase.
#pragma once

#include "client/entities/entita_base.h"

namespace velmo {

class entitaPolGPS : public entitaBase {
 public:
  entitaPolGPS() : entitaBase(12) {}

  // Both GPS services for the view, their rows in turn in place of the
  // layer's; nothing changes unless both requests went.
  bool Load(map_control& map, int32_t server_id) override;
};

class entitaScatto : public entitaBase {
 public:
  entitaScatto() : entitaBase(13) {}

  // The shots inside the view in place of the layer's records. Like every
  // load here: false, nothing sent and the layer kept, for a view wider or
  // taller than the kind's window.
  bool Load(map_control& map, int32_t server_id) override;
};

class entitaFotoCampo : public entitaBase {
 public:
  entitaFotoCampo() : entitaBase(14) {}

  // The same load as the photo shots'.
  bool Load(map_control& map, int32_t server_id) override;
};

class entitaRilVino : public entitaBase {
 public:
  entitaRilVino() : entitaBase(16) {}

  // The layer is emptied as the request goes, then filled by its reply.
  bool Load(map_control& map, int32_t server_id) override;
};

}  // namespace velmo
