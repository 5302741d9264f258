// The map view's resources: toolbar 151 with its images (bitmaps 154 and,
// lighter, 153, drawn here), the buttons' prompts and tooltips, the search
// menu 203, the zoom menu 216, the map cursor 104 and the drawing cursors
// 176, 177 and 178, and the edit palette's dialog 215.
#include <string>
#include <vector>

#include "client/controls/toolbar_glyphs.h"
#include "client/editing/edit_tools.h"
#include "client/editing/edit_utility.h"
#include "client/views/gis_view.h"
#include "client/views/map_host.h"
#include "client/views/view_commands.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr int kImage = 20;
const gfx::Color kSilver(192, 192, 192);
const gfx::Color kInk(20, 20, 20);

enum class glyph {
  zoom_in,
  zoom_out,
  zoom_window,
  back,
  presets,
  map_sheet,
  shift,
  measure,
  year,
  ortho
};

struct button {
  int32_t id;
  glyph look;
  int slot;  // 1-4 for the slot buttons
  const char16_t* caption;
};

// In toolbar order; the separators are not buttons.
const button kButtons[] = {
    {ID_ZOOM_IN, glyph::zoom_in, 0, u"Zoom avvicinamento"},
    {ID_ZOOM_OUT, glyph::zoom_out, 0, u"Zoom allontanamento"},
    {ID_ZOOM_FINESTRA, glyph::zoom_window, 0, u"Zoom finestra"},
    {ID_ZOOM_PRECEDENTE, glyph::back, 0, u"Zoom precedente"},
    {ID_ZOOM_PREDEFINITI, glyph::presets, 0, u"Zoom predefiniti"},
    {ID_CARICA_MAPPA, glyph::map_sheet, 0, u"Carica Mappa catastale"},
    {ID_DELTA_ORTOFOTO, glyph::shift, 0, u"Imposta delta xy ortofoto"},
    {ID_MISURA, glyph::measure, 0, u"Misura"},
    {ID_IMPOSTA_ANNUALITA_1, glyph::year, 1, u"Imposta annualit\u00e0 (1)"},
    {ID_VISUALIZZA_ORTOFOTO_1, glyph::ortho, 1, u"Visualizza ortofoto (1)"},
    {ID_IMPOSTA_ANNUALITA_2, glyph::year, 2, u"Imposta annualit\u00e0 (2)"},
    {ID_VISUALIZZA_ORTOFOTO_2, glyph::ortho, 2, u"Visualizza ortofoto (2)"},
    {ID_IMPOSTA_ANNUALITA_3, glyph::year, 3, u"Imposta annualit\u00e0 (3)"},
    {ID_VISUALIZZA_ORTOFOTO_3, glyph::ortho, 3, u"Visualizza ortofoto (3)"},
    {ID_IMPOSTA_ANNUALITA_4, glyph::year, 4, u"Imposta annualit\u00e0 (4)"},
    {ID_VISUALIZZA_ORTOFOTO_4, glyph::ortho, 4, u"Visualizza ortofoto (4)"},
};

void magnifier(gfx::Graphics& g, double x, double y) {
  g.draw_ellipse(gfx::Pen(kInk, 2), gfx::RectF{x + 3, y + 3, 10, 10});
  g.draw_line(gfx::Pen(gfx::Color(120, 70, 20), 3), x + 12, y + 12, x + 17, y + 17);
}

void draw_glyph(gfx::Graphics& g, const button& b, double x) {
  switch (b.look) {
    case glyph::zoom_in:
    case glyph::zoom_out:
      magnifier(g, x, 0);
      g.draw_line(gfx::Pen(kInk, 1), x + 5, 8, x + 11, 8);
      if (b.look == glyph::zoom_in) g.draw_line(gfx::Pen(kInk, 1), x + 8, 5, x + 8, 11);
      break;
    case glyph::zoom_window: {
      gfx::Pen dashed(gfx::Color(0, 0, 160), 1);
      dashed.set_dash_style(gfx::DashStyle::kDot);
      g.draw_rectangle(dashed, x + 1, 1, 17, 17);
      magnifier(g, x + 1, 1);
      break;
    }
    case glyph::back: {
      const gfx::PointF head[] = {{x + 2, 10}, {x + 9, 3}, {x + 9, 17}};
      g.fill_polygon(gfx::SolidBrush(gfx::Color(0, 110, 0)), head);
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(0, 110, 0)), x + 9, 7, 9, 6);
      break;
    }
    case glyph::presets:
      magnifier(g, x, 0);
      for (int k = 0; k < 3; ++k)
        g.draw_line(gfx::Pen(gfx::Color(0, 0, 160), 1), x + 13, 2 + 2.0 * k, x + 19, 2 + 2.0 * k);
      break;
    case glyph::map_sheet:
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(250, 245, 220)), x + 2, 2, 16, 16);
      g.draw_rectangle(gfx::Pen(kInk, 1), x + 2, 2, 15, 15);
      for (int k = 1; k < 3; ++k) {
        g.draw_line(gfx::Pen(gfx::Color(200, 0, 0), 1), x + 2 + 5.0 * k, 2, x + 2 + 5.0 * k, 17);
        g.draw_line(gfx::Pen(gfx::Color(200, 0, 0), 1), x + 2, 2 + 5.0 * k, x + 17, 2 + 5.0 * k);
      }
      break;
    case glyph::shift:
      g.draw_line(gfx::Pen(kInk, 2), x + 2, 10, x + 18, 10);
      g.draw_line(gfx::Pen(kInk, 2), x + 10, 2, x + 10, 18);
      {
        const gfx::PointF east[] = {{x + 19, 10}, {x + 15, 6}, {x + 15, 14}};
        const gfx::PointF north[] = {{x + 10, 1}, {x + 6, 5}, {x + 14, 5}};
        g.fill_polygon(gfx::SolidBrush(kInk), east);
        g.fill_polygon(gfx::SolidBrush(kInk), north);
      }
      break;
    case glyph::measure:
      draw_measure_glyph(g, x);
      break;
    case glyph::year:
      draw_year_glyph(g, x, b.slot);
      break;
    case glyph::ortho:
      draw_ortho_glyph(g, x, b.slot);
      break;
  }
}

// The strip of every button's image; the hot one on a lighter ground.
std::vector<uint8_t> toolbar_strip(bool hot) {
  gfx::Bitmap strip(kImage * int(std::size(kButtons)), kImage, gfx::PixelFormat::kRgb32);
  gfx::Graphics g(strip);
  // No smoothing: edge pixels blended with silver would not be keyed out.
  g.set_smoothing_mode(gfx::SmoothingMode::kNone);
  g.clear(kSilver);
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const double x = double(kImage) * double(i);
    if (hot) g.fill_rectangle(gfx::SolidBrush(gfx::Color(255, 240, 190)), x, 0, kImage, kImage);
    draw_glyph(g, kButtons[i], x);
  }
  std::vector<uint8_t> png;
  gfx::encode_image(strip, "image/png", &png);
  return png;
}

}  // namespace

void register_gis_view_resources() {
  ui::resources::add_bitmap(IDB_GIS_TOOLBAR, toolbar_strip(false));
  ui::resources::add_bitmap(IDB_GIS_TOOLBAR_HOT, toolbar_strip(true));
  ui::ToolbarDef bar;
  bar.bitmap_id = IDB_GIS_TOOLBAR;
  bar.hot_bitmap_id = IDB_GIS_TOOLBAR_HOT;
  bar.image_width = kImage;
  bar.image_height = kImage;
  bar.mask = {192, 192, 192};
  bar.buttons = {ID_ZOOM_IN,
                 ID_ZOOM_OUT,
                 ID_ZOOM_FINESTRA,
                 ID_ZOOM_PRECEDENTE,
                 ID_ZOOM_PREDEFINITI,
                 0,
                 ID_CARICA_MAPPA,
                 ID_DELTA_ORTOFOTO,
                 ID_MISURA,
                 0,
                 ID_IMPOSTA_ANNUALITA_1,
                 ID_VISUALIZZA_ORTOFOTO_1,
                 0,
                 ID_IMPOSTA_ANNUALITA_2,
                 ID_VISUALIZZA_ORTOFOTO_2,
                 0,
                 ID_IMPOSTA_ANNUALITA_3,
                 ID_VISUALIZZA_ORTOFOTO_3,
                 0,
                 ID_IMPOSTA_ANNUALITA_4,
                 ID_VISUALIZZA_ORTOFOTO_4};
  ui::resources::add_toolbar(IDR_GIS_TOOLBAR, std::move(bar));
  // Each string is the status prompt, a line break and the tooltip.
  for (const button& b : kButtons)
    ui::resources::add_string(b.id, std::u16string(b.caption) + u"\n" + b.caption);

  ui::MenuDef search;
  search.items = {
      ui::menu_popup(u"Cerca", {ui::menu_item(u"Particella by id", ID_CERCA_PARTICELLA_ID),
                                ui::menu_item(u"Particella lista", ID_CERCA_PARTICELLA_LISTA)})};
  ui::resources::add_menu(IDR_MENU_CERCA, std::move(search));
  ui::MenuDef zoom;
  zoom.items = {ui::menu_popup(
      u"Zoom",
      {ui::menu_item(u"Limite foglio", ID_ZOOM_LIMITE_FOGLIO),
       ui::menu_item(u"Isole", ID_ZOOM_ISOLE), ui::menu_item(u"Scala 1:1500", ID_ZOOM_SCALA_1500),
       ui::menu_item(u"Ultimo editing", ID_ZOOM_ULTIMO_EDITING)})};
  ui::resources::add_menu(IDR_MENU_ZOOM, std::move(zoom));

  register_map_cursors();
  register_edit_utility();
  register_edit_tools_resources();
}

}  // namespace velmo
