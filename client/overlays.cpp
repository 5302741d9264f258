#include "client/overlays.h"

#include "client/service_requests.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"

namespace velmo {

void LoadOverlayList(map_control& control, int32_t server_id, int32_t campaign_year) {
  bin_store params(1);
  params.put_int(campaign_year);
  const int32_t id = send_tolmview_request(control, server_id, "elenco_overlays", &params);
  if (id == 0) return;
  handle_reply_into(control, id, "ovr_header", true);
  int32_t errors = 0;
  control.wait_replies(errors);
}

void CTolmviewV2Doc::LoadOverlayList() { velmo::LoadOverlayList(map, main_session, campaign_year); }

}  // namespace velmo
