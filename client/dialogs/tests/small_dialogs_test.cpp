// The parcel-id, note and add-entity dialogs, answered by the modal hook:
// what each hands back after OK and after a cancel, and how each looks
// (golden PNGs of tests/data, drawn offscreen at 96 dpi; VELMO_WRITE_GOLDEN=1
// rewrites them).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/find_id.h"
#include "client/dialogs/nota.h"
#include "client/dialogs/scegli_entita.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

std::string utf8(const std::u16string& s) { return platform::utf16_to_utf8(s); }

// Hooks that fail the test on anything but the dialog, which `answer`
// drives and ends.
ui::ModalHooks hooks(std::function<int(ui::Dialog&)> answer) {
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.message_box = [](const ui::MessageBoxCall& c) {
    ADD_FAILURE() << "box: " << utf8(c.text);
    return ui::IDOK;
  };
  h.dialog = std::move(answer);
  return h;
}

void type(ui::Dialog& d, int32_t id, const std::u16string& text) {
  ui::Wnd* edit = d.GetDlgItem(id);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetFocus();
  for (char16_t c : text) ui::sim_char(*edit, c);
}

TEST(FindId, TakesAtMostNineCharactersAndCancelReadsNothing) {
  struct Case {
    const char* what;
    std::u16string preset, typed;
    int button;
    std::u16string shown;  // the edit's text before the button
    std::u16string id;     // parcel_id afterwards
  } cases[] = {
      {"nine digits", u"", u"123456789", ui::IDOK, u"123456789", u"123456789"},
      {"the tenth is refused", u"", u"1234567890", ui::IDOK, u"123456789", u"123456789"},
      {"empty", u"", u"", ui::IDOK, u"", u""},
      {"not a number, handed back as typed", u"", u"12a", ui::IDOK, u"12a", u"12a"},
      {"a preset is shown and typed after", u"45", u"67", ui::IDOK, u"4567", u"4567"},
      {"cancel keeps the member", u"45", u"67", ui::IDCANCEL, u"4567", u"45"},
  };
  for (const Case& c : cases) {
    CFindId dlg;
    dlg.parcel_id = c.preset;
    std::u16string caption, shown;
    ui::ScopedModalHooks h(hooks([&](ui::Dialog& d) {
      caption = d.GetWindowTextW();
      type(d, IDC_FIND_ID, c.typed);
      shown = d.GetDlgItemTextW(IDC_FIND_ID);
      return c.button;
    }));
    EXPECT_EQ(dlg.DoModal(), c.button) << c.what;
    EXPECT_EQ(caption, u"Cerca Particella") << c.what;
    EXPECT_EQ(utf8(shown), utf8(c.shown)) << c.what;
    EXPECT_EQ(utf8(dlg.parcel_id), utf8(c.id)) << c.what;
  }
}

TEST(Nota, GivesTheNoteAsTypedInBothForms) {
  struct Case {
    const char* what;
    int32_t dialog_id, edit_id;
    std::u16string preset, typed;
    int button;
    std::u16string note;
  } cases[] = {
      {"confirmed without typing", IDD_NOTA, IDC_NOTA, u"", u"", ui::IDOK, u""},
      {"a note", IDD_NOTA, IDC_NOTA, u"", u"Confine da verificare, vedi foto", ui::IDOK,
       u"Confine da verificare, vedi foto"},
      {"accents", IDD_NOTA, IDC_NOTA, u"", u"Unit\u00E0 gi\u00E0 rilevata", ui::IDOK,
       u"Unit\u00E0 gi\u00E0 rilevata"},
      {"longer than any field", IDD_NOTA, IDC_NOTA, u"", std::u16string(400, u'x'), ui::IDOK,
       std::u16string(400, u'x')},
      {"cancel keeps the member", IDD_NOTA, IDC_NOTA, u"prima", u" e dopo", ui::IDCANCEL, u"prima"},
      {"the field viewer's form", IDD_NOTA_FIELD_VIEWER, IDC_NOTA_FIELD_VIEWER, u"",
       u"Pianta secca", ui::IDOK, u"Pianta secca"},
  };
  for (const Case& c : cases) {
    CNota dlg(nullptr, c.dialog_id, c.edit_id);
    dlg.note = c.preset;
    std::u16string caption, shown;
    ui::ScopedModalHooks h(hooks([&](ui::Dialog& d) {
      caption = d.GetWindowTextW();
      shown = d.GetDlgItemTextW(c.edit_id);
      type(d, c.edit_id, c.typed);
      return c.button;
    }));
    EXPECT_EQ(dlg.DoModal(), c.button) << c.what;
    EXPECT_EQ(dlg.template_id(), c.dialog_id) << c.what;
    EXPECT_EQ(caption, u"Scrivi NOTA") << c.what;
    EXPECT_EQ(utf8(shown), utf8(c.preset)) << c.what << ": the preset is shown";
    EXPECT_EQ(utf8(dlg.note), utf8(c.note)) << c.what;
  }
}

TEST(ScegliEntita, TheMarkedRowsPlaceGivesTheKind) {
  struct Case {
    const char* what;
    std::function<void(CReportCtrl&)> act;
    std::u16string marked_tipo;  // the "Tipo" text of the marked row before OK
    int32_t kind;
  } cases[] = {
      {"OK at once", [](CReportCtrl&) {}, u"1", CScegliEntita::kComune},
      {"a click on Particella", [](CReportCtrl& l) { platform::ui::user::click_item(l, 2, 1); }, u"3",
       CScegliEntita::kParticella},
      {"a click on Soggetto", [](CReportCtrl& l) { platform::ui::user::click_item(l, 3); }, u"4",
       CScegliEntita::kSoggetto},
      // The second click on "Tipo" sorts it descending: 4, 3, 2, 1.
      {"sorted, the mark stays on the first place",
       [](CReportCtrl& l) {
         platform::ui::user::click_header(l, 0);
         platform::ui::user::click_header(l, 0);
       },
       u"4", CScegliEntita::kComune},
      {"sorted, then a click on Particella in the second place",
       [](CReportCtrl& l) {
         platform::ui::user::click_header(l, 0);
         platform::ui::user::click_header(l, 0);
         platform::ui::user::click_item(l, 1);
       },
       u"3", CScegliEntita::kFoglio},
  };
  for (const Case& c : cases) {
    CScegliEntita dlg;
    std::u16string caption, marked;
    std::vector<std::string> rows;
    ui::ScopedModalHooks h(hooks([&](ui::Dialog& d) {
      caption = d.GetWindowTextW();
      auto& list = static_cast<CScegliEntita&>(d).list;
      for (int r = 0; r < list.GetItemCount(); ++r)
        rows.push_back(utf8(list.GetItemTextW(r, 0) + u"|" + list.GetItemTextW(r, 1) + u"|") +
                       std::to_string(list.GetItemImage(r, 0)));
      c.act(list);
      marked = list.GetItemTextW(list.GetSelectionMark(), 0);
      return ui::IDOK;
    }));
    EXPECT_EQ(dlg.DoModal(), ui::IDOK) << c.what;
    EXPECT_EQ(caption, u"Aggiungi entit\u00E0") << c.what;
    EXPECT_EQ(rows, (std::vector<std::string>{"1|Comune|0", "2|Foglio|1", "3|Particella|2",
                                              "4|Soggetto|3"}))
        << c.what;
    EXPECT_EQ(utf8(marked), utf8(c.marked_tipo)) << c.what;
    EXPECT_EQ(dlg.kind, c.kind) << c.what;
  }
}

TEST(ScegliEntita, OkWithoutAMarkStaysAndCancelLeavesTheKindUnset) {
  struct Case {
    const char* what;
    bool unmark;
  } cases[] = {{"no marked row", true}, {"a marked row, then cancel", false}};
  for (const Case& c : cases) {
    CScegliEntita dlg;
    bool stayed = false;
    ui::ScopedModalHooks h(hooks([&](ui::Dialog& d) {
      auto& list = static_cast<CScegliEntita&>(d).list;
      platform::ui::user::click_item(list, 1);
      if (c.unmark) {
        list.UnselectAll();
        platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
        stayed = d.IsModalRunning();
      }
      return ui::IDCANCEL;
    }));
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL) << c.what;
    if (c.unmark) {
      EXPECT_TRUE(stayed) << c.what;
    }
    EXPECT_EQ(dlg.kind, 0) << c.what;
  }
}

TEST(SmallDialogImages, EachDialogAsItOpens) {
  struct Case {
    const char* png;
    std::function<std::unique_ptr<ui::Dialog>()> make;
  } cases[] = {
      {"find_id.png", [] { return std::make_unique<CFindId>(); }},
      {"nota.png", [] { return std::make_unique<CNota>(); }},
      {"scegli_entita.png", [] { return std::make_unique<CScegliEntita>(); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ui::Dialog> dlg = c.make();
    std::unique_ptr<platform::gfx::Bitmap> shot;
    ui::ScopedModalHooks h(hooks([&](ui::Dialog& d) {
      ui::pump_until_idle();
      shot = ui::grab_window(d);
      return ui::IDCANCEL;
    }));
    EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL) << c.png;
    ASSERT_NE(shot, nullptr) << c.png;
    testing::expect_golden(*shot, c.png);
  }
}

}  // namespace
}  // namespace velmo
