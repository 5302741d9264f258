// The overlay entity (kind 9): a thematic polygon layer "overlay" + id of
// the campaign year, loaded by window, whose loaded pkid values are kept in
// two sets for the editing code. Ownership and threads as entitaBase.
#pragma once

#include <cstdint>
#include <set>

#include "client/entities/entita_base.h"

namespace velmo {

class entitaOverlay : public entitaBase {
 public:
  entitaOverlay() : entitaBase(9) {}

  void ClearIds() override {
    first_ids.clear();
    second_ids.clear();
  }

  std::set<int32_t> first_ids;
  std::set<int32_t> second_ids;
};

}  // namespace velmo
