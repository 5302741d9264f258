// The registry program's resources, drawn and registered in code: the main
// dialog 506 with menu 119, toolbar 504 over the strip bitmap 130 and the
// tooltips of its commands, the icon 104, the information box 107, the wait
// window 114 and the image window 131.
#pragma once

#include <cstdint>

namespace velmo {

enum : int32_t {
  IDR_PEOPLEBOOK = 104,
  IDD_FINESTRA_INFO = 107,
  IDD_FINESTRA_ATTESA = 114,
  IDM_PEOPLEBOOK = 119,
  IDB_PEOPLEBOOK_TOOLBAR = 130,
  IDD_FINESTRA_IMMAGINE = 131,
  IDC_IMG_VIEWER = 134,
  IDR_PEOPLEBOOK_TOOLBAR = 504,
  IDD_PEOPLEBOOK_DIALOG = 506,
  IDC_INFO_LABEL = 511,
  IDC_ATTESA_LABEL = 512,
  IDC_LIST_ANAGRAFICA = 576,
  IDC_LIST_SCHEDA = 580,
  IDC_NO_SOGGETTO = 587,
  ID_APP_ESCI = 599,
  ID_APP_INFO = 600,
  ID_FILE_ESPORTA = 32771,
  ID_FILE_IMPORTA = 32772,
  ID_ERRORI_CONSULTA = 32784,
  ID_ERRORI_AZZERA = 32785,
  ID_UTENTE_ASSOCIA = 32808,
  ID_UTENTE_DISSOCIA = 32810,
  ID_UTENTE_SCHEDA = 32818,
  ID_UTENTE_PASSWORD = 32820,
  ID_UTENTE_SOGGETTO = 32823,
  ID_UTENTE_APPUNTI = 32824,
};

// The main dialog's size in pixels at 96 dpi (310 x 257 dialog units), and
// its two lists' places below the toolbar.
inline constexpr int32_t kMainWidth = 465;
inline constexpr int32_t kMainHeight = 418;
inline constexpr int32_t kPersonListHeight = 257;
inline constexpr int32_t kCardListTop = 260;

void register_peoplebook_resources();

}  // namespace velmo
