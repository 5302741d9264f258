// The overlay list of a login: the thematic polygon layers the server
// defines for a campaign year (crop state, suspensions...), one record each
// in the recordset ovr_header (ovr_id, descrizione, table_name). The entity
// views then make one overlay entity per record of the layer kind
// (CTolmviewV2Doc::CreateEntityViews, client/entities/entita_overlay.h).
//
// Server errors are shown by the map control's wait. The control's (UI)
// thread only.
#pragma once

#include <cstdint>

namespace velmo {

class map_control;

// Asks elenco_overlays for the year on the server session `server_id` and
// fills ovr_header with the answer, emptied first; the login road calls it
// right after the year is chosen, before LoadDecodeTables. A request that
// cannot be sent leaves ovr_header as it was.
void LoadOverlayList(map_control& control, int32_t server_id, int32_t campaign_year);

}  // namespace velmo
