// What the document gives the tree-unit detail dialog, and the code picker
// it keeps through an editing phase, against the demo server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/entities/tests/field_session.h"
#include "core/text_utils.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

class UnarDocument : public testing::field_session {
 protected:
  size_t services_loaded() { return g.requests().size(); }
};

TEST_F(UnarDocument, TheDetailDialogReadsTheDocumentsPhaseYearSurveyAndCatalogue) {
  struct Case {
    const char* what;
    int32_t lock;
    std::string technician;
    std::vector<std::string> boxes;
    const char* kind;  // COD_TIPO_VARI after OK
  } cases[] = {
      {"an editing phase refuses",
       7,
       "",
       {"Informazione|Uscire dalla fase di editing grafico"},
       ""},
      {"office update", 0, "", {}, "9"},
      {"field survey", 0, "T002", {}, "8"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> shown;
    doc.edit_lock_id = c.lock;
    doc.technician_code = c.technician;
    doc.campaign_year = 2026;
    map_layer* units = doc.map.find_layer("tolmunar");
    units->clear();
    ASSERT_TRUE(units->seek(units->recordset()->insert_geometry(0, geometry_value{})));
    units->set_long("gruppo", 0);
    {
      CUnarDettaglio dlg(doc.UnarDetailContext());
      platform::ui::ModalHooks h;
      h.message_box = [&](const platform::ui::MessageBoxCall& m) {
        // The link question, asked when storing goes on, is answered Yes.
        if (m.buttons != platform::ui::MB_YESNO)
          shown.push_back(to_narrow(m.caption) + "|" + to_narrow(m.text));
        return platform::ui::IDYES;
      };
      h.dialog = [](platform::ui::Dialog& d) {
        platform::ui::user::click(*d.Item<platform::ui::Button>(platform::ui::IDOK));
        return d.IsModalRunning() ? platform::ui::IDCANCEL : platform::ui::kNoAnswer;
      };
      platform::ui::ScopedModalHooks hooks(h);
      dlg.DoModal();
    }
    EXPECT_EQ(shown, c.boxes) << c.what;
    units->first();
    EXPECT_EQ(units->get_text("COD_TIPO_VARI"), c.kind) << c.what;
    EXPECT_EQ(units->get_text("campagna"), *c.kind ? "2026" : "") << c.what;
  }
  doc.edit_lock_id = 0;
}

TEST_F(UnarDocument, OneCodePickerServesTheEditingPhase) {
  doc.job_id = 23;
  int chosen = 0;
  const auto count = [](void* n, int32_t) { ++*static_cast<int*>(n); };
  CScegliCodici& picker = doc.ShowCodePicker(nullptr, count, &chosen);
  EXPECT_EQ(services_loaded(), 3u);
  EXPECT_TRUE(picker.IsWindowVisible());
  EXPECT_EQ(picker.work_id, 23);
  EXPECT_EQ(picker.on_chosen_user, &chosen);
  platform::ui::user::click(*picker.Item<platform::ui::Button>(platform::ui::IDCANCEL));

  int other = 0;
  CScegliCodici& again = doc.ShowCodePicker(nullptr, count, &other);
  EXPECT_EQ(&again, &picker);
  EXPECT_EQ(services_loaded(), 0u) << "the same work: nothing asked";
  EXPECT_TRUE(again.IsWindowVisible());
  platform::ui::user::click_item(again.variety_list, 0);
  platform::ui::user::click(*again.Item<platform::ui::Button>(platform::ui::IDOK));
  EXPECT_EQ(other, 1);
  EXPECT_EQ(chosen, 0);

  doc.ReleaseCodePicker();
  EXPECT_EQ(doc.code_picker, nullptr);
  doc.job_id = 24;
  EXPECT_EQ(doc.ShowCodePicker(nullptr, count, &chosen).work_id, 24);
  EXPECT_EQ(services_loaded(), 3u) << "a new picker loads again";
}

}  // namespace
}  // namespace velmo
