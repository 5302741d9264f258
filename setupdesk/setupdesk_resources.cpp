#include "setupdesk/setupdesk_resources.h"

#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "setupdesk/server_settings.h"

namespace velmo {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr int kPicture = 32;
constexpr uint32_t kImageButton = ui::BS_OWNERDRAW;
// Room for a picture, its margins and a caption beside it.
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 44;

std::vector<uint8_t> png_of(const gfx::Bitmap& b) {
  std::vector<uint8_t> png;
  gfx::encode_image(b, "image/png", &png);
  return png;
}

// A picture on white, drawn without smoothing, so that the white the
// buttons mask is exactly the background.
std::vector<uint8_t> picture(const std::function<void(gfx::Graphics&)>& draw) {
  gfx::Bitmap b(kPicture, kPicture, gfx::PixelFormat::kRgb32);
  gfx::Graphics g(b);
  g.clear(gfx::Color(255, 255, 255));
  draw(g);
  return png_of(b);
}

void check_mark(gfx::Graphics& g) {
  const gfx::PointF mark[] = {{4, 17}, {9, 12}, {14, 17}, {26, 5}, {30, 10}, {14, 26}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(30, 150, 40)), mark);
  g.draw_polygon(gfx::Pen(gfx::Color(10, 80, 20)), mark);
}

void exit_door(gfx::Graphics& g) {
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(150, 90, 40)), 6, 3, 16, 26);
  g.draw_rectangle(gfx::Pen(gfx::Color(80, 40, 10)), 6, 3, 16, 26);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(250, 220, 80)), 17, 15, 3, 3);
  const gfx::PointF arrow[] = {{20, 13}, {26, 13}, {26, 9}, {31, 16}, {26, 23}, {26, 19}, {20, 19}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(200, 30, 30)), arrow);
}

void folder(gfx::Graphics& g) {
  const gfx::PointF back[] = {{3, 7}, {12, 7}, {15, 10}, {28, 10}, {28, 26}, {3, 26}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(220, 170, 40)), back);
  const gfx::PointF front[] = {{3, 26}, {7, 14}, {31, 14}, {28, 26}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(250, 210, 80)), front);
  g.draw_polygon(gfx::Pen(gfx::Color(140, 100, 20)), back);
}

void floppy(gfx::Graphics& g) {
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(40, 70, 160)), 4, 4, 24, 24);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(200, 200, 210)), 9, 4, 14, 9);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(40, 70, 160)), 18, 6, 3, 5);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(240, 240, 240)), 8, 17, 16, 11);
  g.draw_rectangle(gfx::Pen(gfx::Color(20, 30, 80)), 4, 4, 24, 24);
}

// Two plugs meeting.
void plug(gfx::Graphics& g) {
  const gfx::SolidBrush body(gfx::Color(40, 120, 170));
  const gfx::SolidBrush pins(gfx::Color(120, 120, 120));
  g.fill_rectangle(body, 2, 11, 10, 10);
  g.fill_rectangle(pins, 12, 13, 5, 2);
  g.fill_rectangle(pins, 12, 17, 5, 2);
  g.fill_rectangle(body, 18, 10, 11, 12);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(20, 60, 90)), 29, 14, 3, 4);
}

void gear(gfx::Graphics& g) {
  const gfx::SolidBrush steel(gfx::Color(110, 110, 125));
  std::vector<gfx::PointF> teeth;
  for (int i = 0; i < 16; ++i) {
    const double a = i * 3.14159265358979 / 8, r = i % 2 == 0 ? 14.5 : 10.5;
    teeth.push_back({16 + r * std::cos(a), 16 + r * std::sin(a)});
  }
  g.fill_polygon(steel, teeth);
  g.fill_ellipse(steel, {5, 5, 22, 22});
  g.fill_ellipse(gfx::SolidBrush(gfx::Color(255, 255, 255)), {12, 12, 8, 8});
}

std::vector<uint8_t> icon_png() {
  gfx::Bitmap b(32, 32, gfx::PixelFormat::kArgb32);
  gfx::Graphics g(b);
  g.clear(gfx::Color(0, 0, 0, 0));
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(40, 70, 130)), 1, 1, 30, 30);
  gear(g);
  return png_of(b);
}

ui::DialogTemplate chooser_template() {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.caption = u"VELMO Configurator";
  t.controls.push_back(
      ctl(ControlKind::Static, IDC_CHOOSE_LABEL, u"Selezionare l'applicazione da configurare")
          .at(0, 0)
          .span(1, 2)
          .size(320, 24));
  int row = 1;
  for (const application_row& a : applications()) {
    const uint32_t group = row == 1 ? ui::WS_GROUP : 0;
    t.controls.push_back(ctl(ControlKind::Radio, a.button, a.caption, group).at(row, 0).span(1, 2));
    ++row;
  }
  t.controls.push_back(ctl(ControlKind::Button, ui::IDOK, u"Conferma", kImageButton)
                           .at(row, 0)
                           .size(kButtonWidth, kButtonHeight));
  t.controls.push_back(ctl(ControlKind::Button, IDC_ESCI, u"Esci", kImageButton)
                           .at(row, 1)
                           .size(kButtonWidth, kButtonHeight));
  return t;
}

ui::DialogTemplate main_template() {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.caption = u"Centro di configurazione unico";
  auto button = [](int32_t id, const char16_t* text) {
    return ctl(ControlKind::Button, id, text, kImageButton).size(kButtonWidth, kButtonHeight);
  };
  // Wide enough for the longest title at 10 points bold.
  auto label = [](int32_t id, const char16_t* text) {
    return ctl(ControlKind::Static, id, text, ui::SS_CENTERIMAGE).size(340, 24);
  };
  t.controls = {
      label(IDC_TITLE_PROD, u"Configura connessione server Controlli Oggettivi").at(0, 0),
      button(IDC_CONFIGURA_PROD, u"Configura").at(0, 1),
      ctl(ControlKind::ListView, IDC_LIST_PROD).at(1, 0).span(1, 2).size(460, 130),
      label(IDC_TITLE_LPIS, u"Configura connessione server LPIS").at(2, 0),
      button(IDC_CONFIGURA_LPIS, u"Configura").at(2, 1),
      ctl(ControlKind::ListView, IDC_LIST_LPIS).at(3, 0).span(1, 2).size(460, 130),
      label(IDC_TITLE_FOLDER, u"Seleziona cartella di appoggio").at(4, 0),
      button(IDC_SELEZIONA, u"Seleziona").at(4, 1),
      label(IDC_FOLDER, u"[ NESSUNA CARTELLA SELEZIONATA ]").at(5, 0).span(1, 2),
      label(IDC_STATUS, u"output message").at(6, 0).span(1, 2),
  };
  return t;
}

ui::DialogTemplate server_template() {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;  // the caption follows the profile kind
  t.controls = {
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Server").at(0, 0),
      ctl(ControlKind::ComboBox, IDC_SERVER_LIST, u"", ui::CBS_DROPDOWNLIST).at(0, 1).size(260),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Connessione").at(1, 0),
      ctl(ControlKind::ComboBox, IDC_CONNECTION_LIST, u"", ui::CBS_DROPDOWNLIST).at(1, 1),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Nome Utente").at(2, 0),
      ctl(ControlKind::Edit, IDC_USER_NAME).at(2, 1),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Password").at(3, 0),
      ctl(ControlKind::Edit, IDC_PASSWORD, u"", ui::ES_PASSWORD).at(3, 1),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Risorsa").at(4, 0),
      ctl(ControlKind::Edit, IDC_RESOURCE, u"", ui::ES_READONLY).at(4, 1),
      ctl(ControlKind::Button, IDC_CONNETTI, u"Connetti", kImageButton)
          .at(5, 0)
          .size(kButtonWidth, kButtonHeight),
      ctl(ControlKind::Button, IDC_SALVA, u"Salva", kImageButton)
          .at(5, 1)
          .size(kButtonWidth, kButtonHeight),
  };
  return t;
}

}  // namespace

void register_setupdesk_resources() {
  static std::once_flag once;
  std::call_once(once, [] {
    ui::resources::add_dialog(IDD_CHOOSE_APP, chooser_template());
    ui::resources::add_dialog(IDD_SETUPDESK_DIALOG, main_template());
    ui::resources::add_dialog(IDD_CONFIGURAZIONE_SERVER, server_template());
    ui::resources::add_icon(IDR_MAINFRAME, icon_png());
    ui::resources::add_bitmap(IDB_CONFERMA, picture(check_mark));
    ui::resources::add_bitmap(IDB_ESCI, picture(exit_door));
    ui::resources::add_bitmap(IDB_SELEZIONA, picture(folder));
    ui::resources::add_bitmap(IDB_SALVA, picture(floppy));
    ui::resources::add_bitmap(IDB_CONNETTI, picture(plug));
    ui::resources::add_bitmap(IDB_CONFIGURA, picture(gear));
  });
}

}  // namespace velmo
