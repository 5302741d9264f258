// Setupdesk's resources: the application chooser (dialog 105), the main
// dialog (102), the server configuration dialog (104), the program icon
// (103) and the pictures of the image buttons (bitmaps 147 to 152, drawn
// here on white, which the buttons mask). Registered once by
// register_setupdesk_resources, before the first window opens. UI thread.
#pragma once

#include <cstdint>

namespace velmo {

inline constexpr int32_t IDD_SETUPDESK_DIALOG = 102;
inline constexpr int32_t IDR_MAINFRAME = 103;  // the icon
inline constexpr int32_t IDD_CONFIGURAZIONE_SERVER = 104;
inline constexpr int32_t IDD_CHOOSE_APP = 105;

inline constexpr int32_t IDB_CONFERMA = 147;
inline constexpr int32_t IDB_ESCI = 148;
inline constexpr int32_t IDB_SELEZIONA = 149;
inline constexpr int32_t IDB_SALVA = 150;
inline constexpr int32_t IDB_CONNETTI = 151;
inline constexpr int32_t IDB_CONFIGURA = 152;

// The chooser, dialog 105 (the radio buttons are those of applications()
// in setupdesk/server_settings.h; "Conferma" is IDOK).
inline constexpr int32_t IDC_ESCI = 1022;
inline constexpr int32_t IDC_CHOOSE_LABEL = 1024;

// The main dialog, dialog 102.
inline constexpr int32_t IDC_TITLE_PROD = 1000;
inline constexpr int32_t IDC_TITLE_LPIS = 1001;
inline constexpr int32_t IDC_CONFIGURA_PROD = 1003;
inline constexpr int32_t IDC_CONFIGURA_LPIS = 1004;
inline constexpr int32_t IDC_SELEZIONA = 1006;
inline constexpr int32_t IDC_TITLE_FOLDER = 1007;
inline constexpr int32_t IDC_FOLDER = 1008;
inline constexpr int32_t IDC_LIST_PROD = 1014;
inline constexpr int32_t IDC_LIST_LPIS = 1015;
inline constexpr int32_t IDC_STATUS = 1016;

// The server configuration dialog, dialog 104.
inline constexpr int32_t IDC_CONNETTI = 1005;
inline constexpr int32_t IDC_SALVA = 1006;
inline constexpr int32_t IDC_SERVER_LIST = 1009;
inline constexpr int32_t IDC_CONNECTION_LIST = 1010;
inline constexpr int32_t IDC_USER_NAME = 1011;
inline constexpr int32_t IDC_RESOURCE = 1012;
inline constexpr int32_t IDC_PASSWORD = 1013;

void register_setupdesk_resources();

}  // namespace velmo
