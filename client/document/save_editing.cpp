// The save of an editing phase: the server's clock, the one
// save_editing_parcels request with the whole edited area and the lock id,
// then lavora_particella_lav for the saved parcels.
//
// A save succeeds when its reply came back without a server error, and only
// then does the phase end here (lock id 0, edit limit off), the parcels
// count as sent and lavora_particella_lav goes out: the edit limit alone
// says nothing, since it may have been off before the save. A failed save
// leaves everything as it was, so the user can save again; the server
// applies a save whole or not at all and refuses a second one for the same
// lock, so a save whose reply was lost is never written twice. A save whose
// reply wait ran out may have been stored: the caller says so.
#include <string>

#include "client/entities/entita_request.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/date_text.h"
#include "mapctl/map_control.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

constexpr std::string_view kClock = "tmp_ricerca";
constexpr int32_t kSaveRequestKind = 4;

// Sends the request with its reply handled as `handling`, then waits; true
// when a reply came back without a server error. A request that could not
// be sent (the server gone) is shown as the map control shows a failed
// reply, collected for that wait even when the control does not collect.
bool send_and_wait(map_control& map, int32_t kind, int32_t server, std::string_view service,
                   const bin_store* params, std::string_view handling, bool clear) {
  const bool collecting = map.options.collect_errors;
  map.options.collect_errors = true;
  service_reply* reply = map.execute_service(kind, server, kMainApplication, service, params, "");
  map.options.collect_errors = collecting;
  if (!reply) {
    map.wait_replies_default_caption();
    return false;
  }
  map.set_reply_handling(reply->id, handling, clear, "", kDefaultWaitCaption, "");
  int32_t errors = 0;
  map.wait_replies(errors);
  return errors == 0;
}

}  // namespace

std::string CTolmviewV2Doc::GetServerTime() {
  map.add_layer(kClock, geometry_kind::none);
  map.create_recordset(kClock, "adesso string");
  map.bind_layer_recordset(kClock, kClock);
  std::string now;
  if (send_and_wait(map, 1, main_session, "che_ore_sono", nullptr, kClock, true))
    if (map_layer* layer = map.find_layer(kClock))
      for (layer->first(); !layer->eof(); layer->next()) now = layer->get_text_at(0);
  map.remove_layer(kClock);
  map.remove_recordset(kClock);
  return now;
}

void CTolmviewV2Doc::WriteParcelSaveLists(bin_store& store) {
  store.put_end_mark();
  store.put_end_mark();
}

bool CTolmviewV2Doc::SaveEditing() {
  save_may_be_stored = false;
  if (edit_lock_id == 0) return true;
  const std::string save_date = GetServerTime();
  // Without a date nothing is kept: an empty one would stay for a retry.
  if (save_date.empty()) return false;
  for (int32_t parcel : parcels_to_save) parcel_dates.emplace(parcel, save_date);
  const std::string closing_date = previous_second_text(save_date);

  bin_store params = bin_store::init_marked();
  WriteParcelSaveLists(params);
  PutSuoloSaveRecords(params);
  PutPianteSaveRecords(params);
  WriteOverlaySaveLists(closing_date, params, save_date);
  for (int32_t parcel : parcels_to_save) {
    params.put_item_mark();
    params.put_long(parcel);
  }
  params.put_end_mark();
  PutOrtofotoShiftList(params, *this);
  params.put_long(edit_lock_id);

  const bool saved = send_and_wait(map, kSaveRequestKind, main_session, "save_editing_parcels",
                                   &params, "execute_service", false);
  params.reset();
  if (!saved) {
    save_may_be_stored = map.replies_run_out > 0;
    return false;
  }
  map.set_options("limit_edit_window:off");
  edit_lock_id = 0;
  sent_parcels.insert(parcels_to_save.begin(), parcels_to_save.end());

  bin_store worked = bin_store::init_marked();
  for (int32_t parcel : parcels_to_save) {
    worked.put_item_mark();
    AddLavorazioneParams(worked, parcel, "");
  }
  worked.put_end_mark();
  if (entita_request(map, main_session, kSaveRequestKind, "lavora_particella_lav", worked,
                     "execute_service", false) == entita_reply::ok)
    worked_parcels.insert(parcels_to_save.begin(), parcels_to_save.end());
  return true;
}

}  // namespace velmo
