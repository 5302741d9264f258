// Answers every message box of a test with OK and keeps what it showed
// (caption and text in Windows-1252, the icon); any other modal request
// fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_utils.h"
#include "platform/ui/modal_hooks.h"

namespace velmo::testing {

struct shown_box {
  std::string caption, text;
  uint32_t icon = 0;
};

struct box_recorder {
  std::vector<shown_box> boxes;
  platform::ui::ScopedModalHooks hooks{answers()};

 private:
  platform::ui::ModalHooks answers() {
    platform::ui::ModalHooks h;
    h.message_box = [this](const platform::ui::MessageBoxCall& c) {
      boxes.push_back({to_narrow(c.caption), to_narrow(c.text), c.icon});
      return platform::ui::IDOK;
    };
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << "unanswered " << what; };
    return h;
  }
};

}  // namespace velmo::testing
