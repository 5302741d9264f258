#include "client/tolmview_resources.h"

#include <string>

#include "client/dialogs/login_dialog.h"
#include "client/views/gis_view.h"
#include "client/views/view_commands.h"
#include "client/views/view_resources.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {
// Work on cadastral changes has no handler anywhere: the items show greyed.
ui::MenuItemDef greyed(std::u16string text, int32_t id) {
  ui::MenuItemDef item = ui::menu_item(std::move(text), id);
  item.grayed = true;
  return item;
}
}  // namespace

void register_tolmview_resources() {
  ui::MenuDef main;
  std::vector<ui::MenuItemDef> plugins;
  for (int32_t id = ID_PLUGIN_FIRST; id <= ID_PLUGIN_LAST; ++id) {
    std::string n = std::to_string(id - ID_PLUGIN_FIRST + 1);
    plugins.push_back(ui::menu_item(u"Plugin 0" + std::u16string(n.begin(), n.end()), id));
  }
  main.items = {
      ui::menu_popup(u"&File", {ui::menu_item(u"&Login", ID_FILE_LOGIN), ui::menu_separator(),
                                ui::menu_item(u"&Nuovo\tCtrl+N", ID_FILE_NEW),
                                ui::menu_item(u"&Apri...\tCtrl+O", ID_FILE_OPEN),
                                ui::menu_separator(), ui::menu_item(u"&Esci", ID_APP_EXIT)}),
      ui::menu_popup(u"&Plugins", {ui::menu_popup(u"&Admin", std::move(plugins))}),
      ui::menu_popup(u"Visualizza", {ui::menu_item(u"Cerca oggetto", ID_CERCA_OGGETTO),
                                     ui::menu_separator(),
                                     ui::menu_item(u"Spegni campiture", ID_SPEGNI_CAMPITURE),
                                     ui::menu_item(u"Accendi campiture", ID_ACCENDI_CAMPITURE)}),
      ui::menu_popup(
          u"Editing",
          {ui::menu_item(u"Edit particelle variazione catastale", ID_EDIT_START_VARIAZIONE),
           ui::menu_separator(),
           ui::menu_item(u"Poligono da linea (START)", ID_POLIGONO_DA_LINEA_START),
           ui::menu_item(u"Poligono da linea (STOP)", ID_POLIGONO_DA_LINEA_STOP),
           ui::menu_separator(),
           ui::menu_item(u"Risolvi sovrapposizioni Suolo", ID_RISOLVI_SOVRAPPOSIZIONI_SUOLO),
           ui::menu_item(u"Annulla ultimo vertice", ID_ANNULLA_ULTIMO_VERTICE)}),
      ui::menu_popup(
          u"Lavorazione",
          {ui::menu_item(u"Elenco di lavorazione", ID_ELENCO_LAVORAZIONE),
           ui::menu_item(u"Elenco di lavorazione per particella", ID_ELENCO_PER_PARTICELLA),
           ui::menu_separator(), ui::menu_item(u"Attiva rilievo di campo", ID_ATTIVA_RILIEVO_CAMPO),
           ui::menu_item(u"Disattiva rilievo di campo", ID_DISATTIVA_RILIEVO_CAMPO),
           ui::menu_separator(), ui::menu_item(u"Svuota Vassoio Utente", ID_SVUOTA_VASSOIO),
           ui::menu_separator(), ui::menu_item(u"Info superficie 3D", ID_INFO_SUPERFICIE_3D),
           ui::menu_separator(), greyed(u"Variazioni catastali", ID_VARIAZIONI_CATASTALI),
           greyed(u"Riapri ultima variazione", ID_RIAPRI_ULTIMA_VARIAZIONE),
           ui::menu_separator(),
           ui::menu_item(u"Cancella poligono sospensione selezionato", ID_DELETE_SOSPENSIONE)}),
      ui::menu_popup(
          u"Sfondi Aggiuntivi",
          {ui::menu_item(u"Imposta percorso ortofoto in locale", ID_IMPOSTA_PERCORSO_LOCALE),
           ui::menu_item(u"Visualizza multi-finestra ortofoto", ID_MULTI_FINESTRA_ORTOFOTO),
           ui::menu_item(u"Apri cartella stampe", ID_APRI_CARTELLA_STAMPE),
           ui::menu_popup(u"Shapefile",
                          {ui::menu_item(u"Carica da disco", ID_LOAD_SHAPEFILE),
                           ui::menu_item(u"Localizza shapefile caricato", ID_ZOOM_SHAPEFILE),
                           ui::menu_item(u"Cancella da video", ID_CLEAR_SHAPEFILE)})}),
      ui::menu_popup(u"&?", {ui::menu_item(u"&Informazioni su TolmviewV2...", ID_APP_ABOUT)}),
  };
  ui::resources::add_menu(IDR_MAINFRAME, std::move(main));

  ui::resources::add_string(IDR_MAINFRAME,
                            u"TolmviewV2\n\nTolmviewV2\nTolmviewV2 Files (*.tv2)\n.tv2\n"
                            u"TolmviewV2.Document\nTolmviewV2.Document");
  ui::resources::add_string(ID_INDICATOR_CAPS, u"MAIUSC");
  ui::resources::add_string(ID_INDICATOR_NUM, u"NUM");
  ui::resources::add_string(ID_INDICATOR_SCRL, u"BLOC SCORR");

  ui::DialogTemplate about;
  about.caption = u"Informazioni su TolmviewV2";
  about.controls = {
      ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, u"TolmviewV2 versione 1.0").at(0, 0),
      ui::ctl(ui::ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 0),
  };
  ui::resources::add_dialog(IDD_ABOUTBOX, std::move(about));
  register_login_dialog();
  register_gis_view_resources();
  register_view_resources();
}

}  // namespace velmo
