// The work-context block: the eight values that tell the server who worked
// which parcel of which work list (core/bin_store.h's marker forms).
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/date_text.h"

namespace velmo {

void CTolmviewV2Doc::AddLavorazioneParams(bin_store& params, int32_t parcel_id,
                                          std::string_view text) {
  const bool field_check = !technician_code.empty() && !field_check_date.empty();
  params.put_null();
  params.put_string(user_name);
  if (field_check) {
    params.put_string(technician_code);
    params.put_string(field_check_date);
  } else {
    params.put_null();
    params.put_null();
  }
  if (!text.empty()) {
    params.put_string(text);
    params.put_string(current_date_text());
  } else {
    params.put_null();
    params.put_null();
  }
  params.put_long(parcel_id);
  params.put_long(work_list_id);
}

}  // namespace velmo
