// Internal to platform/ui: how modal calls find the test hooks.
#pragma once

#include <string>

#include "platform/ui/modal_hooks.h"

namespace platform::ui::detail {

// The hooks in force, or nullptr when none are set.
const ModalHooks* hooks();
// True when nobody can answer a real window: hooks are set, or the
// platform is offscreen.
bool headless();
// Reports a request no hook answered (see modal_hooks.h).
void report_unanswered(const std::string& what);

}  // namespace platform::ui::detail
