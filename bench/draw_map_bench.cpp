// The map painter against QPainter called directly: a 1920 x 1080 frame of
// 5,600 polygons of 20 vertices on the national grid, in two layers of
// 2,800 (a checkerboard of 20 m cells): one with a semi-transparent fill
// and no labels, one opaque with a label per polygon (also in the parcel
// label style, plain and outlined). The floor fills the
// same polygons opaque with QPainter on the same kind of image (32-bit
// premultiplied, as a window's backing store), anti-aliased as the map is,
// converting the same map coordinates each frame. Ours draws through
// draw_map onto a graphics object over a QPainter on that image, as the
// host window's paint does, with outlines, labels and the scale bar.
// The project's headers first: Qt's keyword macros would rename their
// members.
#include "mapctl/map_control.h"
#include "platform/gfx/qt_bridge.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using velmo::geo_point;
using velmo::polygon;
using velmo::vertex_list;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kCols = 100, kRows = 56;
constexpr double kCell = 20, kEast = 1600000, kNorth = 4800000;

void ensure_gui() {
  static std::unique_ptr<QGuiApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "velmo_bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

// The polygons of one layer: parity 0 or 1 of the checkerboard.
const std::vector<polygon>& cells(int parity) {
  static const std::array<std::vector<polygon>, 2> layers = [] {
    std::vector<polygon> out[2];
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> jitter(0.8, 1.0);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const double cx = kEast + (c + 0.5) * kCell, cy = kNorth + (r + 0.5) * kCell;
        vertex_list ring;
        for (int i = 0; i < 20; ++i) {
          const double a = i * 2 * 3.14159265358979 / 20, rad = 0.48 * kCell * jitter(rng);
          ring.points.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
        }
        polygon p;
        p.add_contour(std::move(ring), 0);
        out[(r + c) % 2].push_back(std::move(p));
      }
    return std::array<std::vector<polygon>, 2>{std::move(out[0]), std::move(out[1])};
  }();
  return layers[size_t(parity)];
}

void show_frame(velmo::map_control& ctl) {
  ctl.set_window_rect(0, 0, kWidth - 1, kHeight - 1);
  const double w = kCols * kCell, h = w * (kHeight - 1) / (kWidth - 1);
  ctl.set_extent(kEast, kNorth + h, kEast + w, kNorth);
}

void add_layer(velmo::map_control& ctl, const char* name, int parity, const char* style) {
  ctl.create_recordset("cell_def", "N long");
  velmo::map_layer* layer = ctl.add_layer(name, velmo::geometry_kind::polygon, "cell_def");
  int32_t id = 0;
  for (const polygon& p : cells(parity)) {
    layer->recordset()->add_geometry(p, ++id);
    layer->recordset()->current_record()->set_long_at(0, id);
  }
  ctl.define_style(name, style);
  ctl.set_layer_style(name, name);
}

constexpr const char* kSemi = "fill_color:128,40,120,220;line_color:255,20,20,80;line_width:1";
constexpr const char* kOpaque =
    "fill_color:255,230,200,120;line_color:255,80,60,20;line_width:1;label_on_off:on;"
    "label_field:N;label_size:9";
constexpr const char* kOpaqueNoLabels =
    "fill_color:255,230,200,120;line_color:255,80,60,20;line_width:1";

// The main program's parcel labels: 16 pixels bold, plain or outlined one
// pixel wide.
constexpr const char* kParcelLabels =
    "fill_color:255,230,200,120;line_color:255,80,60,20;line_width:1;label_on_off:on;"
    "label_field:N;label_size:16;label_flags:1";
constexpr const char* kParcelLabelsOutlined =
    "fill_color:255,230,200,120;line_color:255,80,60,20;line_width:1;label_on_off:on;"
    "label_field:N;label_size:16;label_flags:1;label_outline:1";

void paint(velmo::map_control& ctl, QImage& image) {
  QPainter painter(&image);
  {
    platform::gfx::Graphics g = platform::gfx::graphics_over(painter);
    ctl.draw_map(g);
  }
  painter.end();
  benchmark::DoNotOptimize(image.constBits());
}

void run_styled(benchmark::State& state, const char* semi_style, const char* opaque_style) {
  ensure_gui();
  velmo::map_control ctl;
  show_frame(ctl);
  if (semi_style) add_layer(ctl, "a_semi", 0, semi_style);
  if (opaque_style) add_layer(ctl, "b_opaque", 1, opaque_style);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  // A repaint is what is measured: the first paints of a sheet fill the
  // caches of its labels (shaped texts; outlined labels become images when
  // they are drawn a second time).
  paint(ctl, image);
  paint(ctl, image);
  for (auto _ : state) paint(ctl, image);
}

// The first two paints of a sheet just loaded, whose labels no cache holds
// yet (the font's glyphs are known from earlier runs).
void run_fresh(benchmark::State& state, const char* style) {
  ensure_gui();
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  int sheet = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ctl = std::make_unique<velmo::map_control>();
    show_frame(*ctl);
    add_layer(*ctl, "b_opaque", 1, style);
    // Other parcel numbers each time, so the texts are new to every cache.
    const int32_t shift = 10000 * (++sheet % 9000);
    velmo::recordset& rs = *ctl->find_layer("b_opaque")->recordset();
    for (rs.first(); !rs.eof(); rs.next())
      rs.current_record()->set_long_at(0, rs.current_record()->get_long_at(0) + shift);
    state.ResumeTiming();
    paint(*ctl, image);
    paint(*ctl, image);
  }
}

void run_map(benchmark::State& state, bool semi, bool opaque, bool labels = true) {
  run_styled(state, semi ? kSemi : nullptr,
             opaque ? (labels ? kOpaque : kOpaqueNoLabels) : nullptr);
}

void BM_DrawMap_SemiTransparent(benchmark::State& state) { run_map(state, true, false); }
void BM_DrawMap_OpaqueLabelled(benchmark::State& state) { run_map(state, false, true); }
// The opaque layer's shapes alone, to tell the labels' share.
void BM_DrawMap_OpaqueShapesOnly(benchmark::State& state) { run_map(state, false, true, false); }
void BM_DrawMap_BothLayers(benchmark::State& state) { run_map(state, true, true); }
// A sheet of 2,800 parcels in the parcel label style, plain and outlined:
// outlined labels should cost at most half again as much.
void BM_DrawMap_ParcelLabelsPlain(benchmark::State& state) {
  run_styled(state, nullptr, kParcelLabels);
}
void BM_DrawMap_ParcelLabelsOutlined(benchmark::State& state) {
  run_styled(state, nullptr, kParcelLabelsOutlined);
}
void BM_DrawMap_ParcelLabelsPlainFreshSheet(benchmark::State& state) {
  run_fresh(state, kParcelLabels);
}
void BM_DrawMap_ParcelLabelsOutlinedFreshSheet(benchmark::State& state) {
  run_fresh(state, kParcelLabelsOutlined);
}

void run_floor(benchmark::State& state, int layers) {
  ensure_gui();
  velmo::map_control ctl;  // only for its transform
  show_frame(ctl);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QPolygonF poly;
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(200, 255, 200));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (int parity = 0; parity < layers; ++parity) {
      painter.setBrush(parity ? QColor(230, 200, 120) : QColor(40, 120, 220));
      for (const polygon& p : cells(parity)) {
        poly.clear();
        for (const geo_point& v : p.contour[0].points) {
          const auto px = ctl.map_to_window(v.x, v.y);
          poly << QPointF(px.x, px.y);
        }
        painter.drawPolygon(poly, Qt::OddEvenFill);
      }
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

// The fair peer of BM_DrawMap_OpaqueShapesOnly: the opaque layer's
// polygons filled and outlined with its brush and pen (one pixel, mitred
// joins, flat caps) by QPainter from one reused polygon, on the same
// kind of image, the map coordinates converted each frame.
void BM_QPainterPeer_OpaqueShapesFilledAndOutlined(benchmark::State& state) {
  ensure_gui();
  velmo::map_control ctl;  // only for its transform
  show_frame(ctl);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QPolygonF poly;
  QPen pen(QColor(80, 60, 20), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(200, 255, 200));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const polygon& p : cells(1)) {
      poly.clear();
      for (const geo_point& v : p.contour[0].points) {
        const auto px = ctl.map_to_window(v.x, v.y);
        poly << QPointF(px.x, px.y);
      }
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(230, 200, 120));
      painter.drawPolygon(poly, Qt::OddEvenFill);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawPolygon(poly);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_QPainterFloor_OneLayer(benchmark::State& state) { run_floor(state, 1); }
void BM_QPainterFloor_BothLayers(benchmark::State& state) { run_floor(state, 2); }

}  // namespace

BENCHMARK(BM_DrawMap_SemiTransparent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap_OpaqueLabelled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap_OpaqueShapesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap_BothLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap_ParcelLabelsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap_ParcelLabelsOutlined)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap_ParcelLabelsPlainFreshSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap_ParcelLabelsOutlinedFreshSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterPeer_OpaqueShapesFilledAndOutlined)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterFloor_OneLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterFloor_BothLayers)->Unit(benchmark::kMillisecond);
