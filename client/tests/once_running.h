// Runs an action once the main loop is running: a timer of a window-less
// Wnd, due at once. Make it after the toolkit's application exists (in a
// test, or in InitInstance). UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/ui/wnd.h"

namespace velmo::testing {

class once_running : public platform::ui::Wnd {
 public:
  explicit once_running(std::function<void()> act, uint32_t after_ms = 0) : act_(std::move(act)) {
    SetTimer(1, after_ms);
  }

 protected:
  void OnTimer(uint32_t id) override {
    KillTimer(id);
    act_();
  }

 private:
  std::function<void()> act_;
};

}  // namespace velmo::testing
