#include "fieldviewer/app/tvviewer_resources.h"

#include <string>
#include <vector>

#include "client/controls/toolbar_glyphs.h"
#include "fieldviewer/led_bitmap.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/resources.h"
#include "platform/ui/types.h"

namespace velmo {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr int kImage = 20;
const gfx::Color kSilver(192, 192, 192);
const gfx::Color kInk(20, 20, 20);
const gfx::Color kSoil(60, 150, 60);
const gfx::Color kCondiz(230, 140, 30);
const gfx::Color kRed(210, 20, 20);

// clang-format off
const tvviewer_command kCommands[] = {
    {ID_APRI_FOGLIO, IDR_TOOLBAR_LEFT, nullptr, u"Apri nuovo foglio"},
    {ID_SALVA_FOGLIO, IDR_TOOLBAR_LEFT, nullptr, u"Salva foglio"},
    {ID_MISURA, IDR_TOOLBAR_LEFT, nullptr, u"Misura", true},
    {ID_IMPOSTA_ANNUALITA_1, IDR_TOOLBAR_LEFT, nullptr, u"Imposta annualit\u00e0 (1)", true},
    {ID_VISUALIZZA_ORTOFOTO_1, IDR_TOOLBAR_LEFT, nullptr, u"Visualizza ortofoto (1)"},
    {ID_IMPOSTA_ANNUALITA_2, IDR_TOOLBAR_LEFT, nullptr, u"Imposta annualit\u00e0 (2)"},
    {ID_VISUALIZZA_ORTOFOTO_2, IDR_TOOLBAR_LEFT, nullptr, u"Visualizza ortofoto (2)"},
    {ID_IMPOSTA_ANNUALITA_3, IDR_TOOLBAR_LEFT, nullptr, u"Imposta annualit\u00e0 (3)"},
    {ID_VISUALIZZA_ORTOFOTO_3, IDR_TOOLBAR_LEFT, nullptr, u"Visualizza ortofoto (3)"},
    {ID_IMPOSTA_ANNUALITA_4, IDR_TOOLBAR_LEFT, nullptr, u"Imposta annualit\u00e0 (4)"},
    {ID_VISUALIZZA_ORTOFOTO_4, IDR_TOOLBAR_LEFT, nullptr, u"Visualizza ortofoto (4)"},
    {ID_PULISCI_SELEZIONE, IDR_TOOLBAR_LEFT, nullptr, u"Pulisci selezione", true},
    {ID_CENTRA_GPS, IDR_TOOLBAR_LEFT, nullptr, u"Centra punto GPS"},

    {ID_SUOLO_RITAGLIA_PRESENTI, IDR_TOOLBAR_RIGHT, nullptr, u"Disegna suolo (ritaglia pol. presenti)"},
    {ID_SUOLO_RITAGLIA_DISEGNATO, IDR_TOOLBAR_RIGHT, nullptr, u"Disegna suolo (ritaglia pol. disegnato)"},
    {ID_SUOLO_CANCELLA, IDR_TOOLBAR_RIGHT, nullptr, u"Cancella poligoni selezionati"},
    {ID_SUOLO_TAGLIA, IDR_TOOLBAR_RIGHT, nullptr, u"Taglia poligoni suolo"},
    {ID_SUOLO_UNISCI, IDR_TOOLBAR_RIGHT, nullptr, u"Unisci i poligoni selezionati"},
    {ID_SUOLO_IMPORTA, IDR_TOOLBAR_RIGHT, nullptr, u"Importa poligono"},
    {ID_SUOLO_DA_PIANTE, IDR_TOOLBAR_RIGHT, nullptr, u"Genera poligono suolo da piante"},
    {ID_INFO_PARTICELLA, IDR_TOOLBAR_RIGHT, nullptr, u"Informazioni particella", true},
    {ID_UNAR_PARTICELLA, IDR_TOOLBAR_RIGHT, nullptr, u"Unar particella"},
    {ID_CONDIZ_DISEGNA, IDR_TOOLBAR_RIGHT, nullptr, u"Disegna poligono condizionalit\u00e0", true},
    {ID_CONDIZ_CANCELLA, IDR_TOOLBAR_RIGHT, nullptr, u"Cancella poligono condizionalit\u00e0"},

    {ID_DB_LOCALE, 0, u"File", u"Imposta percorso db locale"},
    {ID_FILE_ESCI, 0, u"File", u"Esci", true},
    {ID_FLAG_LAVORAZIONE, 0, u"Lavorazioni", u"Imposta flag di lavorazione"},
    {ID_SUOLO_CODICE_VARIETA, 0, u"Lavorazioni", u"Suolo - Imposta codice variet\u00e0"},
    {ID_PIANTE_PUNTINATURA, 0, u"Piante", u"Disegna puntinatura piante"},
    {ID_PIANTE_CANCELLA, 0, u"Piante", u"Cancella piante selezionate"},
    {ID_PIANTE_CANCELLA_POLIGONO, 0, u"Piante", u"Cancella piante da poligono"},
    {ID_PIANTE_DA_ORTOFOTO, 0, u"Piante", u"Ricava piante delle particelle selezionate da ortofoto"},
    {ID_PIANTE_UNISCI, 0, u"Piante", u"Unisce i gruppi di piante selezionati"},
    {ID_PIANTE_DIVIDI, 0, u"Piante", u"Divide le piante sui poligoni suolo presenti"},
    {ID_PIANTE_IMPIANTO, 0, u"Piante", u"Genera impianto regolare"},
    {ID_SCATTO_DA_MAPPA, 0, u"Scatti", u"Aggiungi punto di scatto - pick su mappa"},
    {ID_SCATTO_DA_GPS, 0, u"Scatti", u"Aggiungi punto di scatto - da punto GPS"},
    {ID_SCATTO_ASSOCIA_SELEZIONATO, 0, u"Scatti", u"Associa foto jpg a punto di scatto selezionato"},
    {ID_SCATTO_ASSOCIA_ULTIMO, 0, u"Scatti", u"Associa foto jpg a ultimo punto inserito"},
    {ID_SCATTO_CANCELLA, 0, u"Scatti", u"Cancella scatto selezionato"},
    {ID_ETICHETTA_PART_TIPO, 0, u"Etichette/Particelle", u"Tipo particella"},
    {ID_ETICHETTA_PART_NUMERO, 0, u"Etichette/Particelle", u"Numero particella"},
    {ID_ETICHETTA_PART_NESSUNA, 0, u"Etichette/Particelle", u"Nessuna etichetta"},
    {ID_ETICHETTA_SUOLO_VARIETA, 0, u"Etichette/Suolo", u"Cod varieta"},
    {ID_ETICHETTA_SUOLO_NUMERO, 0, u"Etichette/Suolo", u"Numero Particella"},
    {ID_ETICHETTA_SUOLO_NESSUNA, 0, u"Etichette/Suolo", u"Nessuna etichetta"},
    {ID_ETICHETTA_CONDIZ_CODICE, 0, u"Etichette/Condiz", u"Codice"},
    {ID_ETICHETTA_CONDIZ_NESSUNA, 0, u"Etichette/Condiz", u"Nessuna etichetta"},
    {ID_ETICHETTA_GPSPOLY_VARIETA, 0, u"Etichette/Pol. GPS", u"Cod. varieta"},
    {ID_ETICHETTA_GPSPOLY_NESSUNA, 0, u"Etichette/Pol. GPS", u"Nessuna etichetta"},
    {ID_ETICHETTA_GPSPUNTI_DESCRIZIONE, 0, u"Etichette/Punti GPS", u"Descrizione"},
    {ID_ETICHETTA_GPSPUNTI_NESSUNA, 0, u"Etichette/Punti GPS", u"Nessuna etichetta"},
    {ID_ATTIVA_GPS, 0, u"GPS", u"Attiva GPS"},
    {ID_GPS_PUNTO_RIFERIMENTO, 0, u"GPS/Acquisizione", u"Punto di riferimento"},
    {ID_GPS_POLIGONO_CONTINUO, 0, u"GPS/Acquisizione", u"Poligono in continuo"},
    {ID_GPS_POLIGONO_PUNTI, 0, u"GPS/Acquisizione", u"Poligono per punti"},
    {ID_GPS_CONTINUO_RIFERIMENTO, 0, u"GPS/Acquisizione", u"Poligono in continuo - utilizza punto di riferimento"},
    {ID_GPS_PUNTI_RIFERIMENTO, 0, u"GPS/Acquisizione", u"Poligono per punti - utilizza punto di riferimento"},
    {ID_GPS_VEDI_ORIGINALI, 0, u"GPS", u"Vedi poligoni originali", true},
    {ID_GPS_VEDI_CORRETTI, 0, u"GPS", u"Vedi poligoni corretti"},
    {ID_GPS_POSIZIONA_RIFERIMENTO, 0, u"GPS", u"Posiziona punto di riferimento sulla foto", true},
    {ID_ZOOM_FINESTRA, 0, u"Zoom", u"Zoom finestra"},
    {ID_ZOOM_SELEZIONE, 0, u"Zoom", u"Zoom selezione"},
    {ID_ZOOM_PRECEDENTE, 0, u"Zoom", u"Zoom precedente"},
    {ID_ZOOM_FOGLIO, 0, u"Zoom", u"Foglio intero", true},
};
// clang-format on

// ---- menu 129 ----

// The popup of that title among `items`, made at the end when missing.
ui::MenuItemDef& popup_in(std::vector<ui::MenuItemDef>& items, const std::u16string& title) {
  for (ui::MenuItemDef& it : items)
    if (it.id == 0 && !it.separator && it.text == title) return it;
  items.push_back(ui::menu_popup(title, {}));
  return items.back();
}

ui::MenuDef main_menu() {
  ui::MenuDef def;
  for (const tvviewer_command& c : kCommands) {
    if (!c.menu) continue;
    std::vector<ui::MenuItemDef>* items = &def.items;
    const std::u16string path(c.menu);
    for (size_t start = 0;;) {
      const size_t slash = path.find(u'/', start);
      items = &popup_in(*items, path.substr(start, slash - start)).items;
      if (slash == std::u16string::npos) break;
      start = slash + 1;
    }
    if (c.gap && !items->empty()) items->push_back(ui::menu_separator());
    items->push_back(ui::menu_item(c.caption, c.id));
  }
  return def;
}

// ---- toolbar images ----

enum class base {
  folder,
  disk,
  ruler,
  calendar,
  photo,
  eraser,
  target,
  soil,
  dots,
  info,
  tree,
  condiz
};
enum class mark { none, pencil, cross, cut, plus, arrow, second };

struct glyph {
  int32_t id;
  base look;
  mark over = mark::none;
  int digit = 0;
};

const glyph kGlyphs[] = {
    {ID_APRI_FOGLIO, base::folder},
    {ID_SALVA_FOGLIO, base::disk},
    {ID_MISURA, base::ruler},
    {ID_IMPOSTA_ANNUALITA_1, base::calendar, mark::none, 1},
    {ID_VISUALIZZA_ORTOFOTO_1, base::photo, mark::none, 1},
    {ID_IMPOSTA_ANNUALITA_2, base::calendar, mark::none, 2},
    {ID_VISUALIZZA_ORTOFOTO_2, base::photo, mark::none, 2},
    {ID_IMPOSTA_ANNUALITA_3, base::calendar, mark::none, 3},
    {ID_VISUALIZZA_ORTOFOTO_3, base::photo, mark::none, 3},
    {ID_IMPOSTA_ANNUALITA_4, base::calendar, mark::none, 4},
    {ID_VISUALIZZA_ORTOFOTO_4, base::photo, mark::none, 4},
    {ID_PULISCI_SELEZIONE, base::eraser},
    {ID_CENTRA_GPS, base::target},
    {ID_SUOLO_RITAGLIA_PRESENTI, base::soil, mark::pencil},
    {ID_SUOLO_RITAGLIA_DISEGNATO, base::soil, mark::second},
    {ID_SUOLO_CANCELLA, base::soil, mark::cross},
    {ID_SUOLO_TAGLIA, base::soil, mark::cut},
    {ID_SUOLO_UNISCI, base::soil, mark::plus},
    {ID_SUOLO_IMPORTA, base::soil, mark::arrow},
    {ID_SUOLO_DA_PIANTE, base::dots},
    {ID_INFO_PARTICELLA, base::info},
    {ID_UNAR_PARTICELLA, base::tree},
    {ID_CONDIZ_DISEGNA, base::condiz, mark::pencil},
    {ID_CONDIZ_CANCELLA, base::condiz, mark::cross},
};

void polygon_at(gfx::Graphics& g, double x, gfx::Color fill, double shift = 0) {
  const gfx::PointF ring[] = {{x + 2 + shift, 6 + shift},
                              {x + 12 + shift, 3 + shift},
                              {x + 16 + shift, 12 + shift},
                              {x + 7 + shift, 17 + shift}};
  g.fill_polygon(gfx::SolidBrush(fill), ring);
  g.draw_polygon(gfx::Pen(kInk, 1), ring);
}

void draw_base(gfx::Graphics& g, const glyph& gl, double x) {
  switch (gl.look) {
    case base::folder:
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(250, 250, 250)), x + 6, 2, 10, 12);
      g.draw_rectangle(gfx::Pen(kInk, 1), x + 6, 2, 9, 11);
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(235, 190, 60)), x + 1, 8, 18, 10);
      g.draw_rectangle(gfx::Pen(kInk, 1), x + 1, 8, 17, 9);
      break;
    case base::disk:
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(40, 70, 160)), x + 2, 2, 16, 16);
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(240, 240, 240)), x + 5, 3, 10, 6);
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(150, 150, 150)), x + 6, 12, 8, 6);
      break;
    case base::ruler:
      draw_measure_glyph(g, x);
      break;
    case base::calendar:
      draw_year_glyph(g, x, gl.digit);
      break;
    case base::photo:
      draw_ortho_glyph(g, x, gl.digit);
      break;
    case base::eraser: {
      gfx::Pen dotted(gfx::Color(0, 0, 160), 1);
      dotted.set_dash_style(gfx::DashStyle::kDot);
      g.draw_rectangle(dotted, x + 1, 1, 17, 17);
      const gfx::PointF block[] = {{x + 4, 13}, {x + 11, 4}, {x + 17, 9}, {x + 10, 18}};
      g.fill_polygon(gfx::SolidBrush(gfx::Color(240, 150, 170)), block);
      g.draw_polygon(gfx::Pen(kInk, 1), block);
      break;
    }
    case base::target:
      g.draw_ellipse(gfx::Pen(kRed, 2), gfx::RectF{x + 4, 4, 12, 12});
      g.draw_line(gfx::Pen(kInk, 1), x + 10, 1, x + 10, 19);
      g.draw_line(gfx::Pen(kInk, 1), x + 1, 10, x + 19, 10);
      break;
    case base::soil:
      polygon_at(g, x, kSoil);
      break;
    case base::dots:
      polygon_at(g, x, gfx::Color(200, 230, 200));
      for (int k = 0; k < 4; ++k)
        g.fill_rectangle(gfx::SolidBrush(gfx::Color(0, 90, 0)), x + 5 + 3.0 * k, 8 + (k % 2) * 3.0,
                         2, 2);
      break;
    case base::info: {
      g.fill_ellipse(gfx::SolidBrush(gfx::Color(30, 90, 200)), gfx::RectF{x + 2, 2, 16, 16});
      const gfx::Font font("Arial", 12, gfx::kFontBold, gfx::Unit::kPixel);
      g.draw_string(u"i", font, gfx::SolidBrush(gfx::Color(255, 255, 255)), gfx::PointF{x + 8, 3});
      break;
    }
    case base::tree:
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(120, 70, 20)), x + 9, 11, 3, 8);
      g.fill_ellipse(gfx::SolidBrush(gfx::Color(40, 140, 40)), gfx::RectF{x + 3, 1, 14, 12});
      break;
    case base::condiz:
      polygon_at(g, x, kCondiz);
      break;
  }
}

void draw_mark(gfx::Graphics& g, mark m, double x) {
  switch (m) {
    case mark::none:
      break;
    case mark::pencil:
      g.draw_line(gfx::Pen(gfx::Color(120, 70, 20), 3), x + 11, 18, x + 19, 10);
      g.draw_line(gfx::Pen(kInk, 1), x + 10, 19, x + 12, 17);
      break;
    case mark::second:
      g.draw_rectangle(gfx::Pen(kRed, 1), x + 9, 9, 9, 9);
      break;
    case mark::cross:
      g.draw_line(gfx::Pen(kRed, 2), x + 4, 4, x + 16, 16);
      g.draw_line(gfx::Pen(kRed, 2), x + 16, 4, x + 4, 16);
      break;
    case mark::cut:
      g.draw_line(gfx::Pen(kRed, 2), x + 2, 18, x + 18, 2);
      break;
    case mark::plus:
      g.draw_line(gfx::Pen(gfx::Color(255, 255, 255), 2), x + 9, 6, x + 9, 14);
      g.draw_line(gfx::Pen(gfx::Color(255, 255, 255), 2), x + 5, 10, x + 13, 10);
      break;
    case mark::arrow: {
      const gfx::PointF head[] = {{x + 14, 19}, {x + 10, 14}, {x + 18, 14}};
      g.fill_polygon(gfx::SolidBrush(gfx::Color(0, 0, 160)), head);
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(0, 0, 160)), x + 13, 8, 2, 6);
      break;
    }
  }
}

const glyph* glyph_of(int32_t id) {
  for (const glyph& gl : kGlyphs)
    if (gl.id == id) return &gl;
  return nullptr;
}

std::vector<uint8_t> png_of(const gfx::Bitmap& b) {
  std::vector<uint8_t> png;
  gfx::encode_image(b, "image/png", &png);
  return png;
}

// The strip of the toolbar's buttons in order, on silver.
std::vector<uint8_t> toolbar_strip(int32_t toolbar) {
  std::vector<const glyph*> looks;
  for (const tvviewer_command& c : kCommands)
    if (c.toolbar == toolbar) looks.push_back(glyph_of(c.id));
  gfx::Bitmap strip(kImage * int(looks.size()), kImage, gfx::PixelFormat::kRgb32);
  gfx::Graphics g(strip);
  // No smoothing: edge pixels blended with silver would not be keyed out.
  g.set_smoothing_mode(gfx::SmoothingMode::kNone);
  g.clear(kSilver);
  for (size_t i = 0; i < looks.size(); ++i) {
    if (!looks[i]) continue;
    const double x = double(kImage) * double(i);
    draw_base(g, *looks[i], x);
    draw_mark(g, looks[i]->over, x);
  }
  return png_of(strip);
}

ui::ToolbarDef toolbar_def(int32_t toolbar, int32_t bitmap) {
  ui::ToolbarDef def;
  def.bitmap_id = bitmap;
  def.image_width = kImage;
  def.image_height = kImage;
  def.mask = {192, 192, 192};
  for (const tvviewer_command& c : kCommands) {
    if (c.toolbar != toolbar) continue;
    if (c.gap) def.buttons.push_back(0);
    def.buttons.push_back(c.id);
  }
  return def;
}

// A field with a GPS pin on it.
std::vector<uint8_t> icon_png() {
  gfx::Bitmap b(32, 32, gfx::PixelFormat::kArgb32);
  gfx::Graphics g(b);
  g.clear(gfx::Color(0, 0, 0, 0));
  const gfx::PointF field[] = {{2, 12}, {22, 4}, {30, 22}, {8, 30}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(150, 186, 92)), field);
  g.draw_polygon(gfx::Pen(gfx::Color(90, 80, 60), 2), field);
  g.fill_ellipse(gfx::SolidBrush(kRed), gfx::RectF{12, 6, 10, 10});
  const gfx::PointF tip[] = {{13, 13}, {21, 13}, {17, 22}};
  g.fill_polygon(gfx::SolidBrush(kRed), tip);
  g.fill_ellipse(gfx::SolidBrush(gfx::Color(255, 255, 255)), gfx::RectF{15, 9, 4, 4});
  return png_of(b);
}

}  // namespace

std::span<const tvviewer_command> tvviewer_commands() { return kCommands; }

void register_tvviewer_windows() {
  using ui::ControlKind;
  ui::resources::add_dialog(IDD_TVVIEWER_DIALOG,
                            ui::DialogTemplate{u"TolmviewV2 LT",
                                               {ui::ctl(ControlKind::Custom, IDC_TVVIEWER_MAP)},
                                               ui::DS_PLACED,
                                               640,
                                               480});
  ui::resources::add_dialog(
      IDD_TVVIEWER_ABOUTBOX,
      ui::DialogTemplate{
          u"Informazioni su TvViewer",
          {ui::ctl(ControlKind::Static, ui::IDC_STATIC, u"TvViewer versione 1.0").at(0, 0),
           ui::ctl(ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(0, 1)}});
  ui::resources::add_menu(IDR_TVVIEWER_MENU, main_menu());
  ui::resources::add_icon(IDR_TVVIEWER_ICON, icon_png());
  ui::resources::add_string(IDS_TVVIEWER_ABOUTBOX, u"&Informazioni su TvViewer...");
  for (const tvviewer_command& c : kCommands) ui::resources::add_string(c.id, c.caption);
}

void register_tvviewer_toolbars() {
  ui::resources::add_bitmap(IDB_TOOLBAR_LEFT, toolbar_strip(IDR_TOOLBAR_LEFT));
  ui::resources::add_bitmap(IDB_TOOLBAR_RIGHT, toolbar_strip(IDR_TOOLBAR_RIGHT));
  ui::resources::add_toolbar(IDR_TOOLBAR_LEFT, toolbar_def(IDR_TOOLBAR_LEFT, IDB_TOOLBAR_LEFT));
  ui::resources::add_toolbar(IDR_TOOLBAR_RIGHT, toolbar_def(IDR_TOOLBAR_RIGHT, IDB_TOOLBAR_RIGHT));
}

void register_tvviewer_resources() {
  register_tvviewer_windows();
  register_tvviewer_toolbars();
  // The GPS dialog's LED.
  register_led_bitmap();
}

}  // namespace velmo
