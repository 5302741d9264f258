#include "gisserver/demo_orthophoto.h"

#include "gisserver/raster_services.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/geometry_blob.h"
#include "gisserver/demo_municipality.h"
#include "gisserver/sqlite_statement.h"
#include "platform/raster/raster.h"

namespace gisserver {

namespace {

using rgb = std::array<uint8_t, 3>;

class canvas {
 public:
  canvas(double west, double north, int w, int h)
      : west_(west), north_(north), w_(w), h_(h), px_(size_t(w) * h * 3, 0) {}

  int width() const { return w_; }
  int height() const { return h_; }
  const uint8_t* line(int r) const { return px_.data() + size_t(r) * w_ * 3; }
  double x_of(int c) const { return west_ + (c + 0.5) * kOrthophotoPixel; }
  double y_of(int r) const { return north_ - (r + 0.5) * kOrthophotoPixel; }

  void set(int c, int r, rgb v) {
    if (c < 0 || r < 0 || c >= w_ || r >= h_) return;
    std::copy(v.begin(), v.end(), px_.begin() + (size_t(r) * w_ + c) * 3);
  }

  // Fills the polygon (even-odd over its rings) pixel centre by pixel
  // centre; the colour may follow the map position.
  template <typename F>
  void fill(const velmo::polygon& p, F colour) {
    double ymin = 1e300, ymax = -1e300;
    for (const auto& ring : p.contour)
      for (const auto& q : ring.points) ymin = std::min(ymin, q.y), ymax = std::max(ymax, q.y);
    const int r0 = std::max(0, int((north_ - ymax) / kOrthophotoPixel) - 1);
    const int r1 = std::min(h_ - 1, int((north_ - ymin) / kOrthophotoPixel) + 1);
    std::vector<double> xs;
    for (int r = r0; r <= r1; ++r) {
      const double y = y_of(r);
      xs.clear();
      for (const auto& ring : p.contour) {
        const auto& pts = ring.points;
        for (size_t i = 0; i < pts.size(); ++i) {
          const auto& a = pts[i];
          const auto& b = pts[(i + 1) % pts.size()];
          if ((a.y <= y) != (b.y <= y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        const int c0 = std::max(0, int(std::ceil((xs[i] - west_) / kOrthophotoPixel - 0.5)));
        const int c1 =
            std::min(w_ - 1, int(std::floor((xs[i + 1] - west_) / kOrthophotoPixel - 0.5)));
        for (int c = c0; c <= c1; ++c) set(c, r, colour(x_of(c), y));
      }
    }
  }

  void disc(double x, double y, double radius, rgb v) {
    const int cc = int((x - west_) / kOrthophotoPixel), rc = int((north_ - y) / kOrthophotoPixel);
    const int n = int(radius / kOrthophotoPixel) + 1;
    for (int r = rc - n; r <= rc + n; ++r)
      for (int c = cc - n; c <= cc + n; ++c) {
        const double dx = x_of(c) - x, dy = y_of(r) - y;
        if (dx * dx + dy * dy <= radius * radius) set(c, r, v);
      }
  }

  // A line one pixel wide and more, sampled every half pixel.
  void line(velmo::geo_point a, velmo::geo_point b, double width, rgb v) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const int steps = int(len / (kOrthophotoPixel / 2)) + 1;
    for (int i = 0; i <= steps; ++i) {
      const double t = double(i) / steps;
      disc(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), width / 2, v);
    }
  }

 private:
  double west_, north_;
  int w_, h_;
  std::vector<uint8_t> px_;
};

bool read_polygon(statement& st, int col, velmo::geometry_kind& kind, velmo::geometry_value& v) {
  const void* p = sqlite3_column_blob(st.get(), col);
  const int n = sqlite3_column_bytes(st.get(), col);
  return p != nullptr &&
         velmo::geometry_from_blob(static_cast<const uint8_t*>(p), size_t(n), kind, v);
}

// The field's look by crop: a base colour and stripes across the field.
rgb field_colour(int64_t variety, int64_t seed, double x, double y) {
  const double phase = std::fmod(std::abs((seed % 2 ? x : y) * 0.5), 2.0);
  const bool stripe = phase < 0.7;
  const int tint = int(seed * 37 % 21) - 10;
  auto shade = [&](int r, int g, int b, int d) {
    return rgb{uint8_t(std::clamp(r + tint + d, 0, 255)), uint8_t(std::clamp(g + tint + d, 0, 255)),
               uint8_t(std::clamp(b + d, 0, 255))};
  };
  switch (variety / 100) {
    case 1:
      return shade(176, 150, 112, stripe ? -8 : 0);  // tilled soil under olives
    case 2:
      return shade(206, 188, 104, stripe ? -22 : 0);  // grain
    case 3:
      return shade(118, 140, 74, stripe ? -30 : 12);  // vine rows
    default:
      return shade(128, 162, 86, 0);  // meadow
  }
}

bool paint_sheet(gis_database& db, int sheet, const std::string& path, std::string& why) {
  const double west = kSheetWest + (sheet - 1) * kSheetWidth;
  const double north = kSheetSouth + kSheetHeight;
  canvas img(west, north, int(kSheetWidth / kOrthophotoPixel),
             int(kSheetHeight / kOrthophotoPixel));
  velmo::geometry_kind kind;
  {
    statement st(db.handle(),
                 "SELECT s.geom, s.cod_varieta, s.id FROM suolo s JOIN particelle p "
                 "USING(id_particella) WHERE p.id_foglio = ?1 ORDER BY s.id");
    st.bind(1, int64_t(sheet));
    while (st.step() == SQLITE_ROW) {
      velmo::geometry_value v;
      if (!read_polygon(st, 0, kind, v) || kind != velmo::geometry_kind::polygon) continue;
      const int64_t variety = st.integer(1), seed = st.integer(2);
      img.fill(std::get<velmo::polygon>(v),
               [&](double x, double y) { return field_colour(variety, seed, x, y); });
    }
  }
  {
    statement st(db.handle(),
                 "SELECT geom FROM particelle WHERE id_foglio = ?1 ORDER BY id_particella");
    st.bind(1, int64_t(sheet));
    while (st.step() == SQLITE_ROW) {
      velmo::geometry_value v;
      if (!read_polygon(st, 0, kind, v) || kind != velmo::geometry_kind::polygon) continue;
      for (const auto& ring : std::get<velmo::polygon>(v).contour)
        for (size_t i = 0; i + 1 < ring.points.size(); ++i)
          img.line(ring.points[i], ring.points[i + 1], 0.8, {70, 92, 52});
    }
  }
  {
    // The roads between the bands of parcels, gravel over the hedges' ends.
    statement st(db.handle(), "SELECT geom FROM strade WHERE id_foglio = ?1 ORDER BY id_strada");
    st.bind(1, int64_t(sheet));
    while (st.step() == SQLITE_ROW) {
      velmo::geometry_value v;
      if (!read_polygon(st, 0, kind, v) || kind != velmo::geometry_kind::polygon) continue;
      img.fill(std::get<velmo::polygon>(v), [](double, double) { return rgb{168, 164, 156}; });
    }
  }
  {
    statement st(db.handle(),
                 "SELECT t.geom FROM piante t JOIN particelle p USING(id_particella) "
                 "WHERE p.id_foglio = ?1 ORDER BY t.id");
    st.bind(1, int64_t(sheet));
    while (st.step() == SQLITE_ROW) {
      velmo::geometry_value v;
      if (!read_polygon(st, 0, kind, v) || kind != velmo::geometry_kind::multipoint) continue;
      for (const auto& tree : std::get<velmo::vertex_list>(v).points) {
        img.disc(tree.x + 0.6, tree.y - 0.6, 2.2, {62, 64, 40});  // shadow to the south-east
        img.disc(tree.x, tree.y, 2.2, {58, 92, 38});
        img.disc(tree.x - 0.5, tree.y + 0.5, 0.9, {84, 120, 56});
      }
    }
  }
  platform::geotiff_writer out;
  const platform::raster_placement place{west, kOrthophotoPixel, 0, north, 0, -kOrthophotoPixel};
  if (!out.create(path, img.width(), img.height(), place, "EPSG:3004")) {
    why = "cannot create " + path;
    return false;
  }
  std::vector<uint8_t> row(size_t(img.width()) * 3);
  for (int r = 0; r < img.height(); ++r) {
    std::copy(img.line(r), img.line(r) + row.size(), row.begin());
    if (!out.write_line(r, row)) {
      why = "cannot write " + path;
      return false;
    }
  }
  if (!out.finish()) {
    why = "cannot finish " + path;
    return false;
  }
  return true;
}

}  // namespace

bool write_demo_orthophotos(gis_database& db, const std::string& folder, std::string& why) {
  // A sheet's file serves every flight that names it.
  statement st(db.handle(), "SELECT DISTINCT id_foglio, file FROM ortofoto_file ORDER BY 1, 2");
  while (st.step() == SQLITE_ROW) {
    const std::string path = (folder.empty() ? "." : folder) + "/" + st.text(1);
    if (!paint_sheet(db, int(st.integer(0)), path, why)) return false;
  }
  return record_orthophoto_folder(db, folder.empty() ? "." : folder, why);
}

}  // namespace gisserver
