// Cancelling an editing phase on the server: cancella_editing_parcels with
// the phase's lock id. The phase ends only when the server answered
// without error; otherwise the lock stays held there, and so the lock id
// and the edit limit stay here, whatever the limit reads.
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

constexpr std::string_view kCancelService = "cancella_editing_parcels";
constexpr int32_t kCancelRequestKind = 2;

// True when the server ended the phase (each server error shown).
bool cancel_on_server(CTolmviewV2Doc& doc) {
  bin_store params = bin_store::init_marked();
  params.put_long(doc.edit_lock_id);
  service_reply* reply = doc.map.execute_service(kCancelRequestKind, doc.main_session,
                                                 kMainApplication, kCancelService, &params, "");
  if (!reply) return false;
  doc.map.set_reply_handling(reply->id, "execute_service", false, "", kDefaultWaitCaption, "");
  int32_t errors = 0;
  doc.map.wait_replies(errors);
  if (errors != 0) return false;
  doc.map.set_options("limit_edit_window:off");
  doc.edit_lock_id = 0;
  return true;
}

}  // namespace

bool CTolmviewV2Doc::CancelEditing() { return edit_lock_id == 0 || cancel_on_server(*this); }

void CTolmviewV2Doc::CancelEditingOnClose() {
  if (edit_lock_id != 0) cancel_on_server(*this);
}

}  // namespace velmo
