// The main program's message catalogue: the 101 user-facing texts that its
// dialogs, views and document look up by section and key. The texts are
// written here in UTF-8 and filled into a settings store in Windows-1252,
// in table order; look-ups ignore the case of section and key and give the
// caller's default for a missing one (settings_store's rules). A "\n" in a
// text is a line break; "#SUP#", "#PER#", "#UTENTE#", "#DATA#" and "#ID#"
// are placeholders the showing code replaces.
//
// The table is constant; fill_message_catalogue may run on any thread on a
// store nobody else uses.
#pragma once

#include <span>

#include "core/settings_store.h"

namespace velmo {

struct catalogue_entry {
  const char* section;
  const char* key;
  const char* text;  // UTF-8
};

// The entries in their fill order.
std::span<const catalogue_entry> catalogue_entries();

// Sets every entry into `store`, converted to Windows-1252.
void fill_message_catalogue(settings_store& store);

}  // namespace velmo
