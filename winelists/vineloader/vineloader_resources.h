// Vineloader's resource ids and their registration: the shared login
// dialog, browser and information box (winelists/common/wine_resources.h)
// with the loader's ids, the loader's window 133 and the button pictures.
// Registered once by register_vineloader_resources. UI thread.
#pragma once

#include <cstdint>

namespace velmo {

inline constexpr int32_t IDD_FINESTRA_CARICA_ELENCO = 133;
inline constexpr int32_t IDD_VINELOADER_INFO = 137;
inline constexpr int32_t IDC_VINELOADER_INFO_LABEL = 139;
inline constexpr int32_t IDC_VINELOADER_INFO_BUTTON = 1015;  // on the login dialog

inline constexpr int32_t IDB_ESCI = 134;
inline constexpr int32_t IDB_SELEZIONA = 135;
inline constexpr int32_t IDB_CARICA = 136;
inline constexpr int32_t IDB_FILTRO = 138;
inline constexpr int32_t IDB_INFORMAZIONI = 139;
inline constexpr int32_t IDB_SVUOTA_ON = 140;
inline constexpr int32_t IDB_SVUOTA_OFF = 141;

// Window 133.
inline constexpr int32_t IDC_SELEZIONA = 1005;
inline constexpr int32_t IDC_FILE = 1006;
inline constexpr int32_t IDC_STATO_1 = 1007;
inline constexpr int32_t IDC_CARICA = 1008;
inline constexpr int32_t IDC_STATO_2 = 1009;
inline constexpr int32_t IDC_SVUOTA = 1011;
inline constexpr int32_t IDC_PROGRESSO = 1012;
inline constexpr int32_t IDC_INFO_FILE = 1013;
inline constexpr int32_t IDC_ELENCO = 1014;
inline constexpr int32_t IDC_CARICA_ELENCO = 1015;
inline constexpr int32_t IDC_ID_LAV = 1016;
inline constexpr int32_t IDC_SCEGLI_ELENCO = 1017;
inline constexpr int32_t IDC_DESCRIZIONE = 1018;

void register_vineloader_resources();

}  // namespace velmo
