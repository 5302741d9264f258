// The entity classes by kind number, for the document's factory.
#pragma once

#include <cstdint>
#include <memory>

#include "client/entities/entita_base.h"

namespace velmo {

// A new entity of the kind's class with its constructor's values; null for
// kind 6 (the work area is the document's own) and kinds outside 1 to 16.
std::unique_ptr<entitaBase> make_entita(int32_t kind);

}  // namespace velmo
