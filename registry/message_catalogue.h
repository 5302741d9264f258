// The registry program's messages: every text it shows or logs, by key, in
// Windows-1252. Keys are looked up without regard to case (the store
// upper-cases them). The catalogue lives in memory only.
#pragma once

#include "core/settings_store.h"

namespace velmo {

// Puts every key and text into section "GLOBAL" of the store.
void fill_message_catalogue(settings_store& catalogue);

}  // namespace velmo
