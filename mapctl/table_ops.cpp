#include "mapctl/table_ops.h"

#include <algorithm>
#include <set>
#include <string>
#include <variant>

#include "core/geometry_measures.h"
#include "core/geometry_predicates.h"
#include "core/record_schema.h"
#include "core/text_utils.h"
#include "mapctl/entry_text.h"
#include "mapctl/layer_gaps.h"
#include "mapctl/layer_walk.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

bool box_within(const double* box, const extent& rect) {
  return box && box[0] >= rect.x1 && box[1] >= rect.y1 && box[2] <= rect.x2 && box[3] <= rect.y2;
}

// The key of the current record: the column's text, or the key evaluated
// as a field expression when it names no column.
std::string key_of(const map_layer& layer, std::string_view key) {
  const record_schema* schema = layer.schema();
  const int32_t column = schema ? schema->column_index(key) : -1;
  return column >= 0 ? layer.get_text_at(column) : layer.eval_expression(key);
}

}  // namespace

std::vector<int32_t> ids_by_rectangle(const map_layer& layer, const extent& rect, bool inside,
                                      bool wholly) {
  extent r = rect;
  if (r.x2 < r.x1) std::swap(r.x1, r.x2);
  if (r.y2 < r.y1) std::swap(r.y1, r.y2);
  std::vector<int32_t> overlapping;
  layer.ids_in_box(r, overlapping);
  std::set<int32_t> chosen;
  const recordset& rs = *layer.recordset();
  for (int32_t id : overlapping) {
    const int32_t slot = rs.slot_of(id);
    if (!wholly || (slot >= 0 && box_within(rs.record_at(slot)->bbox(), r))) chosen.insert(id);
  }
  if (inside) return {chosen.begin(), chosen.end()};
  std::vector<int32_t> others;
  for (int32_t id : walk_ids(layer))
    if (!chosen.count(id)) others.push_back(id);
  return others;
}

int32_t layer_spatial_delete(map_layer& layer, const extent& rect, bool inside, bool wholly) {
  const std::vector<int32_t> ids = ids_by_rectangle(layer, rect, inside, wholly);
  if (!ids.empty()) {
    const std::set<int32_t> gone(ids.begin(), ids.end());
    layer.remove_ids(0, &gone);
  }
  layer.notify();
  return int32_t(ids.size());
}

int32_t layer_spatial_copy(map_layer& layer, recordset& target, const extent& rect, bool inside,
                           bool wholly) {
  const std::vector<int32_t> ids = ids_by_rectangle(layer, rect, inside, wholly);
  for (int32_t id : ids) target.copy_record(*layer.recordset(), id, 0);
  layer.notify();
  return int32_t(ids.size());
}

void layer_copy_records(map_layer& source, map_layer& target) {
  recordset& rs = *source.recordset();
  rs.suspend_notify();
  for (int32_t id : walk_ids(source)) {
    if (!source.seek(id)) continue;
    target.recordset()->copy_record(rs, id, 0);
    source.notify();
  }
  rs.resume_notify();
}

int32_t layer_index_find(std::string_view key, map_layer& layer, int32_t index, bool clear,
                         pick_set* picks) {
  if (clear && picks) picks->clear();
  std::vector<int32_t> ids;
  recordset& rs = *layer.recordset();
  if (index == 0) {
    if (const int32_t id = rs.seek_key(key)) ids.push_back(id);
  } else {
    rs.find_key_all(key, ids);
  }
  if (picks)
    for (int32_t id : ids) picks->add(id);
  return int32_t(ids.size());
}

int32_t layer_index_find_int(map_layer& layer, int32_t key) {
  return layer_index_find(int_to_string(key), layer, 1, false, nullptr);
}

int32_t layer_alfa_difference(std::string_view key1, std::string_view key2, map_layer& first,
                              map_layer& second, pick_set& picks) {
  if (key2.empty()) key2 = key1;
  std::set<std::string> second_keys;
  for (int32_t id : walk_ids(second))
    if (second.seek(id)) second_keys.insert(key_of(second, key2));
  picks.clear();
  for (int32_t id : walk_ids(first)) {
    if (!first.seek(id)) continue;
    if (!second_keys.count(key_of(first, key1))) picks.add(id);
  }
  return picks.count();
}

int32_t layer_polygon_difference(map_layer& second, std::string_view key1, map_layer& first,
                                 std::string_view key2, pick_set& picks, double area_tolerance,
                                 double perimeter_tolerance) {
  const bool by_index = compare_nocase(key2, "use_current_index") == 0;
  const std::vector<int32_t> second_ids = by_index ? std::vector<int32_t>{} : walk_ids(second);
  for (int32_t id : walk_ids(first)) {
    if (!first.seek(id)) continue;
    const std::string k = first.eval_expression(key1);
    const polygon* pa = current_polygon(first);
    const polygon a = pa ? *pa : polygon{};
    int32_t match = 0;
    if (by_index) {
      match = second.recordset()->seek_key(k);
    } else {
      for (int32_t other : second_ids) {
        if (second.seek(other) && second.eval_expression(key2) == k) {
          match = other;
          break;
        }
      }
    }
    const polygon* pb = match ? polygon_of(*second.recordset(), match) : nullptr;
    if (!pb) continue;
    if (std::abs(polygon_area(a) - polygon_area(*pb)) > area_tolerance ||
        std::abs(polygon_perimeter(a) - polygon_perimeter(*pb)) > perimeter_tolerance)
      picks.add(id);
  }
  return picks.count();
}

int32_t layer_join(map_layer& first, map_layer& second, int32_t code, pick_set& picks,
                   double tolerance) {
  const geometry_kind kind = first.recordset()->kind();
  const recordset& srs = *second.recordset();
  auto holds = [&](const geometry_value& a, const geometry_value& b) {
    if (code == predicate_equal && kind == geometry_kind::multipoint) {
      const vertex_list* va = std::get_if<vertex_list>(&a);
      const vertex_list* vb = std::get_if<vertex_list>(&b);
      return va && vb && multipoint_equal(*va, *vb, tolerance);
    }
    if (code == predicate_equal && kind != geometry_kind::polygon) return false;
    const polygon* pa = std::get_if<polygon>(&a);
    const polygon* pb = std::get_if<polygon>(&b);
    return pa && pb && spatial_predicate(code, *pa, *pb, tolerance);
  };
  int32_t picked = 0;
  for (int32_t id : walk_ids(first)) {
    if (!first.seek(id)) continue;
    const record* r = first.current_record();
    const double* box = r ? r->bbox() : nullptr;
    std::vector<int32_t> candidates;
    if (box) second.ids_in_box({box[0], box[1], box[2], box[3]}, candidates);
    static const geometry_value kNoGeometry;
    const geometry_value* g = first.current_geometry();
    const geometry_value& a = g ? *g : kNoGeometry;
    bool satisfied = code == predicate_disjoint && candidates.empty();
    for (size_t i = 0; i < candidates.size() && !satisfied; ++i) {
      const int32_t slot = srs.slot_of(candidates[i]);
      const geometry_value* b = slot >= 0 ? srs.geometry_at(slot) : nullptr;
      satisfied = b && holds(a, *b);
    }
    if (satisfied) {
      picks.add(id);
      ++picked;
    }
  }
  return picked;
}

// ---- the command ----

namespace {

bool flag(const std::string& text) { return compare_nocase(text, "true") == 0; }

// "x1,y1,x2,y2" or "editLimit"; false for fewer than four numbers.
bool parse_rectangle(const map_control& ctl, const std::string& text, extent& rect) {
  if (compare_nocase(text, "editlimit") == 0) {
    rect = ctl.options.edit_limit;
    return true;
  }
  const std::vector<std::string> parts = split(text, ",");
  if (parts.size() < 4) return false;
  rect = {text_to_double(parts[0]), text_to_double(parts[1]), text_to_double(parts[2]),
          text_to_double(parts[3])};
  return true;
}

}  // namespace

void map_control::table_operation(std::string_view first_name, std::string_view second_name,
                                  std::string_view third_name, std::string_view operation,
                                  std::string_view parameters) {
  map_layer* first = find_layer(first_name);
  map_layer* second = find_layer(second_name);
  map_layer* third = find_layer(third_name);
  const std::string op = to_lower(operation);
  const bool needs_second = op == "alfa_difference" || op == "polygon_difference" || op == "join";
  const bool needs_third = needs_second || op == "polygon_gaps" || op == "gaps" ||
                           op == "spatial_copy" || op == "index_find" || op == "copy_context";
  if (!needs_third && op != "spatial_delete") return;
  if (!first || (needs_second && !second) || (needs_third && !third)) return;

  std::string par[3];
  for (const text_entry& e : parse_entry_text(parameters)) {
    const std::string key = to_lower(e.key);
    if (key == "par1") par[0] = e.value;
    if (key == "par2") par[1] = e.value;
    if (key == "par3") par[2] = e.value;
  }
  pick_set* picks = third ? third->pick_set() : nullptr;
  extent rect;
  if (op == "alfa_difference") {
    if (picks) layer_alfa_difference(par[0], par[1], *first, *second, *picks);
  } else if (op == "polygon_gaps") {
    layer_polygon_gaps(*first, *third->recordset(), text_to_double(par[0]), text_to_double(par[1]));
  } else if (op == "gaps") {
    layer_gaps(*first, *third->recordset(), text_to_double(par[0]), text_to_double(par[1]),
               text_to_double(par[2]));
  } else if (op == "polygon_difference") {
    if (picks) layer_polygon_difference(*second, par[0], *first, par[1], *picks, 0.001, 0.001);
  } else if (op == "spatial_delete") {
    if (parse_rectangle(*this, par[0], rect))
      layer_spatial_delete(*first, rect, flag(par[1]), flag(par[2]));
  } else if (op == "spatial_copy") {
    if (parse_rectangle(*this, par[0], rect))
      layer_spatial_copy(*first, *third->recordset(), rect, flag(par[1]), flag(par[2]));
  } else if (op == "index_find") {
    layer_index_find(par[1], *first, string_to_int(par[0]), flag(par[2]), picks);
  } else if (op == "copy_context") {
    if (flag(par[0])) third->clear();
    layer_copy_records(*first, *third);
  } else if (op == "join") {
    int32_t code = spatial_predicate_code(par[0]);
    if (code == predicate_unknown && is_numeric(par[0])) code = string_to_int(par[0]);
    if (picks) layer_join(*first, *second, code, *picks, text_to_double(par[1]));
  }
}

}  // namespace velmo
