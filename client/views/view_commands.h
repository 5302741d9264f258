// The command ids of the map view's table: its toolbar 151, the main menu's
// view items and the context menus 182 (islands), 195 (soil), 203
// (search), 210 (parcels), 216 (zoom), 220, 222 and 233.
#pragma once

#include <cstdint>

namespace velmo {

inline constexpr int32_t IDR_GIS_TOOLBAR = 151;
inline constexpr int32_t IDB_GIS_TOOLBAR = 154;
inline constexpr int32_t IDB_GIS_TOOLBAR_HOT = 153;
inline constexpr int32_t IDR_MENU_CERCA = 203;
inline constexpr int32_t IDR_MENU_ZOOM = 216;

// Editing (5.104's commands).
inline constexpr int32_t ID_EDIT_START = 32810;
inline constexpr int32_t ID_EDIT_START_VARIAZIONE = 32989;
inline constexpr int32_t ID_EDIT_SAVE = 32813;
inline constexpr int32_t ID_EDIT_CANCEL = 32833;
// Search.
inline constexpr int32_t ID_CERCA_OGGETTO = 32904;
inline constexpr int32_t ID_CERCA_PARTICELLA_ID = 32906;
inline constexpr int32_t ID_CERCA_PARTICELLA_LISTA = 32908;
// Zooms.
inline constexpr int32_t ID_ZOOM_IN = 32789;
inline constexpr int32_t ID_ZOOM_OUT = 32790;
inline constexpr int32_t ID_ZOOM_FINESTRA = 32791;
inline constexpr int32_t ID_ZOOM_PRECEDENTE = 32937;
inline constexpr int32_t ID_ZOOM_PREDEFINITI = 32948;
inline constexpr int32_t ID_ZOOM_LIMITE_FOGLIO = 32950;
inline constexpr int32_t ID_ZOOM_ISOLE = 32951;
inline constexpr int32_t ID_ZOOM_SCALA_1500 = 32952;
inline constexpr int32_t ID_ZOOM_ULTIMO_EDITING = 32967;
// Orthophotos and map sheets.
inline constexpr int32_t ID_DELTA_ORTOFOTO = 32915;
inline constexpr int32_t ID_MISURA = 32923;
inline constexpr int32_t ID_CARICA_MAPPA = 32949;
inline constexpr int32_t ID_VISUALIZZA_ORTOFOTO_1 = 32890;
inline constexpr int32_t ID_VISUALIZZA_ORTOFOTO_2 = 32892;
inline constexpr int32_t ID_VISUALIZZA_ORTOFOTO_3 = 32894;
inline constexpr int32_t ID_VISUALIZZA_ORTOFOTO_4 = 32925;
inline constexpr int32_t ID_IMPOSTA_ANNUALITA_1 = 32821;
inline constexpr int32_t ID_IMPOSTA_ANNUALITA_2 = 32891;
inline constexpr int32_t ID_IMPOSTA_ANNUALITA_3 = 32893;
inline constexpr int32_t ID_IMPOSTA_ANNUALITA_4 = 32924;
inline constexpr int32_t ID_IMPOSTA_PERCORSO_LOCALE = 32926;
inline constexpr int32_t ID_MULTI_FINESTRA_ORTOFOTO = 32927;
// Themes, labels and fillings.
inline constexpr int32_t ID_TEMA_TIPO_ISOLA = 32824;
inline constexpr int32_t ID_TEMA_TIPO_LAVORAZIONE = 32825;
inline constexpr int32_t ID_NESSUN_TEMA_ISOLE = 32826;
inline constexpr int32_t ID_TEMA_SUOLO_TEMPORALE = 32859;
inline constexpr int32_t ID_NESSUN_TEMA_SUOLO = 32862;
inline constexpr int32_t ID_ETICHETTA_COD_VARIETA = 32865;
inline constexpr int32_t ID_NESSUNA_ETICHETTA_SUOLO = 32866;
inline constexpr int32_t ID_ETICHETTA_TIPO_ISOLA = 32868;
inline constexpr int32_t ID_ETICHETTA_TIPO_LAVORAZIONE = 32869;
inline constexpr int32_t ID_NESSUNA_ETICHETTA_ISOLE = 32870;
inline constexpr int32_t ID_SPEGNI_CAMPITURE = 32873;
inline constexpr int32_t ID_ETICHETTA_CONTROLLO = 32916;
inline constexpr int32_t ID_ETICHETTA_PARTICELLA = 32919;
inline constexpr int32_t ID_NESSUNA_ETICHETTA_PARTICELLE = 32920;
inline constexpr int32_t ID_TEMA_ISOLE_LAVORATE = 32922;
inline constexpr int32_t ID_ACCENDI_CAMPITURE = 32959;
// Drawing and the editing tool window.
inline constexpr int32_t ID_POLIGONO_DA_LINEA_START = 32935;
inline constexpr int32_t ID_POLIGONO_DA_LINEA_STOP = 32936;
inline constexpr int32_t ID_RISOLVI_SOVRAPPOSIZIONI_SUOLO = 32977;
inline constexpr int32_t ID_ANNULLA_ULTIMO_VERTICE = 33032;
// Photos, prints and vineyard surveys.
inline constexpr int32_t ID_AGGIUNGI_SCATTO = 32960;
inline constexpr int32_t ID_ASSOCIA_FOTO_SCATTO = 32962;
inline constexpr int32_t ID_VISUALIZZA_FOTO_CAMPO = 32969;
inline constexpr int32_t ID_CANCELLA_FOTO_CAMPO = 32971;
inline constexpr int32_t ID_CANCELLA_SCATTO = 32973;
inline constexpr int32_t ID_APRI_CARTELLA_STAMPE = 33015;
inline constexpr int32_t ID_NUOVO_RILIEVO_VINO = 33033;
inline constexpr int32_t ID_SCHEDA_RILIEVO_VINO = 33034;
inline constexpr int32_t ID_SUOLO_DA_RILIEVO_VINO = 33035;
inline constexpr int32_t ID_GENERA_UNAR_VINO = 33036;
inline constexpr int32_t ID_CANCELLA_UNAR_VINO = 33037;
inline constexpr int32_t ID_RILIEVO_DA_POLIGONO_GPS = 33038;
// Work on cadastral changes: no handler anywhere, greyed in the main menu.
inline constexpr int32_t ID_VARIAZIONI_CATASTALI = 32988;
inline constexpr int32_t ID_RIAPRI_ULTIMA_VARIAZIONE = 32995;

}  // namespace velmo
