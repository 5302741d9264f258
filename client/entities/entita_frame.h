// The entities that frame the work: the municipality (kind 1), the cadastral
// sheet (2), the holder whose islands are shown (4) and the suspensions of
// the current work list (10). Municipality and sheet load by id with the
// base loader. Ownership and threads as entitaBase.
#pragma once

#include <cstdint>

#include "client/entities/entita_base.h"

namespace velmo {

class entitaComune : public entitaBase {
 public:
  entitaComune() : entitaBase(1) {}
};

class entitaFoglio : public entitaBase {
 public:
  entitaFoglio() : entitaBase(2) {}
};

class entitaSoggetto : public entitaBase {
 public:
  entitaSoggetto() : entitaBase(4) {}
};

class entitaSospensioni : public entitaBase {
 public:
  entitaSospensioni() : entitaBase(10) {}

  // The document's current work-list number, bound by the factory; null
  // for an entity that did not pass through it.
  const int32_t* work_list_id = nullptr;
};

}  // namespace velmo
