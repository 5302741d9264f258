// The person editor on the demo person, the association and the
// municipality search with demo rows, as they are drawn.
#include <gtest/gtest.h>

#include "core/date_text.h"
#include "mapctl/map_layer.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "registry/association.h"
#include "registry/person_editor.h"
#include "registry/searches.h"
#include "registry/tests/editor_fixture.h"

namespace velmo::testing {
namespace {

using editors_screenshot = editor_fixture;

void expect_shot(ui::Dialog& d, const char* name) {
  ui::pump_until_idle();
  std::unique_ptr<platform::gfx::Bitmap> shot = ui::grab_window(d);
  ASSERT_NE(shot, nullptr);
  expect_golden(*shot, name);
}

TEST_F(editors_screenshot, PersonEditorAssociationAndMunicipalitySearch) {
  bin_store params(1);
  for (const char* t : {"", "", "S0001"}) params.put_string(t), params.put_int(*t ? 0 : 1);
  params.finish();
  map_layer* person = context->query_service("ElencoSoggettiAnagrafici", &params);
  ASSERT_NE(person, nullptr);
  person->first();
  AddEditSoggetto editor(*context, nullptr);
  editor.creation = false;
  for (size_t i = 0; i < kPersonFieldCount; ++i)
    editor.record[i] = person->get_text(kPersonFields[i]);
  editor.at("DATA_NASCITA") = apply_date_mask(editor.at("DATA_NASCITA"), "dd/mm/yyyy");
  on_dialog = [&](ui::Dialog& d) {
    expect_shot(d, "peoplebook_person_editor.png");
    return int(ui::IDCANCEL);
  };
  editor.DoModal();

  AssociaSoggetto association(*context, nullptr);
  association.cf_soggetto = "RSSMRA70A01H501U";
  on_dialog = [&](ui::Dialog& d) {
    expect_shot(d, "peoplebook_association.png");
    return int(ui::IDCANCEL);
  };
  association.DoModal();

  RicercaComune search(*context, nullptr);
  search.comune = "c";
  on_dialog = [&](ui::Dialog& d) {
    expect_shot(d, "peoplebook_municipality_search.png");
    return int(ui::IDCANCEL);
  };
  search.DoModal();
}

}  // namespace
}  // namespace velmo::testing
