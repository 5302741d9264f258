// The templates of the password change, the export and the import, and the
// folder button's icon.
#include <cstdint>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/resources.h"
#include "registry/peoplebook_resources.h"

namespace velmo {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using ui::ControlKind;
using ui::ctl;

constexpr uint32_t kTableList = ui::LVS_NOCOLUMNHEADER | ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS;

std::vector<uint8_t> folder_icon() {
  gfx::Bitmap b(16, 16, gfx::PixelFormat::kArgb32);
  gfx::Graphics g(b);
  g.clear(gfx::Color(0, 0, 0, 0));
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(220, 170, 50)), 1, 3, 6, 3);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(240, 200, 80)), 1, 5, 14, 9);
  g.draw_rectangle(gfx::Pen(gfx::Color(150, 110, 20)), 1, 5, 14, 9);
  std::vector<uint8_t> png;
  gfx::encode_image(b, "image/png", &png);
  return png;
}

ui::DialogTemplate password_change() {
  ui::DialogTemplate t;
  t.caption = u"Cambio password";
  t.controls = {
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Username").at(0, 0),
      ctl(ControlKind::Edit, IDC_PWD_UTENTE, u"", ui::ES_READONLY).at(0, 1).size(200),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Nuova password").at(1, 0),
      ctl(ControlKind::Edit, IDC_PWD_NUOVA, u"", ui::ES_PASSWORD).at(1, 1).size(200),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Ripeti nuova password").at(2, 0),
      ctl(ControlKind::Edit, IDC_PWD_RIPETI, u"", ui::ES_PASSWORD).at(2, 1).size(200),
      ctl(ControlKind::Static, IDC_PWD_STATO, u"", ui::SS_CENTER).at(3, 0).span(1, 3).size(560, 20),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Regole da rispettare").at(4, 0),
      ctl(ControlKind::ListView, IDC_PWD_REGOLE, u"",
          ui::LVS_NOCOLUMNHEADER | ui::LVS_SINGLESEL | ui::WS_DISABLED)
          .at(5, 0)
          .span(1, 3)
          .size(560, 180),
      ctl(ControlKind::Button, ui::IDOK, u"Conferma").at(6, 1),
      ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(6, 2),
  };
  return t;
}

ui::DialogTemplate export_tables() {
  ui::DialogTemplate t;
  t.caption = u"Esportazione su disco";
  t.controls = {
      ctl(ControlKind::Static, IDC_ESP_CARTELLA, u"", ui::SS_CENTER)
          .at(0, 0)
          .span(1, 3)
          .size(490, 20),
      ctl(ControlKind::Button, IDC_ESP_CARTELLA_BTN, u"Seleziona").at(0, 3),
      ctl(ControlKind::ListView, IDC_ESP_LISTA, u"", kTableList).at(1, 0).span(1, 4).size(500, 150),
      ctl(ControlKind::Button, IDC_ESP_TUTTI, u"Tutti").at(2, 0),
      ctl(ControlKind::Button, IDC_ESP_NESSUNO, u"Nessuno").at(2, 1),
      ctl(ControlKind::Progress, IDC_ESP_PROGRESSO).at(3, 0).span(1, 4).size(500, 18),
      ctl(ControlKind::Button, ui::IDOK, u"Conferma").at(4, 3),
  };
  return t;
}

ui::DialogTemplate import_tables() {
  ui::DialogTemplate t;
  t.caption = u"Importazione su database";
  t.controls = {
      ctl(ControlKind::Static, IDC_IMP_CARTELLA, u"", ui::SS_CENTER)
          .at(0, 0)
          .span(1, 3)
          .size(490, 20),
      ctl(ControlKind::Button, IDC_IMP_CARTELLA_BTN, u"Seleziona").at(0, 3),
      ctl(ControlKind::ListView, IDC_IMP_LISTA, u"", kTableList).at(1, 0).span(1, 4).size(500, 150),
      ctl(ControlKind::Button, IDC_IMP_TUTTI, u"Tutti").at(2, 0),
      ctl(ControlKind::Button, IDC_IMP_NESSUNO, u"Nessuno").at(2, 1),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Tipo di import").at(3, 0),
      ctl(ControlKind::ComboBox, IDC_IMP_MODO, u"", ui::CBS_DROPDOWNLIST)
          .at(3, 1)
          .span(1, 3)
          .size(300),
      ctl(ControlKind::Button, ui::IDOK, u"Conferma").at(4, 3),
  };
  return t;
}

}  // namespace

void register_table_resources() {
  ui::resources::add_dialog(IDD_CAMBIO_PASSWORD, password_change());
  ui::resources::add_dialog(IDD_ESPORTA, export_tables());
  ui::resources::add_dialog(IDD_IMPORTA, import_tables());
  ui::resources::add_icon(IDI_CARTELLA, folder_icon());
}

}  // namespace velmo
