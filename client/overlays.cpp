#include "client/overlays.h"

#include "client/entities/entita_request.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"

namespace velmo {

void LoadOverlayList(map_control& control, int32_t server_id, int32_t campaign_year) {
  bin_store params = bin_store::init_marked();
  params.put_int(campaign_year);
  entita_request(control, server_id, 1, "elenco_overlays", params, "ovr_header", true);
}

void CTolmviewV2Doc::LoadOverlayList() { velmo::LoadOverlayList(map, main_session, campaign_year); }

}  // namespace velmo
