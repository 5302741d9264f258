// The data console's resources: the login dialog (102), the About box (100)
// and its menu text (string 101, command 16), the program icon (128), the
// picture of the login dialog (bitmap 129, drawn here), the command list
// (130), the step dialog (131) and the menus of its two areas (132).
// Registered once by register_console_resources, before the first window
// opens. UI thread.
#pragma once

#include <cstdint>

namespace velmo {

inline constexpr int32_t IDD_ABOUTBOX = 100;
inline constexpr int32_t IDS_ABOUTBOX = 101;
inline constexpr int32_t IDD_TOLMCONSOLLE_DIALOG = 102;
inline constexpr int32_t IDR_MAINFRAME = 128;  // the icon
inline constexpr int32_t IDB_PICTURE = 129;
inline constexpr int32_t IDM_ABOUTBOX = 16;  // the About command, as 16 to 31
inline constexpr int32_t IDD_OPERATION = 130;
inline constexpr int32_t IDD_TRNCOMMAND = 131;
// Popup 0 "Output" for the result area, popup 1 "Messaggio" for the
// message area, each "Salva su file" and "Salva in clipboard".
inline constexpr int32_t IDR_AREA_MENUS = 132;
inline constexpr int32_t ID_OUTPUT_SALVASUFILE = 32771;
inline constexpr int32_t ID_OUTPUT_SALVAINCLIPBOARD = 32772;
inline constexpr int32_t ID_MESSAGGIO_SALVASUFILE = 32773;
inline constexpr int32_t ID_MESSAGGIO_SALVAINCLIPBOARD = 32774;

inline constexpr int32_t IDC_SERVER = 1000;
inline constexpr int32_t IDC_APPLICATION = 1001;
inline constexpr int32_t IDC_CONNECTION = 1002;
inline constexpr int32_t IDC_USER = 1004;
inline constexpr int32_t IDC_PASSWORD = 1005;
inline constexpr int32_t IDC_LOGIN_COMMAND = 1006;  // a second route to the login
inline constexpr int32_t IDC_MESSAGE = 1010;
inline constexpr int32_t IDC_PICTURE = 1020;
inline constexpr int32_t IDC_ABOUT_ICON = 1021;

// The command list, dialog 130.
inline constexpr int32_t IDC_GROUPS = 1000;
inline constexpr int32_t IDC_GROUP_TEXT = 1004;
inline constexpr int32_t IDC_COMMANDS = 1009;
inline constexpr int32_t IDC_COMMAND_TEXT = 1010;
inline constexpr int32_t IDC_ESEGUI = 1016;

// The step dialog, dialog 131.
inline constexpr int32_t IDC_PICK_FOLDER = 1007;
inline constexpr int32_t IDC_PICK_FILE = 1008;
inline constexpr int32_t IDC_CHOICES = 1009;
inline constexpr int32_t IDC_INPUT = 1010;
inline constexpr int32_t IDC_PICK_LOG = 1011;
inline constexpr int32_t IDC_GO = 1012;
inline constexpr int32_t IDC_MESSAGE_AREA = 1013;
inline constexpr int32_t IDC_STEP_LABEL = 1015;
inline constexpr int32_t IDC_FOLDER_LABEL = 1016;
inline constexpr int32_t IDC_FILE_LABEL = 1017;
inline constexpr int32_t IDC_LOG_LABEL = 1018;
inline constexpr int32_t IDC_OPEN_FOLDER = 1019;
inline constexpr int32_t IDC_OPEN_FILE = 1020;
inline constexpr int32_t IDC_OPEN_LOG = 1021;
inline constexpr int32_t IDC_PROGRESS_LABEL = 1022;
inline constexpr int32_t IDC_MUST_EXIST = 1023;
inline constexpr int32_t IDC_RESULT_AREA = 1027;
inline constexpr int32_t IDC_PARAMETERS = 1030;  // the group box

void register_console_resources();

}  // namespace velmo
