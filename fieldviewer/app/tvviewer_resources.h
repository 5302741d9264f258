// The field viewer's resources: the main dialog 102 with its menu 129, the
// two toolbars (138 on the left with bitmap 141, 144 on the right with
// bitmap 147, 20-pixel strips keyed on silver, drawn here), icon 128, the
// about box 100, the string table (101 and one tooltip text a toolbar
// command), and the table of every command of the main dialog: where it
// sits (menu path or toolbar) and its caption.
//
// Register once at start, before the main dialog is made; the toolbars
// apart, so that a start without them can be tried. UI thread only.
#pragma once

#include <cstdint>
#include <span>

namespace velmo {

enum : int32_t {
  IDD_TVVIEWER_ABOUTBOX = 100,
  IDS_TVVIEWER_ABOUTBOX = 101,
  IDD_TVVIEWER_DIALOG = 102,
  IDR_TVVIEWER_ICON = 128,
  IDR_TVVIEWER_MENU = 129,
  IDR_TOOLBAR_LEFT = 138,
  IDB_TOOLBAR_LEFT = 141,
  IDR_TOOLBAR_RIGHT = 144,
  IDB_TOOLBAR_RIGHT = 147,
  IDC_TVVIEWER_MAP = 1000,  // the place of the map host window
};

// The window menu's item of the about box.
inline constexpr uint32_t IDM_ABOUTBOX = 0x10;

// Commands of the main dialog.
enum : int32_t {
  ID_MISURA = 1017,
  ID_IMPOSTA_ANNUALITA_1 = 1018,
  ID_VISUALIZZA_ORTOFOTO_1 = 1019,
  ID_IMPOSTA_ANNUALITA_2 = 1020,
  ID_VISUALIZZA_ORTOFOTO_2 = 1021,
  ID_IMPOSTA_ANNUALITA_3 = 1022,
  ID_VISUALIZZA_ORTOFOTO_3 = 1023,
  ID_IMPOSTA_ANNUALITA_4 = 1024,
  ID_VISUALIZZA_ORTOFOTO_4 = 1025,
  ID_FILE_ESCI = 32771,
  ID_UNAR_PARTICELLA = 32786,
  ID_FLAG_LAVORAZIONE = 32802,
  ID_SUOLO_RITAGLIA_PRESENTI = 32806,
  ID_SUOLO_RITAGLIA_DISEGNATO = 32807,
  ID_SUOLO_CANCELLA = 32808,
  ID_SUOLO_TAGLIA = 32809,
  ID_SUOLO_IMPORTA = 32810,
  ID_SUOLO_DA_PIANTE = 32811,
  ID_SUOLO_UNISCI = 32812,
  ID_APRI_FOGLIO = 32813,
  ID_PIANTE_PUNTINATURA = 32815,
  ID_PIANTE_CANCELLA = 32816,
  ID_PIANTE_CANCELLA_POLIGONO = 32818,
  ID_PIANTE_DA_ORTOFOTO = 32820,
  ID_PIANTE_UNISCI = 32822,
  ID_PIANTE_IMPIANTO = 32825,
  ID_DB_LOCALE = 32828,
  ID_INFO_PARTICELLA = 32829,
  ID_SCATTO_ASSOCIA_SELEZIONATO = 32832,
  ID_SCATTO_CANCELLA = 32833,
  ID_SCATTO_DA_MAPPA = 32834,
  ID_ETICHETTA_PART_TIPO = 32836,
  ID_ETICHETTA_PART_NUMERO = 32837,
  ID_ETICHETTA_PART_NESSUNA = 32838,
  ID_SALVA_FOGLIO = 32839,
  ID_PIANTE_DIVIDI = 32840,
  ID_ETICHETTA_SUOLO_NUMERO = 32842,
  ID_ETICHETTA_SUOLO_NESSUNA = 32843,
  ID_ETICHETTA_SUOLO_VARIETA = 32844,
  ID_PULISCI_SELEZIONE = 32845,
  ID_CENTRA_GPS = 32846,
  ID_ATTIVA_GPS = 32847,
  ID_SCATTO_DA_GPS = 32850,
  ID_SCATTO_ASSOCIA_ULTIMO = 32851,
  ID_CONDIZ_DISEGNA = 32852,
  ID_CONDIZ_CANCELLA = 32853,
  ID_ETICHETTA_CONDIZ_CODICE = 32855,
  ID_ETICHETTA_CONDIZ_NESSUNA = 32856,
  ID_GPS_PUNTO_RIFERIMENTO = 32858,
  ID_GPS_POLIGONO_CONTINUO = 32859,
  ID_GPS_POLIGONO_PUNTI = 32860,
  ID_ETICHETTA_GPSPOLY_VARIETA = 32862,
  ID_ETICHETTA_GPSPOLY_NESSUNA = 32863,
  ID_GPS_VEDI_ORIGINALI = 32864,
  ID_GPS_VEDI_CORRETTI = 32865,
  ID_GPS_POSIZIONA_RIFERIMENTO = 32867,
  ID_ETICHETTA_GPSPUNTI_NESSUNA = 32869,
  ID_ETICHETTA_GPSPUNTI_DESCRIZIONE = 32870,
  ID_GPS_CONTINUO_RIFERIMENTO = 32873,
  ID_GPS_PUNTI_RIFERIMENTO = 32874,
  ID_SUOLO_CODICE_VARIETA = 32875,
  // The zoom menu, as the main program zooms.
  ID_ZOOM_FINESTRA = 32880,
  ID_ZOOM_SELEZIONE = 32881,
  ID_ZOOM_PRECEDENTE = 32882,
  ID_ZOOM_FOGLIO = 32883,
};

// One command: on a toolbar (138 or 144, in order) or in menu 129 under the
// popups of `menu` ("Etichette/Particelle"), with its caption; a separator
// comes before it when `gap` is set.
struct tvviewer_command {
  int32_t id;
  int32_t toolbar;  // 0: in the menu
  const char16_t* menu;
  const char16_t* caption;
  bool gap = false;
};

// Every command, the toolbars' in button order, then the menu's in order.
std::span<const tvviewer_command> tvviewer_commands();

// Dialogs, menu, icon and strings.
void register_tvviewer_windows();
// The two toolbars and their bitmaps.
void register_tvviewer_toolbars();
// Both.
void register_tvviewer_resources();

}  // namespace velmo
