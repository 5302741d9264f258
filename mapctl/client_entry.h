// client_entry: a client application registered with the map control, for
// the archive operations: the options text whose "caption" value captions
// their error boxes ("caption:Errore server remoto"), the archive table
// (empty until archives are set) and, for requests to the GIS server when
// there is none, the server number, application name and extra text.
// Owned by the map control under its client number; the control's thread.
#pragma once

#include <cstdint>
#include <string>

#include "server/archive.h"

namespace velmo {

struct client_entry {
  std::string options;
  std::string archive_name;
  archive_table archives;
  std::string extra;
  int32_t server_number = 0;
  std::string application;
};

}  // namespace velmo
