#include "winelists/common/wine_resources.h"

#include <functional>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "winelists/common/browse_id_lav.h"

namespace velmo {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr int kSide = 24;
constexpr uint32_t kImageButton = ui::BS_OWNERDRAW;
constexpr int kButtonWidth = 130;
constexpr int kButtonHeight = 36;

std::vector<uint8_t> encoded(const gfx::Bitmap& b) {
  std::vector<uint8_t> png;
  gfx::encode_image(b, "image/png", &png);
  return png;
}

// On white, which the buttons mask.
std::vector<uint8_t> drawn(wine_picture kind) {
  gfx::Bitmap b(kSide, kSide, gfx::PixelFormat::kRgb32);
  gfx::Graphics g(b);
  g.clear(gfx::Color(255, 255, 255));
  const gfx::Pen ink(gfx::Color(40, 40, 40));
  auto fill = [&](gfx::Color c, std::initializer_list<gfx::PointF> points) {
    std::vector<gfx::PointF> v(points);
    g.fill_polygon(gfx::SolidBrush(c), v);
    g.draw_polygon(ink, v);
  };
  switch (kind) {
    case wine_picture::confirm:
      fill(gfx::Color(40, 150, 50), {{3, 12}, {7, 8}, {10, 12}, {19, 3}, {22, 7}, {10, 20}});
      break;
    case wine_picture::leave:
      fill(gfx::Color(200, 40, 40), {{4, 7},
                                     {7, 4},
                                     {12, 9},
                                     {17, 4},
                                     {20, 7},
                                     {15, 12},
                                     {20, 17},
                                     {17, 20},
                                     {12, 15},
                                     {7, 20},
                                     {4, 17},
                                     {9, 12}});
      break;
    case wine_picture::search:
      g.fill_ellipse(gfx::SolidBrush(gfx::Color(120, 170, 220)), {3, 3, 12, 12});
      fill(gfx::Color(90, 60, 30), {{13, 15}, {15, 13}, {21, 19}, {19, 21}});
      break;
    case wine_picture::info:
      g.fill_ellipse(gfx::SolidBrush(gfx::Color(40, 90, 180)), {2, 2, 20, 20});
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(255, 255, 255)), 11, 10, 3, 8);
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(255, 255, 255)), 11, 6, 3, 2);
      break;
    case wine_picture::save:
      fill(gfx::Color(60, 80, 160), {{3, 3}, {21, 3}, {21, 21}, {3, 21}});
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(230, 230, 230)), 7, 3, 10, 7);
      break;
    case wine_picture::recalculate:
      fill(gfx::Color(230, 150, 30),
           {{12, 2}, {20, 10}, {15, 10}, {15, 21}, {9, 21}, {9, 10}, {4, 10}});
      break;
    case wine_picture::tray:
      fill(gfx::Color(130, 40, 90),
           {{2, 12}, {6, 12}, {8, 16}, {16, 16}, {18, 12}, {22, 12}, {22, 21}, {2, 21}});
      g.fill_ellipse(gfx::SolidBrush(gfx::Color(110, 20, 70)), {8, 3, 8, 8});
      break;
    case wine_picture::filter:
      fill(gfx::Color(110, 40, 120), {{2, 3}, {22, 3}, {14, 12}, {14, 21}, {10, 19}, {10, 12}});
      break;
    case wine_picture::box_checked:
    case wine_picture::box_unchecked:
      fill(gfx::Color(250, 250, 250), {{3, 3}, {21, 3}, {21, 21}, {3, 21}});
      if (kind == wine_picture::box_checked)
        fill(gfx::Color(40, 150, 50), {{6, 12}, {9, 9}, {11, 12}, {17, 6}, {19, 9}, {11, 17}});
      break;
  }
  return encoded(b);
}

std::vector<uint8_t> icon() {
  gfx::Bitmap b(32, 32, gfx::PixelFormat::kArgb32);
  gfx::Graphics g(b);
  g.clear(gfx::Color(0, 0, 0, 0));
  // A bunch of grapes on a leaf.
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(60, 130, 50)), 2, 2, 28, 28);
  const gfx::SolidBrush grape(gfx::Color(110, 30, 90));
  const int rows[][2] = {{8, 3}, {14, 3}, {20, 2}, {26, 1}};
  for (const auto& [y, n] : rows)
    for (int i = 0; i < n; ++i) g.fill_ellipse(grape, {16.0 - n * 3 + i * 6, y - 3.0, 6, 6});
  return encoded(b);
}

ui::ControlDef image_button(int32_t id, const char16_t* text) {
  return ui::ctl(ui::ControlKind::Button, id, text, kImageButton).size(kButtonWidth, kButtonHeight);
}

ui::DialogTemplate login_template(const wine_resource_setup& s) {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.caption = s.caption;
  t.controls = {
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Nome utente").at(0, 0),
      ctl(ControlKind::Edit, IDC_LOGIN_USER).at(0, 1).size(180),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Password").at(1, 0),
      ctl(ControlKind::Edit, IDC_LOGIN_PASSWORD, u"", ui::ES_PASSWORD).at(1, 1).size(180),
      image_button(IDC_LOGIN_SAVE_PASSWORD, u"salva password").at(2, 1),
      image_button(ui::IDOK, u"Login").at(3, 0),
      image_button(IDC_LOGIN_ESCI, u"Esci").at(3, 1),
      ctl(ControlKind::Button, s.info_button, u"", kImageButton).at(4, 0).size(40, 36),
  };
  if (s.server_edit)
    t.controls.push_back(ctl(ControlKind::Edit, IDC_LOGIN_SERVER, u"", ui::WS_HIDDEN).at(4, 1));
  return t;
}

ui::DialogTemplate browse_template() {
  using ui::ControlKind;
  using ui::ctl;
  constexpr int32_t kGroup = 9001;
  ui::DialogTemplate t;
  t.caption = u"Ricerca lista di lavorazione";
  t.controls = {
      ctl(ControlKind::GroupBox, kGroup, u"Filtro di ricerca delle lavorazioni")
          .at(0, 0)
          .span(1, 2),
      ctl(ControlKind::Static, ui::IDC_STATIC, u"Campagna").at(0, 0).in(kGroup),
      ctl(ControlKind::Edit, IDC_BROWSE_YEAR, u"", ui::ES_NUMBER).at(0, 1).size(60).in(kGroup),
      image_button(IDC_BROWSE_FILTER, u"Applica filtro").at(0, 2).in(kGroup),
      ctl(ControlKind::ListView, IDC_BROWSE_LIST, u"", ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS)
          .at(1, 0)
          .span(1, 2)
          .size(400, 220),
      image_button(ui::IDOK, u"Conferma").at(2, 0),
      image_button(ui::IDCANCEL, u"Annulla").at(2, 1),
  };
  return t;
}

ui::DialogTemplate info_template(const wine_resource_setup& s) {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.caption = s.caption;
  t.controls = {
      ctl(ControlKind::Static, IDC_INFO_ICON, u"", ui::SS_OWNERDRAW).at(0, 0).size(32, 32),
      ctl(ControlKind::Static, s.info_label, u"Statico").at(0, 1).size(340, 140),
      ctl(ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 1),
  };
  return t;
}

}  // namespace

void register_wine_resources(const wine_resource_setup& setup) {
  ui::resources::add_dialog(IDD_WINE_LOGIN, login_template(setup));
  ui::resources::add_dialog(IDD_BROWSE_ID_LAV, browse_template());
  ui::resources::add_dialog(setup.info_dialog, info_template(setup));
  ui::resources::add_icon(IDR_WINE_ICON, icon());
  for (const auto& [id, kind] : setup.bitmaps) ui::resources::add_bitmap(id, drawn(kind));
}

}  // namespace velmo
