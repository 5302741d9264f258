#include "registry/peoplebook_resources.h"

#include <functional>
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

constexpr int kCell = 20;

std::vector<uint8_t> png_of(const gfx::Bitmap& b) {
  std::vector<uint8_t> png;
  gfx::encode_image(b, "image/png", &png);
  return png;
}

// A head and shoulders at x.
void person(gfx::Graphics& g, double x, gfx::Color colour) {
  g.fill_ellipse(gfx::SolidBrush(gfx::Color(240, 200, 160)), {x + 6, 2, 8, 8});
  const gfx::PointF body[] = {{x + 3, 19}, {x + 4, 12}, {x + 10, 10}, {x + 16, 12}, {x + 17, 19}};
  g.fill_polygon(gfx::SolidBrush(colour), body);
}

void link(gfx::Graphics& g, double x, bool broken) {
  const gfx::Pen pen(gfx::Color(60, 60, 60), 2);
  g.draw_ellipse(pen, {x + 2, 7, 8, 6});
  g.draw_ellipse(pen, {x + 10, 7, 8, 6});
  if (broken) g.draw_line(gfx::Pen(gfx::Color(200, 30, 30), 2), x + 4, 17, x + 16, 3);
}

void card(gfx::Graphics& g, double x) {
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(250, 250, 235)), x + 1, 4, 18, 13);
  g.draw_rectangle(gfx::Pen(gfx::Color(90, 90, 90)), x + 1, 4, 18, 13);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(60, 110, 180)), x + 3, 6, 5, 6);
  for (int line = 0; line < 3; ++line)
    g.draw_line(gfx::Pen(gfx::Color(90, 90, 90)), x + 10, 7 + line * 3, x + 17, 7 + line * 3);
}

void key(gfx::Graphics& g, double x) {
  g.draw_ellipse(gfx::Pen(gfx::Color(180, 140, 20), 2), {x + 2, 6, 7, 7});
  g.draw_line(gfx::Pen(gfx::Color(180, 140, 20), 2), x + 9, 10, x + 18, 10);
  g.draw_line(gfx::Pen(gfx::Color(180, 140, 20), 2), x + 15, 10, x + 15, 14);
}

void clipboard(gfx::Graphics& g, double x) {
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(170, 120, 60)), x + 3, 3, 14, 16);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(255, 255, 255)), x + 5, 6, 10, 11);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(120, 120, 120)), x + 7, 1, 6, 4);
}

void info(gfx::Graphics& g, double x) {
  g.fill_ellipse(gfx::SolidBrush(gfx::Color(40, 90, 190)), {x + 2, 2, 16, 16});
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(255, 255, 255)), x + 9, 8, 2, 7);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(255, 255, 255)), x + 9, 5, 2, 2);
}

// The seven toolbar pictures in button order, on the toolbar's silver key.
std::vector<uint8_t> toolbar_strip() {
  gfx::Bitmap b(kCell * 7, kCell, gfx::PixelFormat::kRgb32);
  gfx::Graphics g(b);
  g.clear(gfx::Color(192, 192, 192));
  person(g, 0, gfx::Color(40, 120, 60));
  link(g, kCell * 1, false);
  link(g, kCell * 2, true);
  card(g, kCell * 3);
  key(g, kCell * 4);
  clipboard(g, kCell * 5);
  info(g, kCell * 6);
  return png_of(b);
}

std::vector<uint8_t> icon_png() {
  gfx::Bitmap b(32, 32, gfx::PixelFormat::kArgb32);
  gfx::Graphics g(b);
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(60, 110, 180)), 2, 2, 28, 28);
  g.fill_ellipse(gfx::SolidBrush(gfx::Color(240, 200, 160)), {11, 5, 10, 10});
  const gfx::PointF body[] = {{6, 28}, {8, 18}, {16, 16}, {24, 18}, {26, 28}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(250, 250, 250)), body);
  return png_of(b);
}

ui::DialogTemplate main_template() {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.style = ui::DS_PLACED;
  t.min_width = kMainWidth;
  t.min_height = kMainHeight;
  const uint32_t list = ui::LVS_NOCOLUMNHEADER | ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS;
  t.controls = {
      ctl(ControlKind::ListView, IDC_LIST_ANAGRAFICA, u"", list),
      ctl(ControlKind::Static, IDC_NO_SOGGETTO, u"Statico", ui::SS_CENTER),
      ctl(ControlKind::ListView, IDC_LIST_SCHEDA, u"", list),
  };
  return t;
}

ui::MenuDef main_menu() {
  using ui::menu_item;
  using ui::menu_popup;
  return {{
      menu_popup(u"File",
                 {menu_item(u"Esporta", ID_FILE_ESPORTA), menu_item(u"Importa", ID_FILE_IMPORTA),
                  ui::menu_separator(), menu_item(u"Esci", ID_APP_ESCI)}),
      menu_popup(u"Utente",
                 {menu_item(u"Crea/modifica soggetto anagrafico", ID_UTENTE_SOGGETTO),
                  menu_item(u"Associa utente ad un soggetto anagrafico", ID_UTENTE_ASSOCIA),
                  menu_item(u"Dissocia utente dal soggetto anagrafico", ID_UTENTE_DISSOCIA),
                  ui::menu_separator(), menu_item(u"Modifica scheda utente", ID_UTENTE_SCHEDA),
                  menu_item(u"Cambio password", ID_UTENTE_PASSWORD), ui::menu_separator(),
                  menu_item(u"Copia dati negli appunti", ID_UTENTE_APPUNTI)}),
      menu_popup(u"Errori", {menu_item(u"Consulta log", ID_ERRORI_CONSULTA),
                             menu_item(u"Azzera log", ID_ERRORI_AZZERA)}),
      menu_popup(u"?", {menu_item(u"Informazioni su...", ID_APP_INFO)}),
  }};
}

ui::DialogTemplate info_template() {
  using ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.caption = u"Peoplebook";
  t.controls = {
      ctl(ControlKind::Static, ui::IDC_STATIC, u"").at(0, 0).size(32, 32),
      ctl(ControlKind::Static, IDC_INFO_LABEL, u"").at(0, 1).size(228, 104),
      ctl(ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 1),
  };
  return t;
}

ui::DialogTemplate wait_template() {
  ui::DialogTemplate t;
  t.caption = u"Attendere";
  t.controls = {
      ui::ctl(ui::ControlKind::Static, IDC_ATTESA_LABEL, u"", ui::SS_CENTER).at(0, 0).size(420, 80),
  };
  return t;
}

ui::DialogTemplate image_template() {
  ui::DialogTemplate t;
  t.caption = u"Immagine personale";
  t.style = ui::DS_PLACED;
  t.min_width = 400;
  t.min_height = 400;
  return t;
}

}  // namespace

void register_peoplebook_resources() {
  static std::once_flag once;
  std::call_once(once, [] {
    ui::resources::add_dialog(IDD_PEOPLEBOOK_DIALOG, main_template());
    ui::resources::add_dialog(IDD_FINESTRA_INFO, info_template());
    ui::resources::add_dialog(IDD_FINESTRA_ATTESA, wait_template());
    ui::resources::add_dialog(IDD_FINESTRA_IMMAGINE, image_template());
    ui::resources::add_menu(IDM_PEOPLEBOOK, main_menu());
    ui::resources::add_icon(IDR_PEOPLEBOOK, icon_png());
    ui::resources::add_bitmap(IDB_PEOPLEBOOK_TOOLBAR, toolbar_strip());
    ui::ToolbarDef bar;
    bar.bitmap_id = IDB_PEOPLEBOOK_TOOLBAR;
    bar.buttons = {ID_UTENTE_SOGGETTO, ID_UTENTE_ASSOCIA, ID_UTENTE_DISSOCIA, ID_UTENTE_SCHEDA,
                   ID_UTENTE_PASSWORD, ID_UTENTE_APPUNTI, ID_APP_INFO};
    ui::resources::add_toolbar(IDR_PEOPLEBOOK_TOOLBAR, bar);
    const std::pair<int32_t, const char16_t*> tips[] = {
        {ID_UTENTE_ASSOCIA, u"Associa utente ad un soggetto anagrafico"},
        {ID_UTENTE_DISSOCIA, u"Dissocia utente dal soggetto anagrafico"},
        {ID_UTENTE_SCHEDA, u"Modifica scheda utente"},
        {ID_UTENTE_PASSWORD, u"Cambio password"},
        {ID_UTENTE_SOGGETTO, u"Crea/modifica soggetto anagrafico"},
        {ID_UTENTE_APPUNTI, u"Copia dati negli appunti"},
        {ID_APP_INFO, u"Informazioni sull'applicazione Peoplebook"},
    };
    for (const auto& [id, text] : tips) ui::resources::add_string(id, text);
    register_editor_resources();
    register_table_resources();
  });
}

}  // namespace velmo
