// Vinework's resource ids and their registration: the shared login dialog,
// browser and information box (winelists/common/wine_resources.h) with
// the manager's ids, the parcel window 134 and the button pictures.
// Registered once by register_vinework_resources. UI thread.
#pragma once

#include <cstdint>

namespace velmo {

inline constexpr int32_t IDD_FINESTRA_LISTA_PARTICELLE = 134;
inline constexpr int32_t IDD_VINEWORK_INFO = 145;
inline constexpr int32_t IDC_VINEWORK_INFO_LABEL = 146;
inline constexpr int32_t IDC_VINEWORK_INFO_BUTTON = 1027;  // on the login dialog

inline constexpr int32_t IDB_ANNULLA = 138;
inline constexpr int32_t IDB_CONFERMA = 140;
inline constexpr int32_t IDB_FILTRA = 141;
inline constexpr int32_t IDB_SALVA = 142;
inline constexpr int32_t IDB_RICALCOLO = 143;
inline constexpr int32_t IDB_VASSOIO = 144;
inline constexpr int32_t IDB_INFO = 145;
inline constexpr int32_t IDB_BOX_CHECKED = 147;
inline constexpr int32_t IDB_BOX_UNCHECKED = 148;

// Window 134.
inline constexpr int32_t IDC_PROGRESS = 1012;
inline constexpr int32_t IDC_PROVINCIA = 1014;
inline constexpr int32_t IDC_COMUNE = 1015;
inline constexpr int32_t IDC_CHECK_UNAR = 1016;
inline constexpr int32_t IDC_CHECK_VINE = 1017;
inline constexpr int32_t IDC_FILTER_UNAR = 1018;
inline constexpr int32_t IDC_FILTER_VINE = 1019;
inline constexpr int32_t IDC_PARCELS = 1020;
inline constexpr int32_t IDC_FILTRA = 1021;
inline constexpr int32_t IDC_STATUS = 1022;
inline constexpr int32_t IDC_SALVA = 1023;
inline constexpr int32_t IDC_RICALCOLO = 1024;
inline constexpr int32_t IDC_VASSOIO = 1025;
inline constexpr int32_t IDC_PROV_RIF = 1026;
inline constexpr int32_t IDC_READ_PROV_RIF = 1027;
inline constexpr int32_t IDC_LIST_WARNING = 1028;
inline constexpr int32_t IDC_LIST_PROV_RIF = 1029;
inline constexpr int32_t IDC_LIST_ID = 1030;
inline constexpr int32_t IDC_CHOOSE_LIST = 1031;
inline constexpr int32_t IDC_LIST_DESCRIPTION = 1032;

void register_vinework_resources();

}  // namespace velmo
