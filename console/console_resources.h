// The data console's resources: the login dialog (102), the About box (100)
// and its menu text (string 101, command 16), the program icon (128) and
// the picture of the login dialog (bitmap 129, drawn here). Registered once
// by register_console_resources, before the first window opens. UI thread.
#pragma once

#include <cstdint>

namespace velmo {

inline constexpr int32_t IDD_ABOUTBOX = 100;
inline constexpr int32_t IDS_ABOUTBOX = 101;
inline constexpr int32_t IDD_TOLMCONSOLLE_DIALOG = 102;
inline constexpr int32_t IDR_MAINFRAME = 128;  // the icon
inline constexpr int32_t IDB_PICTURE = 129;
inline constexpr int32_t IDM_ABOUTBOX = 16;  // the About command, as 16 to 31

inline constexpr int32_t IDC_SERVER = 1000;
inline constexpr int32_t IDC_APPLICATION = 1001;
inline constexpr int32_t IDC_CONNECTION = 1002;
inline constexpr int32_t IDC_USER = 1004;
inline constexpr int32_t IDC_PASSWORD = 1005;
inline constexpr int32_t IDC_LOGIN_COMMAND = 1006;  // a second route to the login
inline constexpr int32_t IDC_MESSAGE = 1010;
inline constexpr int32_t IDC_PICTURE = 1020;
inline constexpr int32_t IDC_ABOUT_ICON = 1021;

void register_console_resources();

}  // namespace velmo
