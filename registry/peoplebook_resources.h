// The registry program's resources, drawn and registered in code: the main
// dialog 506 with menu 119, toolbar 504 over the strip bitmap 130 and the
// tooltips of its commands, the icon 104, the information box 107, the wait
// window 114 and the image window 131; the person editor 509, the
// association 508, the user card 500 and the postal searches 501-503 with
// their button pictures (dialog_resources.cpp); the password change 180,
// the export 132 and the import 133 (table_resources.cpp).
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

// The user card, the postal searches, the association and the person
// editor.
enum : int32_t {
  IDD_SCHEDA_UTENTE = 500,
  IDD_RICERCA_COMUNE = 501,
  IDD_RICERCA_CAP = 502,
  IDD_RICERCA_VIE = 503,
  IDD_ASSOCIA_SOGGETTO = 508,
  IDD_ADD_EDIT_SOGGETTO = 509,
  IDC_RICARICA = 105,
  IDB_ANNULLA = 111,
  IDB_CONFERMA = 112,
  IDB_SITO = 116,
  IDB_CERCA = 121,
  IDB_COPIA = 124,
  IDB_CANCELLA = 125,
  IDB_SCARICA = 127,
  IDB_WEB = 129,
  IDI_ANNULLA = 174,
  IDI_CONFERMA = 176,
  IDI_RICARICA = 177,
  IDC_COMUNE_LISTA = 514,
  IDC_PERS_SESSO = 515,
  IDC_PERS_COGNOME = 518,
  IDC_PERS_NOME = 519,
  IDC_PERS_CF = 520,
  IDC_PERS_DATA = 521,
  IDC_NASC_COMUNE = 522,
  IDC_NASC_CERCA = 523,
  IDC_COMUNE_PROV = 524,
  IDC_NASC_CANCELLA = 525,
  IDC_COMUNE_NOME = 526,
  IDC_NASC_CAP = 527,
  IDC_COMUNE_CERCA = 528,
  IDC_NASC_CERCA_CAP = 529,
  IDC_CAP_LISTA = 530,
  IDC_RES_COMUNE = 531,
  IDC_CAP_CERCA = 532,
  IDC_RES_CERCA = 533,
  IDC_CAP_TESTO = 534,
  IDC_RES_CAP = 535,
  IDC_VIE_LISTA = 536,
  IDC_RES_CERCA_CAP = 537,
  IDC_VIE_CERCA = 538,
  IDC_RES_VIA = 539,
  IDC_VIE_COMUNE = 540,
  IDC_RES_CERCA_VIA = 541,
  IDC_VIE_NASCOSTO = 542,
  IDC_RES_NCIV = 544,
  IDC_VIE_VIA = 545,
  IDC_DOM_COMUNE = 546,
  IDC_VIE_TIPO = 547,
  IDC_DOM_CERCA = 548,
  IDC_DOM_CAP = 549,
  IDC_DOM_CERCA_CAP = 550,
  IDC_DOM_VIA = 551,
  IDC_DOM_CERCA_VIA = 552,
  IDC_DOM_NCIV = 553,
  IDC_EMAIL = 554,
  IDC_CELLULARE = 555,
  IDC_TEL_CASA = 556,
  IDC_TEL_UFFICIO = 558,
  IDC_VIE_STATO = 559,
  IDC_FAX = 561,
  IDC_CAP_STATO = 563,
  IDC_RES_TIPOVIA = 564,
  IDC_COMUNE_STATO = 566,
  IDC_DOM_TIPOVIA = 567,
  IDC_COPIA_RESIDENZA = 568,
  IDC_RES_CODICE = 569,
  IDC_DOM_CODICE = 570,
  IDC_NASC_CODICE = 571,
  IDC_SITOWEB = 572,
  IDC_SCHEDA_MSN = 573,
  IDC_RES_PROV = 574,
  IDC_SCHEDA_SKYPE = 575,
  IDC_ASSOCIA_LISTA = 577,
  IDC_DOM_PROV = 578,
  IDC_SCHEDA_URL = 579,
  IDC_ASSOCIA_COGNOME = 581,
  IDC_NASC_PROV = 582,
  IDC_ASSOCIA_NOME = 583,
  IDC_RES_CANCELLA = 584,
  IDC_ASSOCIA_STATO = 585,
  IDC_DOM_CANCELLA = 586,
  IDC_PERS_MSN = 588,
  IDC_PERS_SKYPE = 590,
  IDC_SCHEDA_SCARICA_BTN = 591,
  IDC_PERS_URL = 592,
  IDC_SCHEDA_APRI_BTN = 594,
  IDC_SCHEDA_SITO_BTN = 595,
  IDC_PERS_SITO_BTN = 601,
  IDC_PERS_SCARICA_BTN = 602,
  IDC_PERS_APRI_BTN = 603,
};

// The password change 180, the export 132 and the import 133.
enum : int32_t {
  IDD_ESPORTA = 132,
  IDD_IMPORTA = 133,
  IDI_CARTELLA = 178,
  IDD_CAMBIO_PASSWORD = 180,
  IDC_ESP_CARTELLA_BTN = 22,
  IDC_PWD_NUOVA = 1012,
  IDC_PWD_RIPETI = 1013,
  IDC_IMP_MODO = 1071,
  IDC_ESP_PROGRESSO = 1072,
  IDC_ESP_LISTA = 1074,
  IDC_ESP_CARTELLA = 1075,
  IDC_IMP_CARTELLA_BTN = 1076,
  IDC_IMP_CARTELLA = 1077,
  IDC_IMP_LISTA = 1079,
  IDC_ESP_TUTTI = 1085,
  IDC_ESP_NESSUNO = 1086,
  IDC_IMP_TUTTI = 1087,
  IDC_IMP_NESSUNO = 1088,
  IDC_PWD_UTENTE = 1230,
  IDC_PWD_REGOLE = 1231,
  IDC_PWD_STATO = 1233,
};

// The main dialog's size in pixels at 96 dpi (310 x 257 dialog units), and
// its two lists' places below the toolbar.
inline constexpr int32_t kMainWidth = 465;
inline constexpr int32_t kMainHeight = 418;
inline constexpr int32_t kPersonListHeight = 257;
inline constexpr int32_t kCardListTop = 260;

void register_peoplebook_resources();
// The dialogs of the person and the card, with their pictures; run by
// register_peoplebook_resources.
void register_editor_resources();
// The password, export and import dialogs with the folder icon.
void register_table_resources();

}  // namespace velmo
