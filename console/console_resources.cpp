#include "console/console_resources.h"

#include <mutex>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr int kPictureWidth = 150;
constexpr int kPictureHeight = 150;

std::vector<uint8_t> png_of(const gfx::Bitmap& b) {
  std::vector<uint8_t> png;
  gfx::encode_image(b, "image/png", &png);
  return png;
}

// Fields seen from above: strips of crops crossed by parcel borders.
std::vector<uint8_t> picture_png() {
  gfx::Bitmap b(kPictureWidth, kPictureHeight, gfx::PixelFormat::kArgb32);
  gfx::Graphics g(b);
  g.clear(gfx::Color(226, 232, 214));
  const gfx::Color crops[] = {gfx::Color(150, 186, 92), gfx::Color(196, 178, 98),
                              gfx::Color(112, 152, 78), gfx::Color(170, 196, 120)};
  const gfx::Pen border(gfx::Color(90, 80, 60), 2);
  for (int band = 0; band < 4; ++band) {
    const double y = 6 + band * 35;
    for (int field = 0; field < 3; ++field) {
      const double x = 8 + field * 46;
      const gfx::PointF parcel[] = {
          {x, y + (field % 2) * 4}, {x + 44, y}, {x + 44, y + 32}, {x, y + 32 - (band % 2) * 4}};
      g.fill_polygon(gfx::SolidBrush(crops[(band + field) % 4]), parcel);
      g.draw_polygon(border, parcel);
    }
  }
  // A survey track across the fields.
  const gfx::Pen track(gfx::Color(200, 30, 30), 3);
  g.draw_line(track, 20, 138, 130, 14);
  return png_of(b);
}

std::vector<uint8_t> icon_png() {
  gfx::Bitmap b(32, 32, gfx::PixelFormat::kArgb32);
  gfx::Graphics g(b);
  g.clear(gfx::Color(0, 0, 0, 0));
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(40, 70, 130)), 1, 1, 30, 30);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(150, 186, 92)), 5, 5, 10, 10);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(196, 178, 98)), 17, 5, 10, 10);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(112, 152, 78)), 5, 17, 22, 10);
  g.draw_rectangle(gfx::Pen(gfx::Color(10, 20, 50)), 1, 1, 30, 30);
  return png_of(b);
}

ui::DialogTemplate login_template() {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.caption = u"TOLMConsolle";
  constexpr uint32_t kCombo = ui::CBS_DROPDOWNLIST | ui::CBS_SORT;
  t.controls = {
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Tarno server").at(0, 0),
      ctl(ControlKind::ComboBox, IDC_SERVER, u"", kCombo).at(0, 1).size(220),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Tarno application").at(1, 0),
      ctl(ControlKind::ComboBox, IDC_APPLICATION, u"", kCombo).at(1, 1),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Tarno connection").at(2, 0),
      ctl(ControlKind::ComboBox, IDC_CONNECTION, u"", kCombo).at(2, 1),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"User Name:").at(3, 0),
      ctl(ControlKind::Edit, IDC_USER).at(3, 1),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Password:").at(4, 0),
      ctl(ControlKind::Edit, IDC_PASSWORD, u"", ui::ES_PASSWORD).at(4, 1),
      ctl(ControlKind::Edit, IDC_MESSAGE, u"", ui::ES_MULTILINE | ui::ES_READONLY)
          .at(5, 0)
          .span(1, 3)
          .size(0, 48),
      ctl(ControlKind::Button, ui::IDOK, u"Login", ui::BS_DEFPUSHBUTTON).at(6, 0),
      ctl(ControlKind::Button, ui::IDCANCEL, u"Quit").at(6, 1),
      ctl(ControlKind::Static, IDC_PICTURE).at(0, 2).span(5, 1).size(kPictureWidth, kPictureHeight),
  };
  return t;
}

ui::DialogTemplate about_template() {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.caption = u"Informazioni su tolmconsolle";
  t.controls = {
      ctl(ControlKind::Static, IDC_ABOUT_ICON).at(0, 0).size(32, 32),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"tolmconsolle versione 1.0").at(0, 1),
      ctl(ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 1),
  };
  return t;
}

ui::DialogTemplate operation_template() {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.caption = u"Elenco comandi";
  t.controls = {
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Gruppi di comandi").at(0, 0),
      ctl(ControlKind::ComboBox, IDC_GROUPS, u"", ui::CBS_DROPDOWNLIST | ui::CBS_SORT)
          .at(0, 1)
          .span(1, 2)
          .size(300),
      ctl(ControlKind::Edit, IDC_GROUP_TEXT, u"", ui::ES_READONLY).at(1, 0).span(1, 3),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Comandi disponibili").at(2, 0),
      ctl(ControlKind::ListBox, IDC_COMMANDS, u"", ui::LBS_SORT | ui::LBS_NOTIFY)
          .at(3, 0)
          .span(1, 3)
          .size(420, 150),
      ctl(ControlKind::Edit, IDC_COMMAND_TEXT, u"", ui::ES_MULTILINE | ui::ES_READONLY)
          .at(4, 0)
          .span(1, 3)
          .size(420, 60),
      ctl(ControlKind::Button, IDC_ESEGUI, u"Esegui").at(5, 0),
      ctl(ControlKind::Button, ui::IDOK, u"Chiudi").at(5, 2),
      ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla", ui::WS_HIDDEN).at(5, 1),
  };
  return t;
}

ui::DialogTemplate step_template() {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;  // the caption is the command's
  constexpr uint32_t kArea = ui::ES_MULTILINE;
  t.controls = {
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Avanzamento:").at(0, 0),
      ctl(ControlKind::Static, IDC_STEP_LABEL).at(0, 1).size(150, 20),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Step corrente:").at(0, 2),
      ctl(ControlKind::Static, IDC_PROGRESS_LABEL).at(0, 3).size(150, 20),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Area Messaggio").at(1, 0).span(1, 4),
      ctl(ControlKind::Edit, IDC_MESSAGE_AREA, u"", kArea).at(2, 0).span(1, 4).size(480, 90),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Area Risultato").at(3, 0).span(1, 4),
      ctl(ControlKind::Edit, IDC_RESULT_AREA, u"", kArea).at(4, 0).span(1, 4).size(480, 90),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Area Scelte").at(5, 0).span(1, 4),
      ctl(ControlKind::ListView, IDC_CHOICES, u"", ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS)
          .at(6, 0)
          .span(1, 4)
          .size(480, 100),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Area Input Utente").at(7, 0),
      ctl(ControlKind::Edit, IDC_INPUT).at(7, 1).span(1, 3),
      ctl(ControlKind::GroupBox, IDC_PARAMETERS, u"Parametri").at(8, 0).span(1, 4),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Cartella:").at(0, 0).in(IDC_PARAMETERS),
      ctl(ControlKind::Static, IDC_FOLDER_LABEL).at(0, 1).size(300, 20).in(IDC_PARAMETERS),
      ctl(ControlKind::Button, IDC_PICK_FOLDER, u"...").at(0, 2).in(IDC_PARAMETERS),
      ctl(ControlKind::Button, IDC_OPEN_FOLDER, u"go").at(0, 3).in(IDC_PARAMETERS),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"File:").at(1, 0).in(IDC_PARAMETERS),
      ctl(ControlKind::Static, IDC_FILE_LABEL).at(1, 1).size(300, 20).in(IDC_PARAMETERS),
      ctl(ControlKind::Button, IDC_PICK_FILE, u"...").at(1, 2).in(IDC_PARAMETERS),
      ctl(ControlKind::Button, IDC_OPEN_FILE, u"go").at(1, 3).in(IDC_PARAMETERS),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Log:").at(2, 0).in(IDC_PARAMETERS),
      ctl(ControlKind::Static, IDC_LOG_LABEL).at(2, 1).size(300, 20).in(IDC_PARAMETERS),
      ctl(ControlKind::Button, IDC_PICK_LOG, u"...").at(2, 2).in(IDC_PARAMETERS),
      ctl(ControlKind::Button, IDC_OPEN_LOG, u"go").at(2, 3).in(IDC_PARAMETERS),
      ctl(ControlKind::CheckBox, IDC_MUST_EXIST, u"Il file deve esistere")
          .at(3, 1)
          .span(1, 3)
          .in(IDC_PARAMETERS),
      ctl(ControlKind::Button, IDC_GO, u"Vai avanti", ui::BS_DEFPUSHBUTTON).at(9, 0),
      ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla", ui::WS_HIDDEN).at(9, 2),
      ctl(ControlKind::Button, ui::IDOK, u"Chiudi").at(9, 3),
  };
  return t;
}

ui::MenuDef area_menus() {
  ui::MenuDef m;
  m.items = {
      ui::menu_popup(u"Output", {ui::menu_item(u"Salva su file", ID_OUTPUT_SALVASUFILE),
                                 ui::menu_item(u"Salva in clipboard", ID_OUTPUT_SALVAINCLIPBOARD)}),
      ui::menu_popup(u"Messaggio",
                     {ui::menu_item(u"Salva su file", ID_MESSAGGIO_SALVASUFILE),
                      ui::menu_item(u"Salva in clipboard", ID_MESSAGGIO_SALVAINCLIPBOARD)}),
  };
  return m;
}

}  // namespace

void register_console_resources() {
  static std::once_flag once;
  std::call_once(once, [] {
    ui::resources::add_dialog(IDD_TOLMCONSOLLE_DIALOG, login_template());
    ui::resources::add_dialog(IDD_ABOUTBOX, about_template());
    ui::resources::add_string(IDS_ABOUTBOX, u"&Informazioni su tolmconsolle...");
    ui::resources::add_icon(IDR_MAINFRAME, icon_png());
    ui::resources::add_bitmap(IDB_PICTURE, picture_png());
    ui::resources::add_dialog(IDD_OPERATION, operation_template());
    ui::resources::add_dialog(IDD_TRNCOMMAND, step_template());
    ui::resources::add_menu(IDR_AREA_MENUS, area_menus());
  });
}

}  // namespace velmo
