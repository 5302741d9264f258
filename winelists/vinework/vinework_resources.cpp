#include "winelists/vinework/vinework_resources.h"

#include <mutex>

#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "winelists/common/wine_resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int kMinWidth = 658;
constexpr int kMinHeight = 600;

ui::DialogTemplate window_template() {
  using ui::ControlKind;
  using ui::ctl;
  constexpr int32_t kListGroup = 9101, kProvinceGroup = 9102, kMunicipalityGroup = 9103,
                    kFilterGroup = 9104;
  auto image_button = [](int32_t id, const char16_t* text, uint32_t style = 0) {
    return ctl(ControlKind::Button, id, text, ui::BS_OWNERDRAW | style).size(120, 36);
  };
  ui::DialogTemplate t;
  t.caption = u"Vinework";
  t.style = ui::DS_RESIZABLE;
  t.min_width = kMinWidth;
  t.min_height = kMinHeight;
  t.controls = {
      ctl(ControlKind::GroupBox, kListGroup,
          u"Parametro obbligatorio per caricare una lista di lavorazione vino")
          .at(0, 0)
          .span(1, 4),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Elenco di lavorazione").at(0, 0).in(kListGroup),
      ctl(ControlKind::Edit, IDC_LIST_DESCRIPTION, u"", ui::ES_READONLY)
          .at(0, 1)
          .size(280)
          .in(kListGroup),
      ctl(ControlKind::Edit, IDC_LIST_PROV_RIF, u"", ui::ES_READONLY)
          .at(0, 2)
          .size(50)
          .in(kListGroup),
      ctl(ControlKind::Button, IDC_CHOOSE_LIST, u"...").at(0, 3).in(kListGroup),
      ctl(ControlKind::Edit, IDC_LIST_ID, u"", ui::ES_READONLY | ui::WS_HIDDEN)
          .at(0, 4)
          .in(kListGroup),
      ctl(ControlKind::GroupBox, kProvinceGroup, u"Province").at(1, 0).span(1, 2),
      ctl(ControlKind::ComboBox, IDC_PROVINCIA, u"", ui::CBS_DROPDOWNLIST)
          .at(0, 0)
          .size(240)
          .in(kProvinceGroup),
      ctl(ControlKind::GroupBox, kMunicipalityGroup, u"Comuni").at(1, 2).span(1, 2),
      ctl(ControlKind::ComboBox, IDC_COMUNE, u"", ui::CBS_DROPDOWNLIST)
          .at(0, 0)
          .size(240)
          .in(kMunicipalityGroup),
      ctl(ControlKind::GroupBox, kFilterGroup, u"Filtro Unit\u00e0 Arboree/Poligoni Vino")
          .at(2, 0)
          .span(1, 4),
      image_button(IDC_CHECK_UNAR, u"filtra particelle con unit\u00e0 arboree")
          .at(0, 0)
          .size(280, 32)
          .in(kFilterGroup),
      ctl(ControlKind::ComboBox, IDC_FILTER_UNAR, u"", ui::CBS_DROPDOWNLIST)
          .at(0, 1)
          .size(160)
          .in(kFilterGroup),
      image_button(IDC_CHECK_VINE, u"filtra particelle con poligoni vino")
          .at(1, 0)
          .size(280, 32)
          .in(kFilterGroup),
      ctl(ControlKind::ComboBox, IDC_FILTER_VINE, u"", ui::CBS_DROPDOWNLIST)
          .at(1, 1)
          .size(160)
          .in(kFilterGroup),
      ctl(ControlKind::ListView, IDC_PARCELS, u"", ui::LVS_SHOWSELALWAYS)
          .at(3, 0)
          .span(1, 4)
          .size(620, 240),
      ctl(ControlKind::Static, IDC_STATUS, u"").at(4, 0).span(1, 3).size(420),
      ctl(ControlKind::Static, IDC_LIST_WARNING, u"xxxxxxxxxxxx", ui::WS_HIDDEN).at(4, 3),
      ctl(ControlKind::Progress, IDC_PROGRESS).at(5, 0).span(1, 4),
      image_button(IDC_FILTRA, u"Filtra").at(6, 0),
      image_button(IDC_SALVA, u"Salva").at(6, 1),
      image_button(IDC_RICALCOLO, u"Ricalcolo").at(6, 2),
      image_button(IDC_VASSOIO, u"Tolmview").at(6, 3),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Provincia di riferimento").at(7, 0),
      ctl(ControlKind::Edit, IDC_PROV_RIF).at(7, 1).size(60),
      ctl(ControlKind::Button, IDC_READ_PROV_RIF, u"...").at(7, 2),
  };
  return t;
}

}  // namespace

void register_vinework_resources() {
  static std::once_flag once;
  std::call_once(once, [] {
    register_wine_resources({u"Vinework",
                             IDC_VINEWORK_INFO_BUTTON,
                             true,
                             IDD_VINEWORK_INFO,
                             IDC_VINEWORK_INFO_LABEL,
                             {{IDB_ANNULLA, wine_picture::leave},
                              {IDB_CONFERMA, wine_picture::confirm},
                              {IDB_FILTRA, wine_picture::filter},
                              {IDB_SALVA, wine_picture::save},
                              {IDB_RICALCOLO, wine_picture::recalculate},
                              {IDB_VASSOIO, wine_picture::tray},
                              {IDB_INFO, wine_picture::info},
                              {IDB_BOX_CHECKED, wine_picture::box_checked},
                              {IDB_BOX_UNCHECKED, wine_picture::box_unchecked}}});
    ui::resources::add_dialog(IDD_FINESTRA_LISTA_PARTICELLE, window_template());
  });
}

}  // namespace velmo
