// The editing tool window as a user works it: a toolbar button clicked on
// its tab (the tab chosen first when another one shows), and the buttons'
// pictures read back from what the window draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "client/editing/edit_tools.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {

// The tab whose toolbar holds the button of `id`; -1 for none.
inline int tab_of_button(CEditTools& t, int32_t id) {
  for (int tab = 0; tab < 4; ++tab)
    for (int i = 0; i < t.toolbar(tab).GetButtonCount(); ++i)
      if (t.toolbar(tab).GetItemID(i) == id) return tab;
  return -1;
}

// Chooses the button's tab with a click when another shows, then clicks
// the button. False (and a failure) when no toolbar holds it.
inline bool click_tool_button(CEditTools& t, int32_t id) {
  const int tab = tab_of_button(t, id);
  if (tab < 0) {
    ADD_FAILURE() << "no toolbar of the window holds " << id;
    return false;
  }
  if (t.m_nTab != tab) platform::ui::user::choose(t.tabs(), tab);
  platform::ui::user::click_toolbar(t.toolbar(tab), id);
  return true;
}

// The pictures drawn in the bar's ink, counted as runs of columns of the
// bar's grab holding an ink pixel: one per button drawn enabled (a greyed
// button has lost its colour).
inline int buttons_drawn_in_ink(CEditTools& t, int tab, platform::gfx::Color ink) {
  const auto shot = platform::ui::grab_window(t.toolbar(tab).window());
  if (!shot) return -1;
  auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
  int runs = 0;
  bool in_run = false;
  for (int x = 0; x < shot->width(); ++x) {
    bool inked = false;
    for (int y = 0; y < shot->height() && !inked; ++y) {
      const platform::gfx::Color c = shot->get_pixel(x, y);
      inked = near(c.r(), ink.r()) && near(c.g(), ink.g()) && near(c.b(), ink.b());
    }
    if (inked && !in_run) ++runs;
    in_run = inked;
  }
  return runs;
}

}  // namespace velmo::testing
