#include "core/recordset_builders.h"

#include <fstream>
#include <iterator>

#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "platform/clip/clip.h"

namespace velmo {

namespace {

vertex_list list_of(std::initializer_list<geo_point> pts) { return vertex_list{std::vector<geo_point>(pts)}; }

polygon ring_of(std::initializer_list<geo_point> pts) {
  polygon p;
  p.add_contour(list_of(pts), 0);
  return p;
}

// Six world-file numbers A D B E C F; false when the file cannot be read
// or holds fewer.
bool read_world_file(const std::string& image_path, double v[6]) {
  if (image_path.size() < 3) return false;
  std::string path = image_path.substr(0, image_path.size() - 3) + "tfw";
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto words = split(text, " \t\r\n\v\f");
  if (words.size() < 6) return false;
  for (int i = 0; i < 6; ++i) v[i] = text_to_double(words[size_t(i)]);
  return true;
}

bool can_open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return bool(in);
}

// subject minus cutter. False when the kit failed: the caller then leaves
// the subject as it was, rather than taking the empty result for "nothing
// left" and deleting the record.
bool difference(const polygon& subject, const polygon& cutter, polygon& out) {
  return platform::clip(platform::clip_op::difference, subject, cutter, out, geo_clip_tolerance);
}

}  // namespace

raster_corners read_world_file_corners(const recordset& rs, const std::string& image_path,
                                       int32_t width, int32_t height) {
  // A D B E C F
  double w[6] = {1, 0, 0, 1, 0, 0};
  size_t cut = image_path.find_last_of("/\\");
  std::string name = cut == std::string::npos ? image_path : image_path.substr(cut + 1);
  if (rs.raster_tile_name_mode == 1 && name.size() >= 12) {
    double s = 1.0;
    if (starts_with(name, "05")) {
      s = 0.5;
    } else if (name[0] == '0') {
      s = 0.2;
    } else if (name[0] == 'm') {
      s = 4.0;
    } else if (name[0] == 'l') {
      s = 16.0;
    }
    double column = string_to_int(name.substr(2, 5));
    double row = string_to_int(name.substr(7, 5));
    w[0] = s;
    w[1] = 0;
    w[2] = 0;
    w[3] = -s;
    w[4] = column * 512 * s + rs.raster_x_constant;
    w[5] = (row + 1) * 512 * s + rs.raster_y_constant;
  } else if (!read_world_file(image_path, w)) {
    w[0] = 1, w[1] = 0, w[2] = 0, w[3] = 1, w[4] = 0, w[5] = 0;
  }
  auto at = [&w](double col, double row) {
    return geo_point{w[0] * col + w[2] * row + w[4], w[1] * col + w[3] * row + w[5]};
  };
  double wd = width, ht = height;
  return raster_corners{{at(0, 0), at(0, ht), at(wd, 0), at(wd, ht)}};
}

int32_t recordset::add_point(int32_t id, double x, double y) {
  const double d = draw_rect_window;
  switch (kind_) {
    case geometry_kind::point:
      return add_geometry(geo_point{x, y}, id);
    case geometry_kind::multipoint:
      return add_geometry(list_of({{x, y}}), id);
    case geometry_kind::line:
      return add_geometry(list_of({{x - d, y - d}, {x + d, y + d}}), id);
    case geometry_kind::polygon:
      return add_geometry(ring_of({{x - d, y - d}, {x + d, y - d}, {x + d, y + d}, {x - d, y + d}}), id);
    case geometry_kind::none:
      break;
  }
  return 0;
}

int32_t recordset::add_quad(int32_t id, const geo_point& p1, const geo_point& p2, const geo_point& p3,
                            const geo_point& p4) {
  switch (kind_) {
    case geometry_kind::point:
      return add_geometry(geo_point{(p1.x + p2.x + p3.x + p4.x) / 4, (p1.y + p2.y + p3.y + p4.y) / 4}, id);
    case geometry_kind::multipoint:
    case geometry_kind::line:
      return add_geometry(list_of({p1, p2}), id);
    case geometry_kind::polygon:
      return add_geometry(ring_of({p1, p2, p3, p4}), id);
    case geometry_kind::none:
      break;
  }
  return 0;
}

int32_t recordset::add_rectangle(double x1, double y1, double x2, double y2) {
  return add_quad(0, {x1, y2}, {x1, y1}, {x2, y1}, {x2, y2});
}

int32_t recordset::add_raster_file(const std::string& path, double x1, double y1, double x2, double y2) {
  if (!is_raster() || !can_open(path)) return 0;
  int32_t id = add_quad(int32_t(last_id_ + 1), {x1, y1}, {x1, y2}, {x2, y1}, {x2, y2});
  if (id == 0) return 0;
  current_record_->set_text_at(raster_path_column, path);
  notify();
  return id;
}

int32_t recordset::add_raster_world_file(const std::string& path, int32_t width, int32_t height) {
  if (!is_raster() || !can_open(path)) return 0;
  raster_corners c = read_world_file_corners(*this, path, width, height);
  int32_t id = add_quad(int32_t(last_id_ + 1), c.p[0], c.p[1], c.p[2], c.p[3]);
  if (id == 0) return 0;
  current_record_->set_text_at(raster_path_column, path);
  notify();
  return id;
}

int32_t recordset::add_ntt_geometry(const ntt_geometry& result) {
  if (kind_ == geometry_kind::none) return 0;
  geometry_value value;
  velmo::extent box;
  bool any = false;
  auto grow = [&](const geo_point& p) {
    if (!any) {
      box = {p.x, p.y, p.x, p.y};
      any = true;
    } else {
      box.expand(p.x, p.y);
    }
  };
  switch (result.kind) {
    case 1: {
      if (kind_ == geometry_kind::point) {
        value = geo_point{result.x, result.y};
        grow({result.x, result.y});
      } else {
        vertex_list v;
        for (const ntt_geometry* n = &result; n; n = n->next) {
          v.points.push_back({n->x, n->y});
          grow(v.points.back());
        }
        value = std::move(v);
      }
      break;
    }
    case 5: {
      vertex_list v;
      for (int32_t i = 0; result.points && i < result.point_count; ++i) {
        v.points.push_back({result.points[i].x, result.points[i].y});
        grow(v.points.back());
      }
      value = std::move(v);
      break;
    }
    case 6: {
      polygon p;
      for (int32_t i = 0; result.parts && i < result.part_count; ++i) {
        const ntt_part& part = result.parts[i];
        vertex_list ring;
        for (int32_t k = 0; result.points && k < part.count; ++k) {
          const ntt_point& q = result.points[part.first + k];
          ring.points.push_back({q.x, q.y});
          grow(ring.points.back());
        }
        p.add_contour(std::move(ring), part.kind == 2 ? 1 : 0);
      }
      value = std::move(p);
      break;
    }
    default:
      return 0;
  }
  double b[4] = {box.x1, box.y1, box.x2, box.y2};
  double label[2] = {(b[0] + b[2]) / 2, (b[1] + b[3]) / 2};
  int32_t id = append(int32_t(last_id_ + 1), geometry_pool_.make(std::move(value)),
                      any ? b : nullptr, any ? label : nullptr);
  if (id) notify();
  return id;
}

void recordset::polygon_minus_records(const polygon& p, int32_t spare, polygon& result) {
  int32_t spared = spare ? slot_of(spare) : -1;
  velmo::extent box = polygon_bbox(p);
  rtree_search_box(box, rtree_.get());
  std::vector<int32_t> candidates = rtree_->result;
  polygon work = p;
  for (int32_t slot : candidates) {
    if (slot == spared || work.empty()) continue;
    const polygon* cut = std::get_if<polygon>(geometries_[size_t(slot)]);
    if (!cut) continue;
    polygon out;
    if (difference(work, *cut, out)) work = std::move(out);
  }
  result = std::move(work);
}

void recordset::subtract_polygon(const polygon& p) {
  velmo::extent box = polygon_bbox(p);
  rtree_search(rtree_.get(), box.x1, box.y1, box.x2, box.y2);
  std::vector<int32_t> candidates = rtree_->result;
  std::set<int32_t> gone;
  for (int32_t slot : candidates) {
    const polygon* subject = std::get_if<polygon>(geometries_[size_t(slot)]);
    polygon d;
    if (!subject || !difference(*subject, p, d)) continue;
    if (d.empty()) {
      gone.insert(slot_ids_[size_t(slot)]);
      continue;
    }
    remove_from_rtree(slot);
    set_geometry(slot, geometry_value(std::move(d)));
  }
  if (!gone.empty()) remove(0, &gone);
  notify();
}

void recordset::subtract_records(const std::set<int32_t>& ids) {
  std::set<int32_t> gone;
  for (int32_t id : ids) {
    if (gone.count(id) || !seek(id)) continue;
    int32_t own = current_slot();
    const double* b = current_record_->bbox();
    if (!b) continue;
    const polygon* own_polygon = std::get_if<polygon>(current_geometry_);
    if (!own_polygon) continue;
    const polygon cutter = *own_polygon;
    rtree_search(rtree_.get(), b[0], b[1], b[2], b[3]);
    std::vector<int32_t> candidates = rtree_->result;
    for (int32_t slot : candidates) {
      if (slot == own) continue;
      int32_t cid = slot_ids_[size_t(slot)];
      if (gone.count(cid)) continue;
      const polygon* subject = std::get_if<polygon>(geometries_[size_t(slot)]);
      polygon d;
      if (!subject || !difference(*subject, cutter, d)) continue;
      if (d.empty()) {
        gone.insert(cid);
        continue;
      }
      remove_from_rtree(slot);
      set_geometry(slot, geometry_value(std::move(d)));
    }
  }
  if (!gone.empty()) remove(0, &gone);
  notify();
}

}  // namespace velmo
