#include "client/views/view_resources.h"

#include <string>
#include <utility>
#include <vector>

#include "client/tolmview_resources.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace {

namespace ui = platform::ui;
using ui::menu_item;
using ui::menu_popup;
using ui::menu_separator;

struct button_text {
  int32_t id;
  const char16_t* text;  // status prompt, "\n", tooltip; or one text for both
};

// The main toolbar's prompts and tooltips, and the panel buttons' texts.
constexpr button_text kButtonTexts[] = {
    {ID_FILE_LOGIN, u"Fai login\nFinestra di Login"},
    {ID_ELENCO_LAVORAZIONE,
     u"Apre la finestra di selezione dell'elenco di lavorazione\nLavora elenco di lavorazione"},
    {ID_EDIT_PARTICELLE, u"Edit particelle\nStart editing particelle"},
    {ID_SALVA_EDIT, u"Salva Edit\nSalva sessione di edit"},
    {ID_ANNULLA_EDIT, u"Annulla editing\nAnnulla editing"},
    {ID_RICERCA, u"Ricerca\nRicerca e zooma su di un oggetto"},
    // Blocks.
    {32783, u"Aggiungi elemento alla lista"},
    {32938, u"Rimuovi entit\u00E0 dalla lista"},
    {32786, u"Carica elemento selezionato (esegui zoom)"},
    {32792, u"Carica elemento selezionato (senza zoom)"},
    {32903, u"Vuota il layer selezionato"},
    // Layers.
    {ID_LAYER_ON, u"Accendi layer"},
    {ID_LAYER_OFF, u"Spegni layer"},
    {ID_LAYER_SNAP, u"Attiva/disattiva snap sul layer selezionato"},
    {ID_LAYER_ZOOM, u"Zoom estensione layer"},
    {ID_LAYER_WINDOW_SELECT, u"Seleziona da finestra"},
    {32849, u"Informazioni entit\u00E0 selezionata"},
    {32853, u"Annulla tutte le selezioni"},
    // Islands, work-list parcels, parcels.
    {32808, u"Zoom su blocco"},
    {32846, u"Trova nella lista l'isola selezionata"},
    {32806, u"Ricarica isole"},
    {32875, u"Attiva codice di sospensione"},
    {32966, u"Unit\u00E0 arboree isola"},
    {32838, u"Zoom su particella"},
    {32847, u"Trova nella lista la particella selezionata"},
    {32954, u"Ricarica area di lavoro"},
    {32874, u"Attiva codice di sospensione"},
    {32897, u"Evidenzia in grafica la particella selezionata nella lista"},
    {32898, u"Trova in lista la particella selezionata in grafica"},
    {32953, u"Ricarica particelle GIS"},
    {32901, u"Unit\u00E0 arboree"},
    // Parcels and suspensions; the shapefile layer.
    {ID_MARK_PARTICELLA_LAVORATA, u"Segna come lavorata la particella"},
    {ID_DELETE_SOSPENSIONE, u"Cancella poligono sospensione"},
    {ID_LOAD_SHAPEFILE, u"Selezionare il nome di uno shapefile"},
    {ID_ZOOM_SHAPEFILE, u"Zoom a estensione shapefile"},
    {ID_CLEAR_SHAPEFILE, u"Svuota il layer shapefile"},
};

void add_toolbar(int32_t id, int32_t bitmap, std::vector<int32_t> buttons) {
  ui::ToolbarDef t;
  t.bitmap_id = bitmap;
  t.buttons = std::move(buttons);
  ui::resources::add_toolbar(id, std::move(t));
}

void add_popup_menu(int32_t id, ui::MenuItemDef popup) {
  ui::MenuDef m;
  m.items = {std::move(popup)};
  ui::resources::add_menu(id, std::move(m));
}

void register_toolbars() {
  add_toolbar(IDR_MAINFRAME, IDB_MAIN_TOOLBAR,
              {ID_FILE_LOGIN, ID_ELENCO_LAVORAZIONE, 0, ID_EDIT_PARTICELLE, 0, ID_SALVA_EDIT,
               ID_ANNULLA_EDIT, 0, ID_RICERCA});
  add_toolbar(IDR_BLOCK_TOOLBAR, IDB_BLOCK_TOOLBAR, {32783, 32938, 32786, 32792, 32903});
  add_toolbar(IDR_LAYER_TOOLBAR, IDB_LAYER_TOOLBAR,
              {ID_LAYER_ON, ID_LAYER_OFF, ID_LAYER_SNAP, ID_LAYER_ZOOM, ID_LAYER_WINDOW_SELECT,
               32849, 32853});
  add_toolbar(IDR_ISLAND_TOOLBAR, IDB_ISLAND_TOOLBAR, {32808, 32846, 32806, 32875, 32966, 32849});
  add_toolbar(IDR_WORK_PARCEL_TOOLBAR, IDB_ISLAND_TOOLBAR, {32838, 32847, 32954, 32874, 32849});
  add_toolbar(IDR_PARCEL_TOOLBAR, IDB_PARCEL_TOOLBAR, {32897, 32898, 32953, 32874, 32901, 32849});
}

void register_context_menus() {
  add_popup_menu(IDR_MENU_COMUNE, menu_popup(u"comune", {menu_item(u"Zoom estensione", 32788)}));
  add_popup_menu(
      IDR_MENU_FOGLIO,
      menu_popup(
          u"contesto foglio",
          {menu_popup(u"Elenco di lavorazione",
                      {menu_item(u"Carica area di lavoro (Tutte le particelle)", 32823),
                       menu_item(u"Carica area di lavoro (Da lavorare)", 32835)}),
           menu_popup(u"Isole", {menu_item(u"Carica isole del foglio (Tutte le isole)", 32837),
                                 menu_item(u"Carica isole del foglio (Da lavorare)", 32864),
                                 menu_item(u"Carica isole del foglio (Vassoio utente)", 32980)}),
           menu_separator(), menu_item(u"Elenco particelle del foglio", 32918),
           menu_item(u"Scarica Limite particelle", 33012),
           menu_item(u"Segnala foglio al backoffice", 32945), menu_separator(),
           menu_item(u"Carica CXF", 32998)}));
  add_popup_menu(
      IDR_MENU_ISOLA,
      menu_popup(u"Isola", {menu_popup(u"Attiva tematismo",
                                       {menu_item(u"Tematizza per TIPO ISOLA", 32824),
                                        menu_item(u"Tematizza per TIPO LAVORAZIONE", 32825),
                                        menu_item(u"Tematizza isole LAVORATE", 32922)}),
                            menu_item(u"Nessun tematismo", 32826), menu_separator(),
                            menu_popup(u"Attiva etichetta", {menu_item(u"TIPO ISOLA", 32868),
                                                             menu_item(u"TIPO LAVORAZIONE", 32869),
                                                             menu_item(u"AMMI/COND", 32916)}),
                            menu_item(u"Nessuna etichetta", 32870)}));
  add_popup_menu(
      IDR_MENU_SUOLO,
      menu_popup(u"Suolo", {menu_item(u"Nessun tematismo", 32862),
                            menu_item(u"Tematismo intervallo temporale", 32859), menu_separator(),
                            menu_item(u"Etichetta \"Cod. Varieta\"", 32865),
                            menu_item(u"Nessuna etichetta", 32866)}));
  add_popup_menu(IDR_MENU_PARTICELLA,
                 menu_popup(u"Particella", {menu_item(u"Etichetta Num. Particella", 32919),
                                            menu_item(u"Nessuna etichetta", 32920)}));
  add_popup_menu(
      IDR_MENU_SOSPENDI,
      menu_popup(u"sospendi",
                 {menu_item(u"Sospendi l'area che include i pol. suolo selezionati", 32957),
                  menu_item(u"Disegno libero", 32958), menu_separator(),
                  menu_item(u"Inserisci annotazione sulla particella", 33017)}));
  add_popup_menu(
      IDR_MENU_SCATTO,
      menu_popup(u"Scatto foto", {menu_item(u"Aggiungi punto di scatto", 32960),
                                  menu_item(u"Associa foto jpg a punto di scatto", 32962),
                                  menu_item(u"Cancella scatto selezionato", 32973)}));
  add_popup_menu(IDR_MENU_FOTO_CAMPO,
                 menu_popup(u"Foto campo", {menu_item(u"Visualizza foto selezionata", 32969),
                                            menu_item(u"Cancella foto selezionata", 32971)}));
  add_popup_menu(IDR_MENU_CXF,
                 menu_popup(u"contesto cxf", {menu_item(u"Calibra CXF", ID_CXF_CALIBRA),
                                              menu_item(u"Preview Calibrazione", ID_CXF_PREVIEW),
                                              menu_item(u"Salva Calibrazione", 33005)}));
  add_popup_menu(
      IDR_MENU_RILIEVI_VINO,
      menu_popup(
          u"Rilievi Vino",
          {menu_item(u"Inserisci nuovo rilievo (Prima di editing grafico part/isola)", 33033),
           menu_item(u"Vedi scheda rilievo sel.", 33034),
           menu_item(u"Genera suolo da rilievo (Editing grafico part/isola)", 33035),
           menu_separator(), menu_item(u"Genera unar vino da rilievo (Dopo Editing)", 33036),
           menu_item(u"Cancella unar vino dalle part che toccano il rilievo (Dopo Editing)", 33037),
           menu_separator(), menu_item(u"Nuovo rilievo da poligono GPS", 33038)}));
}

}  // namespace

void register_view_resources() {
  for (const button_text& b : kButtonTexts) ui::resources::add_string(b.id, b.text);
  register_toolbars();
  register_context_menus();
  register_view_bitmaps();
}

}  // namespace velmo
