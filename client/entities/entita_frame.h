// The entities that frame the work: the municipality (kind 1), the cadastral
// sheet (2), the holder whose islands are shown (4) and the suspensions of
// the current work list (10). Municipality and sheet load by id with the
// base loader. Ownership and threads as entitaBase.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/entities/entita_base.h"

namespace velmo {

class entitaComune : public entitaBase {
 public:
  entitaComune() : entitaBase(1) {}
};

class entitaFoglio : public entitaBase {
 public:
  entitaFoglio() : entitaBase(2) {}

  // The sheet's parcels added to the destination layer.
  void ListParticelle(map_control& map, int32_t server_id, std::string_view destination);
  // Reports the sheet to the back office with the note; the reply fills
  // nothing.
  void SegnalaBackoffice(map_control& map, int32_t server_id, std::u16string_view note,
                         std::string_view user_name);
  // The sheet's CXF maps in place of the destination layer's records.
  void ListCxf(map_control& map, int32_t server_id, std::string_view destination);
};

class entitaSoggetto : public entitaBase {
 public:
  entitaSoggetto() : entitaBase(4) {}

  // The islands of the holder named by `description`, in place of every
  // record of the layer.
  bool Load(map_control& map, int32_t server_id) override;
};

class entitaSospensioni : public entitaBase {
 public:
  entitaSospensioni() : entitaBase(10) {}

  // The work list's suspensions inside the view, in place of the layer's
  // records; false, nothing sent, without a work list or for a view wider
  // than the window.
  bool Load(map_control& map, int32_t server_id) override;

  // The document's current work-list number, bound by the factory; null
  // for an entity that did not pass through it.
  const int32_t* work_list_id = nullptr;
};

}  // namespace velmo
