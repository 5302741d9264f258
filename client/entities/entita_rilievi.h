// What was gathered in the field, each loaded for the current map window:
// GPS polygons (kind 12), photo shots (13), field photos (14) and vineyard
// survey cards (16). Ownership and threads as entitaBase.
#pragma once

#include "client/entities/entita_base.h"

namespace velmo {

class entitaPolGPS : public entitaBase {
 public:
  entitaPolGPS() : entitaBase(12) {}
};

class entitaScatto : public entitaBase {
 public:
  entitaScatto() : entitaBase(13) {}
};

class entitaFotoCampo : public entitaBase {
 public:
  entitaFotoCampo() : entitaBase(14) {}
};

class entitaRilVino : public entitaBase {
 public:
  entitaRilVino() : entitaBase(16) {}
};

}  // namespace velmo
