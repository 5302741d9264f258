#include "mapctl/spatial_ops.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <variant>

#include "core/geometry_contain.h"
#include "core/geometry_simplify.h"
#include "core/text_utils.h"
#include "mapctl/busy_bracket.h"
#include "mapctl/entry_text.h"
#include "mapctl/layer_walk.h"
#include "mapctl/map_control.h"
#include "platform/clip/clip.h"

namespace velmo {

namespace {

using platform::clip_op;

polygon clip_with(clip_op op, const polygon& subject, const polygon& clip, double tolerance) {
  polygon out;
  platform::clip(op, subject, clip, out, tolerance);
  return out;
}

const double* current_box(const map_layer& layer) {
  const record* r = layer.current_record();
  return r ? r->bbox() : nullptr;
}

// progress(total, done); the first call is (first_total, 0).
using progress_fn = std::function<void(int32_t total, int32_t done)>;

// The intersection walk of layer_clip and of the command.
void clip_walk(map_layer& source, map_layer& dest, double tolerance, int32_t first_total,
               const progress_fn& progress) {
  recordset& rs = *source.recordset();
  const recordset& drs = *dest.recordset();
  const std::vector<int32_t> ids = walk_ids(source);
  const int32_t total = rs.count();
  progress(first_total, 0);
  std::set<int32_t> marked;
  int32_t done = 0;
  for (int32_t id : ids) {
    if (source.seek(id)) {
      polygon u;
      // Nothing changes the record's polygon before the loop ends.
      if (const polygon* subject = current_polygon(source)) {
        for (int32_t c : record_candidates(dest, rs, id, current_box(source))) {
          const polygon* cp = polygon_of(drs, c);
          if (!cp) continue;
          polygon piece = clip_with(clip_op::intersection, *subject, *cp, tolerance);
          if (piece.empty()) continue;
          // A union with nothing is the piece itself.
          u = u.empty() ? std::move(piece) : clip_with(clip_op::unite, piece, u, tolerance);
        }
      }
      if (u.empty()) {
        marked.insert(id);
      } else {
        replace_geometry(rs, id, std::move(u));
      }
    }
    progress(total, ++done);
  }
  remove_marked(rs, marked);
}

void convex_hull_walk(map_control& ctl, map_layer& source, map_layer& dest, bool clear) {
  recordset& rs = *source.recordset();
  const std::vector<int32_t> ids = walk_ids(source);
  const int32_t total = rs.count();
  auto& slot = ctl.host_callbacks.on_layer_progress;
  slot.fire(ctl.progress_counter, total, 0);
  std::vector<geo_point> points;
  std::set<int32_t> marked;
  int32_t done = 0;
  for (int32_t id : ids) {
    if (source.seek(id)) {
      if (const polygon* p = current_polygon(source)) {
        for (const vertex_list& c : p->contour)
          points.insert(points.end(), c.points.begin(), c.points.end());
      }
      if (clear) marked.insert(id);
    }
    slot.fire(ctl.progress_counter, total, ++done);
  }
  remove_marked(rs, marked);
  if (points.empty()) return;
  std::sort(points.begin(), points.end(), [](const geo_point& a, const geo_point& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  vertex_list hull;
  hull.points = convex_hull_chain(points.data(), int32_t(points.size()));
  polygon result;
  result.add_contour(std::move(hull), 0);
  dest.recordset()->add_geometry(result, 0);
}

// Walks without changing anything: a command without an operation.
void idle_walk(map_control& ctl, map_layer& source) {
  const std::vector<int32_t> ids = walk_ids(source);
  const int32_t total = source.recordset()->count();
  auto& slot = ctl.host_callbacks.on_layer_progress;
  slot.fire(ctl.progress_counter, total, 0);
  int32_t done = 0;
  for (int32_t id : ids) {
    source.seek(id);
    slot.fire(ctl.progress_counter, total, ++done);
  }
}

progress_fn layer_progress(const map_layer& layer) {
  return [&layer](int32_t total, int32_t done) { layer.report_progress(total, done); };
}

// Interior: whether point p is selected among the candidates.
bool point_selected(const recordset& drs, const std::vector<int32_t>& candidates,
                    const geo_point& p, bool keep_internal) {
  bool contained = false;
  for (int32_t c : candidates) {
    const polygon* cp = polygon_of(drs, c);
    if (cp && polygon_contains_point(*cp, p)) {
      contained = true;
      break;
    }
  }
  return contained == keep_internal;
}

}  // namespace

polygon unite_polygons(std::vector<polygon> parts, double tolerance) {
  std::erase_if(parts, [](const polygon& p) { return p.empty(); });
  if (parts.empty()) return {};
  // Neighbours in walk order are merged pair by pair, so each union works on
  // two pieces of similar size instead of growing one outline record by
  // record; the region is the same.
  while (parts.size() > 1) {
    std::vector<polygon> merged;
    merged.reserve((parts.size() + 1) / 2);
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
      merged.push_back(clip_with(clip_op::unite, parts[i + 1], parts[i], tolerance));
    if (parts.size() % 2) merged.push_back(std::move(parts.back()));
    parts = std::move(merged);
    std::erase_if(parts, [](const polygon& p) { return p.empty(); });
    if (parts.empty()) return {};
  }
  return std::move(parts.front());
}

void layer_difference(map_layer& source, map_layer* dest, double tolerance) {
  if (!dest) return;
  recordset& rs = *source.recordset();
  const recordset& drs = *dest->recordset();
  std::set<int32_t> marked;
  for (int32_t id : walk_ids(source)) {
    if (!source.seek(id)) continue;
    const polygon* p = current_polygon(source);
    polygon b = p ? *p : polygon{};
    for (int32_t c : record_candidates(*dest, rs, id, current_box(source))) {
      if (b.empty()) break;
      const polygon* cp = polygon_of(drs, c);
      if (cp) b = clip_with(clip_op::difference, b, *cp, tolerance);
    }
    if (b.empty()) {
      marked.insert(id);
    } else {
      replace_geometry(rs, id, std::move(b));
    }
  }
  remove_marked(rs, marked);
  source.notify();
}

void layer_clip(map_layer& source, map_layer* dest, double tolerance) {
  if (!dest) return;
  clip_walk(source, *dest, tolerance, source.count(), layer_progress(source));
  source.notify();
}

void layer_union_all(map_layer& source, map_layer& dest, bool clear_source, double tolerance) {
  recordset& rs = *source.recordset();
  const std::vector<int32_t> ids = walk_ids(source);
  const int32_t total = rs.count();
  source.report_progress(source.count(), 0);
  std::vector<polygon> parts;
  parts.reserve(ids.size());
  std::set<int32_t> marked;
  int32_t done = 0;
  for (int32_t id : ids) {
    if (source.seek(id)) {
      if (const polygon* p = current_polygon(source)) parts.push_back(*p);
      marked.insert(id);
    }
    source.report_progress(total, ++done);
  }
  const polygon u = unite_polygons(std::move(parts), tolerance);
  if (clear_source) remove_marked(rs, marked);
  if (!u.empty()) dest.recordset()->add_geometry(u, 0);
  source.notify();
}

void layer_intersection_divide(map_layer& source, map_layer& dest, double tolerance) {
  recordset& rs = *source.recordset();
  recordset& drs = *dest.recordset();
  const bool multipoint = rs.kind() == geometry_kind::multipoint;
  const std::vector<int32_t> ids = walk_ids(source);
  const int32_t total = rs.count();
  source.report_progress(source.count(), 0);
  std::set<int32_t> marked;
  // Each candidate polygon prepared once for every piece it cuts (while
  // the pieces go into another recordset: its polygons stay as they are).
  std::map<int32_t, std::unique_ptr<platform::clip_intersector>> prepared;
  auto cut_by = [&](int32_t c, const polygon& cp, const polygon& sp) {
    if (&rs == &drs) return clip_with(clip_op::intersection, sp, cp, tolerance);
    std::unique_ptr<platform::clip_intersector>& slot = prepared[c];
    if (!slot) slot = std::make_unique<platform::clip_intersector>(cp, tolerance);
    polygon out;
    slot->intersect(sp, out);
    return out;
  };
  int32_t done = 0;
  for (int32_t id : ids) {
    if (source.seek(id)) {
      const double* box = current_box(source);
      // Any box hit at all, before the record itself and unpicked records
      // are left out, keeps the record from the plain removal.
      bool any_hit = false;
      if (box) {
        extent b{box[0], box[1], box[2], box[3]};
        rtree_search_box(b, &drs.rtree());
        any_hit = !drs.rtree().result.empty();
      }
      if (!any_hit) {
        marked.insert(id);
      } else {
        const geometry_value* g = source.current_geometry();
        const geometry_value source_geometry = g ? *g : geometry_value{};
        const std::vector<int32_t> candidates = record_candidates(dest, rs, id, box);
        for (int32_t c : candidates) {
          const polygon* cp = polygon_of(drs, c);
          if (!cp) continue;
          marked.insert(id);
          geometry_value piece;
          if (multipoint) {
            const vertex_list* pts = std::get_if<vertex_list>(&source_geometry);
            vertex_list inside = pts ? points_inside_polygon(*cp, *pts) : vertex_list{};
            if (!inside.empty()) piece = std::move(inside);
          } else if (const polygon* sp = std::get_if<polygon>(&source_geometry)) {
            polygon cut = cut_by(c, *cp, *sp);
            if (!cut.empty()) piece = std::move(cut);
          }
          if (std::holds_alternative<std::monostate>(piece)) continue;
          const int32_t new_id = rs.insert_geometry(0, std::move(piece));
          if (new_id == 0) continue;
          record* added = rs.record_at(rs.slot_of(new_id));
          const record* from = rs.record_at(rs.slot_of(id));
          const record* overlay = drs.record_at(drs.slot_of(c));
          if (rs.schema()) {
            added->assign(*from);
            if (overlay) added->copy_matching(*overlay);
            rs.update_indexes(false, new_id);
          }
          rs.notify();
        }
        source.seek(id);
      }
    }
    source.report_progress(total, ++done);
  }
  remove_marked(rs, marked);
}

namespace {

// Both interior forms: a point record is a list of one point, so it is
// either kept whole or removed.
bool interior_walk(map_layer& source, map_layer& dest, bool keep_internal) {
  recordset& rs = *source.recordset();
  const recordset& drs = *dest.recordset();
  std::set<int32_t> marked;
  for (int32_t id : walk_ids(source)) {
    if (!source.seek(id)) continue;
    const geometry_value* g = source.current_geometry();
    const geo_point* point = g ? std::get_if<geo_point>(g) : nullptr;
    const vertex_list* list = g ? std::get_if<vertex_list>(g) : nullptr;
    if (!point && !list) continue;
    const vertex_list pts = point ? vertex_list{{*point}} : *list;
    const std::vector<int32_t> candidates = record_candidates(dest, rs, id, current_box(source));
    vertex_list kept;
    for (const geo_point& p : pts.points)
      if (point_selected(drs, candidates, p, keep_internal)) kept.points.push_back(p);
    if (kept.empty()) {
      marked.insert(id);
    } else if (kept.count() < pts.count()) {
      replace_geometry(rs, id, std::move(kept));
    }
  }
  const int32_t removed = remove_marked(rs, marked);
  source.notify();
  return removed > 0;
}

}  // namespace

bool layer_points_interior(map_layer& source, map_layer& dest, bool keep_internal) {
  return source.recordset()->kind() == geometry_kind::point &&
         interior_walk(source, dest, keep_internal);
}

bool layer_multipoints_interior(map_layer& source, map_layer& dest, bool keep_internal) {
  return source.recordset()->kind() == geometry_kind::multipoint &&
         interior_walk(source, dest, keep_internal);
}

int32_t layer_union_records(std::set<int32_t>* done_ids, map_layer& source, map_layer& dest,
                            const std::vector<int32_t>& ids, bool only_if_merged, int32_t* total,
                            int32_t& done, double tolerance) {
  std::set<int32_t> own_done;
  std::set<int32_t>& done_set = done_ids ? *done_ids : own_done;
  if (total) *total += int32_t(ids.size());
  recordset& rs = *source.recordset();
  std::vector<polygon> parts;
  int32_t contours = 0;
  int32_t last_found = 0;
  std::vector<int32_t> taken;
  for (int32_t id : ids) {
    if (source.seek(id)) {
      const polygon* p = current_polygon(source);
      if (p) {
        contours += p->count();
        parts.push_back(*p);
      }
      last_found = id;
      if (done_set.insert(id).second) taken.push_back(id);
    }
    if (total) {
      ++done;
      source.report_progress(*total, done);
    }
  }
  polygon u = unite_polygons(std::move(parts), tolerance);
  if (only_if_merged && u.count() == contours) {
    u.clear();
    for (int32_t id : taken) done_set.erase(id);
  }
  if (!u.empty()) {
    recordset& drs = *dest.recordset();
    const int32_t new_id = drs.insert_geometry(0, std::move(u));
    if (new_id != 0) {
      const record* from = last_found ? rs.record_at(rs.slot_of(last_found)) : nullptr;
      if (from && drs.schema()) {
        drs.record_at(drs.slot_of(new_id))->copy_matching(*from);
        drs.update_indexes(false, new_id);
      }
      drs.notify();
      if (source.is_selection() && source.pick_set()->source() == &drs)
        source.pick_set()->add(new_id);
    }
  }
  source.notify();
  return 0;
}

// ---- the command ----

namespace {

enum class spatial_op {
  none,
  intersection,
  difference,
  union_all,
  divide,
  points_interior,
  multipoints_interior,
  convex_hull
};

}  // namespace

void map_control::spatial_operation(std::string_view source_name, std::string_view dest_name,
                                    std::string_view command) {
  map_layer* dest = find_layer(dest_name);
  map_layer* source = dest ? find_layer(source_name) : nullptr;
  if (!dest || !source) return;
  double tolerance = kDefaultClipTolerance;
  bool keep_internal = true;
  bool clear = false;
  spatial_op op = spatial_op::none;
  for (const text_entry& e : parse_entry_text(command)) {
    const std::string key = to_lower(e.key), value = to_lower(e.value);
    if (key == "type") {
      if (value == "intersection") op = spatial_op::intersection;
      if (value == "difference") op = spatial_op::difference;
      if (value == "union_all") op = spatial_op::union_all;
      if (value == "intersection_divide") op = spatial_op::divide;
      if (value == "convex_hull") op = spatial_op::convex_hull;
      if (value == "interior") {
        if (source->recordset()->kind() == geometry_kind::point) op = spatial_op::points_interior;
        if (source->recordset()->kind() == geometry_kind::multipoint)
          op = spatial_op::multipoints_interior;
      }
    }
    if (key == "clear" && value == "source") clear = true;
    if (key == "tollerance") tolerance = double(float(text_to_double(value)));
    if (key == "keep_internal") keep_internal = value == "yes";
  }

  busy_bracket busy(*this);
  auto& progress = host_callbacks.on_layer_progress;
  switch (op) {
    case spatial_op::intersection: {
      const int32_t total = source->recordset()->count();
      clip_walk(*source, *dest, tolerance, total,
                [this, &progress](int32_t t, int32_t d) { progress.fire(progress_counter, t, d); });
      break;
    }
    case spatial_op::difference:
      layer_difference(*source, dest, tolerance);
      break;
    case spatial_op::union_all:
      layer_union_all(*source, *dest, clear, tolerance);
      break;
    case spatial_op::divide:
      source->set_progress_callback(progress.fn, progress.user);
      layer_intersection_divide(*source, *dest, tolerance);
      break;
    case spatial_op::points_interior:
      layer_points_interior(*source, *dest, keep_internal);
      break;
    case spatial_op::multipoints_interior:
      layer_multipoints_interior(*source, *dest, keep_internal);
      break;
    case spatial_op::convex_hull:
      convex_hull_walk(*this, *source, *dest, clear);
      break;
    case spatial_op::none:
      idle_walk(*this, *source);
      break;
  }
}

}  // namespace velmo
