#include "winelists/vineloader/vineloader_resources.h"

#include <mutex>

#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "winelists/common/wine_resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

ui::DialogTemplate window_template() {
  using ui::ControlKind;
  using ui::ctl;
  constexpr int32_t kMethod1 = 9201, kMethod2 = 9202, kListGroup = 9203;
  auto image_button = [](int32_t id, const char16_t* text) {
    return ctl(ControlKind::Button, id, text, ui::BS_OWNERDRAW).size(120, 36);
  };
  ui::DialogTemplate t;
  t.caption = u"Vineloader";
  t.controls = {
      ctl(ControlKind::GroupBox, kMethod1, u"Metodo 1 - Seleziona file csv da caricare su database")
          .at(0, 0)
          .span(1, 3),
      image_button(IDC_SELEZIONA, u"Seleziona").at(0, 0).in(kMethod1),
      ctl(ControlKind::Static, IDC_FILE, u"CARTELLA SELEZIONATA")
          .at(0, 1)
          .span(1, 2)
          .size(360)
          .in(kMethod1),
      ctl(ControlKind::Static, IDC_INFO_FILE, u"INFO FILE SELEZIONATO")
          .at(1, 1)
          .span(1, 2)
          .size(360)
          .in(kMethod1),
      ctl(ControlKind::Button, IDC_SVUOTA, u"Svuota tabella prima di accodare i records",
          ui::BS_OWNERDRAW)
          .at(2, 0)
          .span(1, 2)
          .size(320, 32)
          .in(kMethod1),
      image_button(IDC_CARICA, u"Carica").at(2, 2).in(kMethod1),
      ctl(ControlKind::Progress, IDC_PROGRESSO).at(3, 0).span(1, 3).size(480).in(kMethod1),
      ctl(ControlKind::Static, IDC_STATO_1, u"Statico").at(4, 0).span(1, 3).size(480).in(kMethod1),
      ctl(ControlKind::GroupBox, kMethod2,
          u"Metodo 2 - Carica lista vino da elenco di lavorazione tolmconvoca")
          .at(1, 0)
          .span(1, 3),
      image_button(IDC_CARICA_ELENCO, u"Carica").at(0, 0).in(kMethod2),
      ctl(ControlKind::Static, IDC_STATO_2, u"Statico").at(0, 1).size(360).in(kMethod2),
      ctl(ControlKind::GroupBox, kListGroup,
          u"Parametro obbligatorio per caricare una lista di lavorazione vino")
          .at(2, 0)
          .span(1, 3),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Elenco di lavorazione").at(0, 0).in(kListGroup),
      ctl(ControlKind::Edit, IDC_ELENCO, u"", ui::ES_READONLY).at(0, 1).size(60).in(kListGroup),
      ctl(ControlKind::Edit, IDC_DESCRIZIONE, u"", ui::ES_READONLY)
          .at(0, 2)
          .size(260)
          .in(kListGroup),
      ctl(ControlKind::Button, IDC_SCEGLI_ELENCO, u"...").at(0, 3).in(kListGroup),
      ctl(ControlKind::Edit, IDC_ID_LAV, u"", ui::ES_READONLY | ui::WS_HIDDEN)
          .at(0, 4)
          .in(kListGroup),
  };
  return t;
}

}  // namespace

void register_vineloader_resources() {
  static std::once_flag once;
  std::call_once(once, [] {
    register_wine_resources({u"Vineloader",
                             IDC_VINELOADER_INFO_BUTTON,
                             false,
                             IDD_VINELOADER_INFO,
                             IDC_VINELOADER_INFO_LABEL,
                             {{IDB_ESCI, wine_picture::leave},
                              {IDB_SELEZIONA, wine_picture::search},
                              {IDB_CARICA, wine_picture::confirm},
                              {IDB_FILTRO, wine_picture::filter},
                              {IDB_INFORMAZIONI, wine_picture::info},
                              {IDB_SVUOTA_ON, wine_picture::box_checked},
                              {IDB_SVUOTA_OFF, wine_picture::box_unchecked}}});
    ui::resources::add_dialog(IDD_FINESTRA_CARICA_ELENCO, window_template());
  });
}

}  // namespace velmo
