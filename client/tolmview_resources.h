// The main program's resources: the ids it uses and their registration
// (menu 128, the document string 128, the about box 100, the status bar's
// indicator texts). register_tolmview_resources runs once before the main
// frame is made; registering again replaces the same entries.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

namespace velmo {

inline constexpr int32_t IDR_MAINFRAME = 128;
inline constexpr int32_t IDD_ABOUTBOX = 100;

inline constexpr int32_t ID_FILE_LOGIN = 32771;
inline constexpr int32_t ID_PLUGIN_FIRST = 32798;
inline constexpr int32_t ID_PLUGIN_LAST = 32802;

// Posted to the main frame once the plug-ins were looked for.
inline constexpr uint32_t WM_PLUGINS_LOADED = platform::ui::WM_APP + 1;

inline constexpr int32_t ID_FILE_NEW = 57600;
inline constexpr int32_t ID_FILE_OPEN = 57601;
inline constexpr int32_t ID_APP_ABOUT = 57664;
inline constexpr int32_t ID_APP_EXIT = 57665;

inline constexpr int32_t ID_INDICATOR_CAPS = 59137;
inline constexpr int32_t ID_INDICATOR_NUM = 59138;
inline constexpr int32_t ID_INDICATOR_SCRL = 59139;

void register_tolmview_resources();

}  // namespace velmo
