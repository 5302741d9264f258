// The editing tool window's resources and command table: dialog 166, the
// four toolbars with their pictures (drawn here, 20 x 20 per button, a
// lighter ground for the hot ones) and the string of every command that
// has a caption (prompt, line break, tooltip).
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "client/editing/edit_tools.h"
#include "client/editing/soil_import.h"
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

constexpr int kImage = 20;
const gfx::Color kSilver(192, 192, 192);

struct command {
  int32_t id;
  const char16_t* caption;  // null: no string
};

// Every command of the window's table, in its order.
const command kCommands[] = {
    {32811, u"Modifica vertice"},
    {32978, u"Calamita vertice"},
    {32982, u"Pulizia geometrie"},
    {32990, u"Disegna nuova particella"},
    {32991, u"Unisci particelle"},
    {32992, u"Taglia particella"},
    {32993, u"Assegna numero di particella"},
    {32817, u"Disegna suolo (ritaglia pol. presenti)"},
    {32818, u"Disegna suolo (ritaglia pol. disegnato)"},
    {32819, u"Cancella poligoni selezionati"},
    {32820, u"Taglia poligoni suolo"},
    {32827, u"Unisci i poligoni selezionati"},
    {32850, u"Importa poligono"},
    {32947, u"Genera poligono suolo da piante"},
    {32983, u"Pulizia geometrie"},
    {33021, u"Unar collegate al poligono corrente"},
    {32829, u"Disegna (ritaglia pol. presenti)"},
    {32831, u"Disegna (ritaglia pol. disegnato)"},
    {32877, nullptr},
    {32879, nullptr},
    {32881, nullptr},
    {32883, nullptr},
    {32912, u"Disegna puntinatura piante"},
    {32910, u"Cancella piante"},
    {32965, u"Cancella piante da poligono"},
    {32911, u"Ricava piante delle particelle selezionate da ortofoto"},
    {32913, u"Unisce i gruppi di piante selezionati"},
    {32914, u"Divide le piante sui poligoni suolo presenti"},
    {32946, u"Genera impianto regolare"},
    {32986, u"Unione poligoni suolo selezionati"},
    {32987, u"Unione poligoni suolo a parit\u00e0 di codice coltura"},
    {32851, u"Da layer isola"},
    {32852, u"Da layer particelle"},
    {32856, u"Da layer area lavoro"},
    {32857, u"Da layer suolo refresh"},
    {32964, u"Da layer poligoni GPS (ritaglia importato)"},
    {32975, u"Da layer poligoni GPS (ritaglia suolo presente)"},
    {33020, u"Buffer Suolo"},
    {33022, u"Buffer Vigneto Art. 75"},
    {32885, u"Da layer Isola"},
    {32886, u"Da layer particelle"},
    {32887, u"Da layer area lavoro"},
    {32889, u"Da layer suolo"},
    {33026, u"Vedi unit\u00e0 associata al poligono corrente"},
    {33027, u"Vedi unit\u00e0 associate alla particella corrente"},
    {33029, u"Spezza poligoni su linea buffer suolo a 3 mt"},
    {32935, u"Poligono da linea (START)"},
    {32936, u"Poligono da linea (STOP)"},
    {32977, u"Risolvi sovrapposizioni Suolo"},
    {1044, nullptr},
    {1045, nullptr},
    {1046, nullptr},
    {1047, nullptr},
};

// Bound in this window: the polygon-from-line switches, label 1045, the
// vertex tools, the cleanings and the import buttons (their menu items are
// bound from the import table).
constexpr int32_t kBound[] = {32935, 32936, IDC_LBL_SET_LAYER, 32811, 32978, 32982, 32983,
                              32850, 32883};
// The plant and tree-unit commands (edit_tools_trees.cpp).
constexpr int32_t kBoundTrees[] = {32911, 32912, 32947, 32965, 33026, 33027, 33029};

struct bar {
  int32_t id, normal, hot;
  gfx::Color ink;
  std::vector<int32_t> buttons;
};

const std::vector<bar>& bars() {
  static const std::vector<bar> all = {
      {IDR_TB_PARTICELLE,
       169,
       170,
       gfx::Color(150, 60, 20),
       {32811, 32978, 32982, 0, 32990, 32991, 32992, 32993}},
      {IDR_TB_SUOLO,
       174,
       175,
       gfx::Color(30, 120, 30),
       {32817, 32818, 32819, 32820, 32827, 32850, 32947, 32983, 33021}},
      {IDR_TB_OVERLAY,
       188,
       189,
       gfx::Color(30, 60, 170),
       {32829, 32831, 32877, 32879, 32881, 32883}},
      {IDR_TB_PIANTE,
       205,
       208,
       gfx::Color(20, 100, 60),
       {32912, 32910, 32965, 32911, 0, 32913, 32914, 0, 32946}},
  };
  return all;
}

// One picture per button: a polygon in the bar's ink, marked by its place
// so that neighbours differ.
std::vector<uint8_t> strip(const bar& b, bool hot) {
  int n = 0;
  for (int32_t id : b.buttons) n += id != 0;
  gfx::Bitmap image(kImage * n, kImage, gfx::PixelFormat::kRgb32);
  gfx::Graphics g(image);
  g.set_smoothing_mode(gfx::SmoothingMode::kNone);
  g.clear(kSilver);
  for (int i = 0; i < n; ++i) {
    const double x = double(kImage) * i;
    if (hot) g.fill_rectangle(gfx::SolidBrush(gfx::Color(255, 240, 190)), x, 0, kImage, kImage);
    const gfx::PointF shape[] = {{x + 3, 16}, {x + 9, 3}, {x + 17, 7}, {x + 15, 17}};
    g.fill_polygon(gfx::SolidBrush(b.ink), shape);
    for (int k = 0; k <= i % 4; ++k)
      g.fill_rectangle(gfx::SolidBrush(gfx::Color(250, 250, 250)), x + 5 + 3.0 * k, 10, 2, 2);
  }
  std::vector<uint8_t> png;
  gfx::encode_image(image, "image/png", &png);
  return png;
}

ui::DialogTemplate tools_template() {
  using ui::ControlKind;
  const uint32_t hidden = ui::WS_HIDDEN;
  const uint32_t ro = ui::ES_READONLY | hidden;
  const uint32_t label = ui::SS_NOTIFY | ui::SS_CENTER;
  ui::DialogTemplate t;
  t.caption = u"Editing";
  t.style = ui::DS_NOSYSMENU | ui::DS_PLACED;
  t.min_width = 362 * 3 / 2;
  t.min_height = 79 * 13 / 8;
  t.controls = {
      ui::ctl(ControlKind::Static, ui::IDC_STATIC, u"Layer corrente:"),
      ui::ctl(ControlKind::Static, IDC_TOOLS_LINE, u"", ui::WS_BORDER),
      ui::ctl(ControlKind::Static, IDC_CURRENT_LAYER, u"Nessuno"),
      ui::ctl(ControlKind::Static, IDC_LBL_CLEAR, u"Pulisci sel.", label),
      ui::ctl(ControlKind::Static, IDC_SEL_COUNT_CAPTION, u"N. pol sel.", hidden),
      ui::ctl(ControlKind::Edit, IDC_SEL_COUNT, u"", ro),
      ui::ctl(ControlKind::Static, IDC_LBL_SET_LAYER, u"...", label | hidden),
      ui::ctl(ControlKind::Static, IDC_SEL_CODE_CAPTION, u"Codice", hidden),
      ui::ctl(ControlKind::Edit, IDC_SEL_CODE, u"", ro),
      ui::ctl(ControlKind::Static, IDC_LBL_CODICE, u"...", label | hidden),
      ui::ctl(ControlKind::Static, IDC_SEL_MEASURE_CAPTION, u"Superficie (Mq)", hidden),
      ui::ctl(ControlKind::Edit, IDC_SEL_MEASURE, u"", ro),
      ui::ctl(ControlKind::Static, IDC_SEL_SECOND_CAPTION, u"Stato colt.", hidden),
      ui::ctl(ControlKind::Edit, IDC_SEL_SECOND, u"", ro),
      ui::ctl(ControlKind::Static, IDC_LBL_DETTAGLIO, u"...", label | hidden),
  };
  return t;
}

}  // namespace

std::vector<ui::MapEntry> edit_tools_command_entries();
void register_edit_tools_menus();

std::vector<ui::MapEntry> edit_tools_entries() {
  using T = CEditTools;
  std::vector<ui::MapEntry> entries = {
      ui::on_notify(ui::TCN_SELCHANGE, IDC_EDIT_TABS, &T::OnSelchangeTabNotify),
      ui::on_command(32935, &T::OnPolyFromLineStart),
      ui::on_command(32936, &T::OnPolyFromLineStop),
      ui::on_notify(ui::STN_CLICKED, IDC_LBL_SET_LAYER, &T::OnSetCurrentLayer),
      ui::on_command(32811, &T::OnVertexEdit),
      ui::on_command(32978, &T::OnVertexSnap),
      ui::on_command(32982, &T::OnCleanParticelle),
      ui::on_command(32983, &T::OnCleanSuolo),
      ui::on_command_range(32850, 32850, &T::OnImportMenu),
      ui::on_command_range(32883, 32883, &T::OnImportMenu),
      ui::on_command(32911, &T::OnRicavaPianteDaOrtofoto),
      ui::on_command(32912, &T::OnDrawPuntinaturaPiante),
      ui::on_command(32947, &T::OnSuoloDaPiante),
      ui::on_command(32965, &T::OnDeletePianteInPolygon),
      ui::on_command(33026, &T::OnUnarOfSuolo),
      ui::on_command(33027, &T::OnUnarOfParticella),
      ui::on_command(33029, &T::OnSplitSuoloOnBuffer),
  };
  auto imported = [](int32_t id) {
    for (const import_row& r : ImportRows())
      if (r.id == id) return true;
    return false;
  };
  for (const import_row& r : ImportRows())
    entries.push_back(ui::on_command_range(r.id, r.id, &T::OnImportCommand));
  const std::vector<ui::MapEntry> commands = edit_tools_command_entries();
  auto bound_command = [&commands](int32_t id) {
    for (const ui::MapEntry& e : commands)
      if (e.first == id) return true;
    return false;
  };
  entries.insert(entries.end(), commands.begin(), commands.end());
  for (const command& c : kCommands)
    if (std::find(std::begin(kBound), std::end(kBound), c.id) == std::end(kBound) &&
        std::find(std::begin(kBoundTrees), std::end(kBoundTrees), c.id) == std::end(kBoundTrees) &&
        !imported(c.id) && !bound_command(c.id))
      entries.push_back(ui::on_update_command_ui(c.id, &T::OnUpdateUnbound));
  return entries;
}

void register_edit_tools_resources() {
  for (const bar& b : bars()) {
    ui::resources::add_bitmap(b.normal, strip(b, false));
    ui::resources::add_bitmap(b.hot, strip(b, true));
    ui::ToolbarDef def;
    def.bitmap_id = b.normal;
    def.hot_bitmap_id = b.hot;
    def.image_width = kImage;
    def.image_height = kImage;
    def.mask = {192, 192, 192};
    def.buttons = b.buttons;
    ui::resources::add_toolbar(b.id, std::move(def));
  }
  // The tooltips of the toolbar buttons; the menu commands keep theirs.
  for (const bar& b : bars())
    for (int32_t id : b.buttons)
      for (const command& c : kCommands)
        if (c.id == id && id != 0 && c.caption)
          ui::resources::add_string(id, std::u16string(c.caption) + u"\n" + c.caption);
  ui::resources::add_dialog(IDD_EDIT_TOOLS, tools_template());
  register_edit_tools_menus();
}

}  // namespace velmo
