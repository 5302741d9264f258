// The person editor, the municipality search, the association and the user
// card with the demo user's rows, opened from the main dialog the way a
// user opens them (a double click on the person, "..." beside the birth
// municipality, the toolbar's buttons), as they are drawn.
#include <gtest/gtest.h>

#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/shell.h"
#include "platform/ui/testing/user_driver.h"
#include "registry/association.h"
#include "registry/peoplebook_dialog.h"
#include "registry/person_editor.h"
#include "registry/searches.h"
#include "registry/tests/editor_fixture.h"
#include "registry/user_card.h"

namespace velmo::testing {
namespace {

namespace user = platform::ui::user;
using editors_screenshot = editor_fixture;

void expect_shot(ui::Dialog& d, const char* name) {
  ui::pump_until_idle();
  std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(d);
  ASSERT_NE(shot, nullptr);
  expect_golden(*shot, name);
}

// The share of an edit's drawn area in a colour.
double share_in(ui::Edit& edit, ui::Colour colour) {
  std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(edit);
  if (!shot) return 0;
  int n = 0;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x) {
      const auto c = shot->get_pixel(x, y);
      if (c.r() == colour.r && c.g() == colour.g && c.b() == colour.b) ++n;
    }
  return double(n) / (shot->width() * shot->height());
}

// "Annulla", clicked.
int cancel(ui::Dialog& d) {
  user::click(*d.Item<ui::Button>(ui::IDCANCEL));
  return ui::kNoAnswer;
}

TEST_F(editors_screenshot, PersonEditorSearchAssociationAndUserCard) {
  CPeoplebookDlg main(*context);
  std::vector<std::string> shown;
  on_dialog = [&](ui::Dialog& d) -> int {
    if (&d == &main) {
      user::double_click_item(main.person_list(), 1);
      user::click_toolbar(main.toolbar(), ID_UTENTE_ASSOCIA);
      user::click_toolbar(main.toolbar(), ID_UTENTE_SCHEDA);
      return int(ui::IDCANCEL);
    }
    if (dynamic_cast<AddEditSoggetto*>(&d)) {
      shown.push_back("editor");
      expect_shot(d, "peoplebook_person_editor.png");
      // The tax code of a saved person cannot change, and looks so: drawn
      // on the dialog's face, where the surname is drawn on the edit's white.
      const ui::Colour face = ui::GetSysColor(ui::COLOR_BTNFACE);
      EXPECT_GT(share_in(*d.Item<ui::Edit>(IDC_PERS_CF), face), 0.5);
      EXPECT_LT(share_in(*d.Item<ui::Edit>(IDC_PERS_COGNOME), face), 0.2);
      user::click(*d.Item<ui::Button>(IDC_NASC_CERCA));
      return cancel(d);
    }
    if (dynamic_cast<RicercaComune*>(&d)) {
      shown.push_back("search");
      user::type_into(*d.GetDlgItem(IDC_COMUNE_NOME), std::string("c"));
      user::click(*d.Item<ui::Button>(IDC_COMUNE_CERCA));
      expect_shot(d, "peoplebook_municipality_search.png");
      return cancel(d);
    }
    if (dynamic_cast<AssociaSoggetto*>(&d)) {
      shown.push_back("association");
      expect_shot(d, "peoplebook_association.png");
      return cancel(d);
    }
    if (dynamic_cast<ModificaSchedaUtente*>(&d)) {
      shown.push_back("card");
      expect_shot(d, "peoplebook_user_card.png");
      return cancel(d);
    }
    ADD_FAILURE() << "dialog " << d.template_id();
    return int(ui::IDCANCEL);
  };
  main.DoModal();
  EXPECT_EQ(shown, (std::vector<std::string>{"editor", "search", "association", "card"}));
}

}  // namespace
}  // namespace velmo::testing
