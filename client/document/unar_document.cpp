// The document's part in the tree-unit dialogs and the code picker.
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"

namespace velmo {

unar_detail_context CTolmviewV2Doc::UnarDetailContext() {
  unar_detail_context c;
  c.map = &map;
  c.catalogue = &theApp().message_catalogue;
  c.graphic_editing = edit_lock_id != 0;
  c.campaign_year = campaign_year;
  c.field_survey_technician = technician_code;
  return c;
}

CScegliCodici& CTolmviewV2Doc::ShowCodePicker(platform::ui::Wnd* parent, chosen_code_callback fn,
                                              void* user) {
  if (!code_picker)
    code_picker = std::make_unique<CScegliCodici>(&map, main_session, job_id, parent);
  code_picker->LoadCodici();
  code_picker->on_chosen = fn;
  code_picker->on_chosen_user = user;
  code_picker->ShowWindow(true);
  code_picker->BringWindowToTop();
  return *code_picker;
}

void CTolmviewV2Doc::ReleaseCodePicker() { code_picker.reset(); }

}  // namespace velmo
