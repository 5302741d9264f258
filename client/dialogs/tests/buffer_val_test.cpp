// The soil buffer dialog answered by the modal hook: the width it proposes
// from the user settings, what OK takes, refuses or stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/buffer_val.h"
#include "core/settings_store.h"
#include "platform/base/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

std::string utf8(const std::u16string& s) { return platform::utf16_to_utf8(s); }

struct run_result {
  std::u16string caption, shown;
  bool stayed = false;  // open after the OK button
  int result = 0;
  std::vector<std::string> boxes;
};

// Opens the dialog over `settings`; with `typed` set the edit is emptied and
// the text typed; OK is pressed, and a dialog that stays open is cancelled.
run_result run(settings_store& settings, const std::u16string* typed, int32_t* width = nullptr) {
  run_result r;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.message_box = [&](const ui::MessageBoxCall& c) {
    r.boxes.push_back(utf8(c.text));
    return ui::IDOK;
  };
  h.dialog = [&](ui::Dialog& d) {
    r.caption = d.GetWindowTextW();
    r.shown = d.GetDlgItemTextW(IDC_BUFFER_VAL);
    if (typed) {
      d.SetDlgItemText(IDC_BUFFER_VAL, std::u16string());
      ui::Wnd* edit = d.GetDlgItem(IDC_BUFFER_VAL);
      edit->SetFocus();
      for (char16_t ch : *typed) ui::sim_char(*edit, ch);
    }
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    r.stayed = d.IsModalRunning();
    return r.stayed ? ui::IDCANCEL : ui::kNoAnswer;
  };
  ui::ScopedModalHooks hooks(h);
  CBufferVal dlg(settings);
  r.result = dlg.DoModal();
  if (width) *width = dlg.m_nBufferCm;
  return r;
}

TEST(BufferVal, ProposesTheStoredWidthAndStoresOnlyAcceptedOnes) {
  const std::string range = utf8(ui::ddx_message_int_range(-10000, 10000));
  const std::string not_int = utf8(ui::ddx_message_not_int());
  struct Case {
    const char* what;
    const char* stored;     // null: no setting
    const char16_t* typed;  // null: OK on what is proposed
    const char* shown;
    bool stays;
    std::vector<std::string> boxes;
    const char* stored_after;  // null: still no setting
    int32_t width;             // m_nBufferCm after OK
  } cases[] = {
      {"no setting proposes 150", nullptr, nullptr, "150", false, {}, "150", 150},
      {"an empty setting counts as none", "", nullptr, "150", false, {}, "150", 150},
      {"a stored width", "275", nullptr, "275", false, {}, "275", 275},
      {"a stored text that is no number shows 0, and OK does nothing",
       "x",
       nullptr,
       "0",
       true,
       {},
       "x",
       0},
      {"a stored text is read up to its number", "80cm", nullptr, "80", false, {}, "80", 80},
      {"200 is stored", "150", u"200", "150", false, {}, "200", 200},
      {"the upper bound", nullptr, u"10000", "150", false, {}, "10000", 10000},
      {"1 is the least width taken", nullptr, u"1", "150", false, {}, "1", 1},
      {"-5 passes the check but stays open silently", "150", u"-5", "150", true, {}, "150", -5},
      {"0 stays open silently", "150", u"0", "150", true, {}, "150", 0},
      {"10001 gets the platform's message", "150", u"10001", "150", true, {range}, "150", 10001},
      {"-10001 too", "150", u"-10001", "150", true, {range}, "150", -10001},
      {"a text that is no number", "150", u"abc", "150", true, {not_int}, "150", 150},
  };
  for (const Case& c : cases) {
    settings_store settings;
    if (c.stored) settings.set("buff_val_cm", c.stored, "USER");
    const std::u16string typed = c.typed ? std::u16string(c.typed) : std::u16string();
    int32_t width = -1;
    const run_result r = run(settings, c.typed ? &typed : nullptr, &width);
    EXPECT_EQ(utf8(r.caption), "Buffer suolo") << c.what;
    EXPECT_EQ(utf8(r.shown), c.shown) << c.what;
    EXPECT_EQ(r.stayed, c.stays) << c.what;
    EXPECT_EQ(r.result, c.stays ? ui::IDCANCEL : ui::IDOK) << c.what;
    EXPECT_EQ(r.boxes, c.boxes) << c.what;
    EXPECT_EQ(settings.has("buff_val_cm", "USER"), c.stored_after != nullptr) << c.what;
    if (c.stored_after) {
      EXPECT_EQ(settings.get("buff_val_cm", "USER", "?"), c.stored_after) << c.what;
    }
    if (!c.stays) {
      EXPECT_EQ(width, c.width) << c.what;
    }
  }
}

TEST(BufferVal, TheConfirmedWidthIsProposedNextTimeAndCancelStoresNothing) {
  settings_store settings;
  const std::u16string typed = u"200";
  ASSERT_EQ(run(settings, &typed).result, ui::IDOK);
  EXPECT_EQ(utf8(run(settings, nullptr).shown), "200");

  // Typed, then cancelled: nothing stored.
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.dialog = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_BUFFER_VAL, std::u16string(u"900"));
    return ui::IDCANCEL;
  };
  ui::ScopedModalHooks hooks(h);
  CBufferVal dlg(settings);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(settings.get("buff_val_cm", "USER", "?"), "200");
}

}  // namespace
}  // namespace velmo
