// Dialog 134 ("Input Comune Foglio") answered as the technician does it:
// clicks on the municipality and sheet rows, the code typed into its field,
// the check box clicked, "Apri foglio" clicked. Only while the dialog is
// shown (inside its modal hook).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "fieldviewer/sheet/input_co_fo_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {

// A click on the first municipality row that starts with `code`.
inline bool click_municipality(InputCoFoDlg& d, std::string_view code) {
  for (int i = 0; i < d.m_listComuni.GetCount(); ++i)
    if (d.m_listComuni.GetText(i).starts_with(code)) {
      platform::ui::user::choose(d.m_listComuni, i);
      return true;
    }
  ADD_FAILURE() << "no municipality " << code;
  return false;
}

// A click on the row of sheet `sheet` in the sheet list.
inline bool click_sheet(InputCoFoDlg& d, int32_t sheet) {
  for (int r = 0; r < d.m_listFogli.GetItemCount(); ++r)
    if (d.m_listFogli.GetItemTextA(r, 0) == std::to_string(sheet)) {
      platform::ui::user::click_item(d.m_listFogli, r);
      return true;
    }
  ADD_FAILURE() << "no sheet " << sheet << " listed";
  return false;
}

// The code typed over what the field holds (an empty code: the field
// emptied with the keys).
inline void type_technician(InputCoFoDlg& d, const std::string& technician) {
  auto* edit = d.Item<platform::ui::Edit>(IDC_CODICE_TECNICO);
  if (!edit) {
    ADD_FAILURE() << "no technician field";
    return;
  }
  platform::ui::user::type_into(*edit, technician);
  if (technician.empty()) platform::ui::user::key(*edit, platform::ui::VK_DELETE);
}

// "Solo 'da lavorare'" clicked when it is not as wanted.
inline void set_to_do(InputCoFoDlg& d, bool to_do) {
  if ((d.IsDlgButtonChecked(IDC_SOLO_DA_LAVORARE) != 0) != to_do)
    platform::ui::user::click(*d.Item<platform::ui::Button>(IDC_SOLO_DA_LAVORARE));
}

// The whole answer: municipality, sheet, code, box, "Apri foglio".
inline void open_sheet_by_hand(InputCoFoDlg& d, std::string_view municipality, int32_t sheet,
                               bool to_do = false, const std::string& technician = "t001") {
  click_municipality(d, municipality);
  type_technician(d, technician);
  set_to_do(d, to_do);
  click_sheet(d, sheet);
  platform::ui::user::click(*d.Item<platform::ui::Button>(IDC_APRI_FOGLIO));
}

}  // namespace velmo::testing
