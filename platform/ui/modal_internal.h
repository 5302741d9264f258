// Internal to platform/ui: how modal calls find the test hooks.
#pragma once

#include <memory>

#include <string>

#include "platform/ui/modal_hooks.h"

namespace platform::ui::detail {

// The hooks in force, or null when none are set. The caller's copy keeps
// them alive while one of them runs, even if it sets others meanwhile (a
// dialog hook may).
std::shared_ptr<const ModalHooks> hooks();
// True when nobody can answer a real window: hooks are set, or the
// platform is offscreen.
bool headless();
// Reports a request no hook answered (see modal_hooks.h).
void report_unanswered(const std::string& what);

}  // namespace platform::ui::detail
