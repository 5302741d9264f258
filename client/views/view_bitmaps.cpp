// The pictures of the main frame's and the side panel's toolbars and lists,
// drawn here at start: toolbar strips of 20 x 20 images on silver (their
// key colour), each with a hot strip that puts the same pictures on a pale
// backdrop, and list strips of 16 x 16 images on magenta.
#include <functional>
#include <initializer_list>
#include <vector>

#include "client/tolmview_resources.h"
#include "client/views/view_resources.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace {

namespace gfx = platform::gfx;
using gfx::Color;
using gfx::Graphics;
using gfx::Pen;
using gfx::PointF;
using gfx::RectF;
using gfx::SolidBrush;

const Color kSilver(192, 192, 192);
const Color kMagenta(255, 0, 255);
const Color kHotBack(255, 236, 170);
const Color kInk(40, 40, 40);
const Color kBlue(30, 90, 200);
const Color kGreen(30, 150, 50);
const Color kRed(200, 40, 40);
const Color kYellow(245, 205, 40);
const Color kBrown(150, 95, 45);
const Color kGrey(120, 120, 120);
const Color kWhite(255, 255, 255);
const Color kOrange(235, 130, 30);

// One picture, drawn in the cell whose top-left corner is (x, y).
using picture = std::function<void(Graphics&, double x, double y)>;

void fill(Graphics& g, Color c, std::initializer_list<PointF> pts, double x, double y) {
  std::vector<PointF> moved;
  for (PointF p : pts) moved.push_back({x + p.x, y + p.y});
  g.fill_polygon(SolidBrush(c), moved);
}
void outline(Graphics& g, const Pen& pen, std::initializer_list<PointF> pts, double x, double y) {
  std::vector<PointF> moved;
  for (PointF p : pts) moved.push_back({x + p.x, y + p.y});
  g.draw_polygon(pen, moved);
}

// ---- toolbar pictures (20 x 20)

void magnifier(Graphics& g, double x, double y) {
  g.draw_ellipse(Pen(kInk, 2), RectF{x + 3, y + 3, 9, 9});
  g.draw_line(Pen(kInk, 3), x + 11, y + 11, x + 17, y + 17);
}
void key(Graphics& g, double x, double y) {
  g.draw_ellipse(Pen(kYellow, 3), RectF{x + 2, y + 6, 7, 7});
  g.draw_line(Pen(kYellow, 2), x + 9, y + 10, x + 18, y + 10);
  g.draw_line(Pen(kYellow, 2), x + 15, y + 10, x + 15, y + 14);
  g.draw_line(Pen(kYellow, 2), x + 18, y + 10, x + 18, y + 14);
}
void list_sheet(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kWhite), x + 4, y + 2, 12, 16);
  g.draw_rectangle(Pen(kInk), x + 4, y + 2, 12, 16);
  for (int k = 0; k < 4; ++k) g.draw_line(Pen(kBlue), x + 6, y + 6 + 3 * k, x + 14, y + 6 + 3 * k);
}
void pencil(Graphics& g, double x, double y) {
  fill(g, kOrange, {{5, 13}, {13, 5}, {16, 8}, {8, 16}}, x, y);
  fill(g, kInk, {{3, 18}, {5, 13}, {8, 16}}, x, y);
  fill(g, kRed, {{13, 5}, {15, 3}, {18, 6}, {16, 8}}, x, y);
}
void disk(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kBlue), x + 3, y + 3, 14, 14);
  g.fill_rectangle(SolidBrush(kWhite), x + 6, y + 3, 8, 5);
  g.fill_rectangle(SolidBrush(kInk), x + 6, y + 11, 8, 6);
}
void cross(Graphics& g, double x, double y) {
  g.draw_line(Pen(kRed, 3), x + 4, y + 4, x + 16, y + 16);
  g.draw_line(Pen(kRed, 3), x + 16, y + 4, x + 4, y + 16);
}
void plus(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kGreen), x + 8, y + 3, 4, 14);
  g.fill_rectangle(SolidBrush(kGreen), x + 3, y + 8, 14, 4);
}
void minus(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kRed), x + 3, y + 8, 14, 4);
}
void down_arrow(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kBlue), x + 8, y + 2, 4, 7);
  fill(g, kBlue, {{4, 9}, {16, 9}, {10, 15}}, x, y);
  g.fill_rectangle(SolidBrush(kInk), x + 3, y + 16, 14, 2);
}
void load_zoom(Graphics& g, double x, double y) {
  down_arrow(g, x - 3, y);
  g.draw_ellipse(Pen(kInk, 2), RectF{x + 11, y + 3, 6, 6});
  g.draw_line(Pen(kInk, 2), x + 16, y + 8, x + 19, y + 11);
}
void empty_box(Graphics& g, double x, double y) {
  g.draw_rectangle(Pen(kBrown, 2), x + 3, y + 6, 14, 11);
  g.draw_line(Pen(kRed, 2), x + 3, y + 3, x + 17, y + 17);
}
void bulb(Graphics& g, double x, double y, Color c) {
  g.fill_ellipse(SolidBrush(c), RectF{x + 4, y + 2, 12, 12});
  g.draw_ellipse(Pen(kInk), RectF{x + 4, y + 2, 12, 12});
  g.fill_rectangle(SolidBrush(kGrey), x + 7, y + 14, 6, 4);
}
void magnet(Graphics& g, double x, double y) {
  g.draw_arc(Pen(kRed, 4), RectF{x + 4, y + 6, 12, 12}, 0, 180);
  g.fill_rectangle(SolidBrush(kRed), x + 3, y + 3, 3, 9);
  g.fill_rectangle(SolidBrush(kRed), x + 14, y + 3, 3, 9);
  g.fill_rectangle(SolidBrush(kGrey), x + 3, y + 1, 3, 3);
  g.fill_rectangle(SolidBrush(kGrey), x + 14, y + 1, 3, 3);
}
void extent(Graphics& g, double x, double y) {
  struct corner {
    double x, y, dx, dy;
  };
  const Pen p(kBlue, 2);
  for (corner c : {corner{3, 3, 1, 1}, {17, 3, -1, 1}, {3, 17, 1, -1}, {17, 17, -1, -1}}) {
    g.draw_line(p, x + c.x, y + c.y, x + c.x + 5 * c.dx, y + c.y);
    g.draw_line(p, x + c.x, y + c.y, x + c.x, y + c.y + 5 * c.dy);
  }
  g.fill_rectangle(SolidBrush(kGreen), x + 7, y + 7, 6, 6);
}
void dashed_box(Graphics& g, double x, double y) {
  Pen p(kInk);
  p.set_dash_style(gfx::DashStyle::kDash);
  g.draw_rectangle(p, x + 2, y + 2, 14, 12);
}
void window_select(Graphics& g, double x, double y) {
  dashed_box(g, x, y);
  fill(g, kInk, {{10, 8}, {10, 19}, {13, 16}, {16, 19}, {17, 18}, {14, 15}, {18, 15}}, x, y);
}
void info(Graphics& g, double x, double y) {
  g.fill_ellipse(SolidBrush(kBlue), RectF{x + 2, y + 2, 16, 16});
  g.fill_rectangle(SolidBrush(kWhite), x + 9, y + 5, 2, 2);
  g.fill_rectangle(SolidBrush(kWhite), x + 9, y + 8, 2, 7);
}
void clear_selection(Graphics& g, double x, double y) {
  dashed_box(g, x, y);
  g.draw_line(Pen(kRed, 2), x + 9, y + 9, x + 18, y + 18);
  g.draw_line(Pen(kRed, 2), x + 18, y + 9, x + 9, y + 18);
}
void island(Graphics& g, double x, double y) {
  fill(g, kGreen, {{3, 9}, {8, 4}, {15, 5}, {17, 11}, {12, 16}, {5, 15}}, x, y);
}
void zoom_island(Graphics& g, double x, double y) {
  island(g, x, y);
  magnifier(g, x, y);
}
void find_in_list(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kWhite), x + 2, y + 3, 11, 14);
  g.draw_rectangle(Pen(kInk), x + 2, y + 3, 11, 14);
  g.fill_rectangle(SolidBrush(kYellow), x + 3, y + 9, 9, 3);
  fill(g, kBlue, {{19, 10}, {14, 6}, {14, 14}}, x, y);
}
void reload(Graphics& g, double x, double y) {
  g.draw_arc(Pen(kGreen, 3), RectF{x + 4, y + 4, 12, 12}, 60, 280);
  fill(g, kGreen, {{13, 1}, {18, 6}, {12, 8}}, x, y);
}
void suspension(Graphics& g, double x, double y) {
  fill(g, kRed, {{7, 2}, {13, 2}, {18, 7}, {18, 13}, {13, 18}, {7, 18}, {2, 13}, {2, 7}}, x, y);
  g.fill_rectangle(SolidBrush(kWhite), x + 5, y + 9, 10, 3);
}
void tree(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kBrown), x + 9, y + 13, 3, 6);
  g.fill_ellipse(SolidBrush(kGreen), RectF{x + 4, y + 2, 12, 12});
}
void parcel_zoom(Graphics& g, double x, double y) {
  outline(g, Pen(kOrange, 2), {{2, 14}, {6, 3}, {18, 5}, {16, 18}}, x, y);
  magnifier(g, x, y);
}
void find_picked(Graphics& g, double x, double y) {
  outline(g, Pen(kOrange, 2), {{2, 12}, {4, 3}, {11, 4}, {10, 13}}, x, y);
  fill(g, kBlue, {{19, 13}, {13, 9}, {13, 17}}, x, y);
}

// Toolbar strips and the order of their pictures, one per button.
const std::vector<picture>& main_pictures() {
  static const std::vector<picture> p = {key, list_sheet, pencil, disk, cross, magnifier};
  return p;
}
const std::vector<picture>& block_pictures() {
  static const std::vector<picture> p = {plus, minus, load_zoom, down_arrow, empty_box};
  return p;
}
const std::vector<picture>& layer_pictures() {
  static const std::vector<picture> p = {
      [](Graphics& g, double x, double y) { bulb(g, x, y, kYellow); },
      [](Graphics& g, double x, double y) { bulb(g, x, y, kGrey); },
      magnet,
      extent,
      window_select,
      info,
      clear_selection};
  return p;
}
const std::vector<picture>& island_pictures() {
  static const std::vector<picture> p = {zoom_island, find_in_list, reload, suspension, tree, info};
  return p;
}
const std::vector<picture>& parcel_pictures() {
  static const std::vector<picture> p = {parcel_zoom, find_picked, reload, suspension, tree, info};
  return p;
}

// ---- list pictures (16 x 16)

void town(Graphics& g, double x, double y) {
  fill(g, kRed, {{1, 8}, {8, 2}, {15, 8}}, x, y);
  g.fill_rectangle(SolidBrush(kWhite), x + 3, y + 8, 10, 7);
  g.fill_rectangle(SolidBrush(kBrown), x + 7, y + 10, 3, 5);
}
void sheet(Graphics& g, double x, double y) {
  fill(g, kWhite, {{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}, x, y);
  outline(g, Pen(kInk), {{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}, x, y);
  g.draw_line(Pen(kBlue), x + 5, y + 8, x + 11, y + 8);
}
void parcels(Graphics& g, double x, double y) {
  outline(g, Pen(kBrown, 2), {{1, 12}, {4, 2}, {14, 3}, {13, 14}}, x, y);
  g.draw_line(Pen(kBrown), x + 4, y + 2, x + 9, y + 14);
}
void person(Graphics& g, double x, double y) {
  g.fill_ellipse(SolidBrush(kOrange), RectF{x + 5, y + 1, 6, 6});
  fill(g, kBlue, {{2, 15}, {4, 8}, {12, 8}, {14, 15}}, x, y);
}
void soil(Graphics& g, double x, double y) {
  fill(g, kGreen, {{1, 5}, {9, 1}, {15, 6}, {13, 15}, {3, 14}}, x, y);
}
void continuous_soil(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kGreen), x + 1, y + 1, 14, 14);
  for (int k = 0; k < 3; ++k) g.fill_rectangle(SolidBrush(kYellow), x + 1, y + 3 + 5 * k, 14, 2);
}
void islands(Graphics& g, double x, double y) {
  fill(g, kYellow, {{1, 7}, {6, 2}, {13, 3}, {15, 9}, {10, 14}, {3, 13}}, x, y);
  outline(g, Pen(kOrange), {{1, 7}, {6, 2}, {13, 3}, {15, 9}, {10, 14}, {3, 13}}, x, y);
}
void overlay(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(Color(120, 160, 230)), x + 1, y + 1, 9, 9);
  g.fill_rectangle(SolidBrush(kBlue), x + 6, y + 6, 9, 9);
}
void suspensions(Graphics& g, double x, double y) {
  g.draw_rectangle(Pen(kRed), x + 1, y + 1, 13, 13);
  for (int k = 0; k < 4; ++k) g.draw_line(Pen(kRed), x + 1 + 4 * k, y + 14, x + 5 + 4 * k, y + 1);
}
void plants(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kBrown), x + 7, y + 10, 2, 5);
  g.fill_ellipse(SolidBrush(kGreen), RectF{x + 2, y + 1, 11, 10});
}
void gps_polygon(Graphics& g, double x, double y) {
  outline(g, Pen(kBlue), {{2, 12}, {5, 2}, {14, 4}, {12, 14}}, x, y);
  for (PointF p : {PointF{2, 12}, PointF{5, 2}, PointF{14, 4}, PointF{12, 14}})
    g.fill_rectangle(SolidBrush(kRed), x + p.x - 1, y + p.y - 1, 3, 3);
}
void camera(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kGrey), x + 1, y + 4, 14, 10);
  g.fill_rectangle(SolidBrush(kGrey), x + 5, y + 2, 5, 3);
  g.fill_ellipse(SolidBrush(kInk), RectF{x + 5, y + 6, 6, 6});
}
void photo(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(Color(140, 190, 240)), x + 1, y + 2, 14, 12);
  fill(g, kGreen, {{1, 14}, {6, 7}, {10, 11}, {12, 9}, {15, 14}}, x, y);
  g.draw_rectangle(Pen(kInk), x + 1, y + 2, 14, 12);
}
void cxf_map(Graphics& g, double x, double y) {
  g.fill_rectangle(SolidBrush(kWhite), x + 1, y + 1, 14, 14);
  for (int k = 0; k < 3; ++k) {
    g.draw_line(Pen(kBrown), x + 1 + 5 * k, y + 1, x + 1 + 5 * k, y + 15);
    g.draw_line(Pen(kBrown), x + 1, y + 1 + 5 * k, x + 15, y + 1 + 5 * k);
  }
}
void lit(Graphics& g, double x, double y) {
  g.fill_ellipse(SolidBrush(kGreen), RectF{x + 3, y + 3, 10, 10});
}
void unlit(Graphics& g, double x, double y) {
  g.draw_ellipse(Pen(kGrey, 2), RectF{x + 3, y + 3, 10, 10});
  g.draw_line(Pen(kRed, 2), x + 2, y + 14, x + 14, y + 2);
}

// The block list's images by their index (entity kinds, tool_panel.cpp).
const std::vector<picture>& block_kind_pictures() {
  static const std::vector<picture> p = {
      town,    sheet,       parcels, person,      soil,   continuous_soil, islands,
      overlay, suspensions, plants,  gps_polygon, camera, photo,           cxf_map};
  return p;
}

// Registers a strip of `pictures.size()` cells of `size` pixels on `back`;
// with `hot`, each picture is drawn on the hot backdrop.
void add_strip(int32_t id, const std::vector<picture>& pictures, int size, Color back, bool hot) {
  gfx::Bitmap b(size * static_cast<int>(pictures.size()), size, gfx::PixelFormat::kRgb32);
  Graphics g(b);
  g.clear(back);
  for (size_t k = 0; k < pictures.size(); ++k) {
    const double x = double(size) * double(k);
    if (hot) g.fill_rectangle(SolidBrush(kHotBack), x + 1, 1, size - 2, size - 2);
    pictures[k](g, x, 0);
  }
  std::vector<uint8_t> png;
  if (gfx::encode_image(b, "image/png", &png) == gfx::Status::kOk)
    platform::ui::resources::add_bitmap(id, std::move(png));
}

}  // namespace

void register_view_bitmaps() {
  struct toolbar_strip {
    int32_t normal, hot;
    const std::vector<picture>& pictures;
  };
  const toolbar_strip strips[] = {
      {IDB_MAIN_TOOLBAR, IDB_MAIN_TOOLBAR_HOT, main_pictures()},
      {IDB_BLOCK_TOOLBAR, IDB_BLOCK_TOOLBAR_HOT, block_pictures()},
      {IDB_LAYER_TOOLBAR, IDB_LAYER_TOOLBAR_HOT, layer_pictures()},
      {IDB_ISLAND_TOOLBAR, IDB_ISLAND_TOOLBAR_HOT, island_pictures()},
      {IDB_PARCEL_TOOLBAR, IDB_PARCEL_TOOLBAR_HOT, parcel_pictures()},
  };
  for (const toolbar_strip& s : strips) {
    add_strip(s.normal, s.pictures, 20, kSilver, false);
    add_strip(s.hot, s.pictures, 20, kSilver, true);
  }
  add_strip(IDB_BLOCK_IMAGES, block_kind_pictures(), 16, kMagenta, false);
  add_strip(IDB_LAYER_IMAGES, {lit, unlit}, 16, kMagenta, false);
}

}  // namespace velmo
