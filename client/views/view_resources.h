// The resources of the main frame and the side panel: the main toolbar
// (128, as the main menu), the panel's five toolbars, the context menus of
// the block list, the toolbar and list pictures (view_bitmaps.cpp) and the
// buttons' texts. register_tolmview_resources registers them with the rest.
#pragma once

#include <cstdint>

namespace velmo {

// Toolbars.
inline constexpr int32_t IDR_BLOCK_TOOLBAR = 144;
inline constexpr int32_t IDR_LAYER_TOOLBAR = 156;
inline constexpr int32_t IDR_ISLAND_TOOLBAR = 32804;
inline constexpr int32_t IDR_WORK_PARCEL_TOOLBAR = 191;
inline constexpr int32_t IDR_PARCEL_TOOLBAR = 197;

// Bitmaps: toolbar strips (normal and hot) and the lists' small images.
inline constexpr int32_t IDB_MAIN_TOOLBAR = 136;
inline constexpr int32_t IDB_MAIN_TOOLBAR_HOT = 138;
inline constexpr int32_t IDB_BLOCK_IMAGES = 140;  // fourteen 16 x 16
inline constexpr int32_t IDB_BLOCK_TOOLBAR_HOT = 146;
inline constexpr int32_t IDB_BLOCK_TOOLBAR = 147;
inline constexpr int32_t IDB_LAYER_TOOLBAR = 158;
inline constexpr int32_t IDB_LAYER_TOOLBAR_HOT = 159;
inline constexpr int32_t IDB_LAYER_IMAGES = 161;  // 0 on, 1 off
inline constexpr int32_t IDB_ISLAND_TOOLBAR_HOT = 164;
inline constexpr int32_t IDB_ISLAND_TOOLBAR = 165;
inline constexpr int32_t IDB_PARCEL_TOOLBAR = 200;
inline constexpr int32_t IDB_PARCEL_TOOLBAR_HOT = 201;

// Context menus (the first popup of each is shown).
inline constexpr int32_t IDR_MENU_COMUNE = 149;
inline constexpr int32_t IDR_MENU_FOGLIO = 181;
inline constexpr int32_t IDR_MENU_ISOLA = 182;
inline constexpr int32_t IDR_MENU_SUOLO = 195;
inline constexpr int32_t IDR_MENU_PARTICELLA = 210;
inline constexpr int32_t IDR_MENU_SOSPENDI = 219;
inline constexpr int32_t IDR_MENU_SCATTO = 220;
inline constexpr int32_t IDR_MENU_FOTO_CAMPO = 222;
inline constexpr int32_t IDR_MENU_CXF = 226;
inline constexpr int32_t IDR_MENU_RILIEVI_VINO = 233;

// The side panel's controls.
inline constexpr int32_t IDC_BLOCK_LIST = 32787;
inline constexpr int32_t IDC_LAYER_LIST = 32795;
inline constexpr int32_t IDC_PANEL_TABS = 32803;
inline constexpr int32_t IDC_ISLAND_LIST = 32809;
inline constexpr int32_t IDC_WORK_PARCEL_LIST = 32841;
inline constexpr int32_t IDC_PARCEL_LIST = 32898;

// Commands of the main toolbar.
inline constexpr int32_t ID_ELENCO_LAVORAZIONE = 32822;
inline constexpr int32_t ID_EDIT_PARTICELLE = 32810;
inline constexpr int32_t ID_SALVA_EDIT = 32813;
inline constexpr int32_t ID_ANNULLA_EDIT = 32833;
inline constexpr int32_t ID_RICERCA = 32904;

// Commands of the layer toolbar and the CXF menu that the panel takes.
inline constexpr int32_t ID_LAYER_ON = 32793;
inline constexpr int32_t ID_LAYER_OFF = 32794;
inline constexpr int32_t ID_LAYER_SNAP = 32902;
inline constexpr int32_t ID_LAYER_ZOOM = 32795;
inline constexpr int32_t ID_LAYER_WINDOW_SELECT = 32816;
inline constexpr int32_t ID_CXF_CALIBRA = 33000;
inline constexpr int32_t ID_CXF_PREVIEW = 33004;

// The sheet, CXF and work-list commands of the panel (menus 181, 149, 226
// and "Lavorazione"); 33002 is offered by no menu.
inline constexpr int32_t ID_LOAD_AREA_LAV_TODO = 32835;
inline constexpr int32_t ID_LOAD_AREA_LAV_ALL = 32823;
inline constexpr int32_t ID_LOAD_ISOLE_TODO = 32864;
inline constexpr int32_t ID_LOAD_ISOLE_ALL = 32837;
inline constexpr int32_t ID_LOAD_ISOLE_VASSOIO = 32980;
inline constexpr int32_t ID_ELENCO_PARTICELLE_FOGLIO = 32918;
inline constexpr int32_t ID_SCARICA_LIMITE_PARTICELLE = 33012;
inline constexpr int32_t ID_SEGNALA_BACKOFFICE = 32945;
inline constexpr int32_t ID_LOAD_CXF = 32998;
inline constexpr int32_t ID_ZOOM_EXTENT = 32788;
inline constexpr int32_t ID_CXF_SAVE_CALIBRATION = 33005;
inline constexpr int32_t ID_TAKE_CALIB_POINT = 33002;
inline constexpr int32_t ID_ELENCO_PER_PARTICELLA = 33031;
inline constexpr int32_t ID_ATTIVA_RILIEVO_CAMPO = 32843;
inline constexpr int32_t ID_DISATTIVA_RILIEVO_CAMPO = 32855;
inline constexpr int32_t ID_SVUOTA_VASSOIO = 32981;

// Commands of the block toolbar and of the islands, work-list parcel and
// parcel toolbars that the panel takes.
inline constexpr int32_t ID_BLOCK_ADD = 32783;
inline constexpr int32_t ID_BLOCK_REMOVE = 32938;
inline constexpr int32_t ID_BLOCK_LOAD = 32786;
inline constexpr int32_t ID_BLOCK_LOAD_NO_ZOOM = 32792;
inline constexpr int32_t ID_BLOCK_EMPTY = 32903;
inline constexpr int32_t ID_ZOOM_BLOCCHI = 32808;
inline constexpr int32_t ID_RICARICA_ISOLE = 32806;
inline constexpr int32_t ID_ZOOM_PARTICELLE_LAV = 32838;
inline constexpr int32_t ID_RICARICA_AREA_LAVORO = 32954;
inline constexpr int32_t ID_EVIDENZIA_PARTICELLE = 32897;
inline constexpr int32_t ID_TROVA_PARTICELLE = 32898;
inline constexpr int32_t ID_RICARICA_PARTICELLE = 32953;
// Main menu "Lavorazione".
inline constexpr int32_t ID_INFO_SUPERFICIE_3D = 33039;

// The parcel, island and suspension commands of the panel (its toolbars,
// menu 219 and menu "Lavorazione"); 32844 is offered by no menu.
inline constexpr int32_t ID_MARK_PARTICELLA_LAVORATA = 32844;
inline constexpr int32_t ID_UNAR_PARTICELLA = 32901;
inline constexpr int32_t ID_UNAR_ISOLA = 32966;
inline constexpr int32_t ID_FIND_ISOLA_IN_LIST = 32846;
inline constexpr int32_t ID_FIND_PARTICELLA_IN_LIST = 32847;
inline constexpr int32_t ID_NOTA_PARTICELLA = 33017;
inline constexpr int32_t ID_INFO_ENTITA = 32849;
inline constexpr int32_t ID_CLEAR_SELECTIONS = 32853;
inline constexpr int32_t ID_DELETE_SOSPENSIONE = 32940;
inline constexpr int32_t ID_SOSPENSIONE_MENU = 32874;
inline constexpr int32_t ID_SOSPENSIONE_MENU_ISOLE = 32875;
inline constexpr int32_t ID_SOSPENDI_SUOLO_SELEZIONATO = 32957;
inline constexpr int32_t ID_FREE_DRAWING = 32958;
// Main menu "Sfondi Aggiuntivi/Shapefile".
inline constexpr int32_t ID_LOAD_SHAPEFILE = 32932;
inline constexpr int32_t ID_CLEAR_SHAPEFILE = 32933;
inline constexpr int32_t ID_ZOOM_SHAPEFILE = 32934;

void register_view_resources();
// The pictures (view_bitmaps.cpp); register_view_resources calls it.
void register_view_bitmaps();

}  // namespace velmo
