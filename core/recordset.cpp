#include "core/recordset.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "core/pick_set.h"

namespace velmo {

namespace {

void narrow_box(const double box[4], float mn[2], float mx[2]) {
  mn[0] = float(box[0]);
  mn[1] = float(box[1]);
  mx[0] = float(box[2]);
  mx[1] = float(box[3]);
}

void widen(velmo::extent& e, const double* b) { e.expand(b[0], b[1], b[2], b[3]); }

geometry_value copy_by_kind(geometry_kind kind, const geometry_value& g) {
  switch (kind) {
    case geometry_kind::point:
      if (auto* p = std::get_if<geo_point>(&g)) return *p;
      break;
    case geometry_kind::multipoint:
    case geometry_kind::line:
      if (auto* v = std::get_if<vertex_list>(&g)) {
        vertex_list out;
        vertex_list_copy(out, *v);
        return out;
      }
      break;
    case geometry_kind::polygon:
      if (auto* p = std::get_if<polygon>(&g)) {
        polygon out;
        polygon_copy(out, *p);
        return out;
      }
      break;
    case geometry_kind::none:
      break;
  }
  return std::monostate{};
}

}  // namespace

bool geometry_box(geometry_kind kind, const geometry_value& g, double box[4]) {
  velmo::extent e;
  switch (kind) {
    case geometry_kind::point: {
      auto* p = std::get_if<geo_point>(&g);
      if (!p) return false;
      e = {p->x, p->y, p->x, p->y};
      break;
    }
    case geometry_kind::multipoint:
    case geometry_kind::line: {
      auto* v = std::get_if<vertex_list>(&g);
      if (!v) return false;
      e = vertex_list_bbox(*v);
      break;
    }
    case geometry_kind::polygon: {
      auto* p = std::get_if<polygon>(&g);
      if (!p) return false;
      e = polygon_bbox(*p);
      break;
    }
    case geometry_kind::none:
      return false;
  }
  box[0] = e.x1;
  box[1] = e.y1;
  box[2] = e.x2;
  box[3] = e.y2;
  return true;
}

recordset::recordset(geometry_kind kind, std::string name, std::string_view column_spec)
    : name_(std::move(name)), kind_(kind), rtree_(rtree_create()) {
  if (!column_spec.empty()) {
    owned_schema_ = std::make_unique<record_schema>(column_spec);
    schema_ = owned_schema_.get();
  }
  cursor_ = ids_.end();
}

recordset::recordset(geometry_kind kind, std::string name, record_schema* shared_schema)
    : name_(std::move(name)), kind_(kind), schema_(shared_schema), rtree_(rtree_create()) {
  cursor_ = ids_.end();
}

recordset::~recordset() {
  clear(false);
  for (pick_set* p : pick_sets_) p->recordset_ = nullptr;
}

// ---- notification ----

void recordset::set_callback(change_callback fn, void* user) {
  callback_ = fn;
  callback_user_ = user;
}

void recordset::suspend_notify() {
  if (!saved_callback_) saved_callback_ = callback_;
  callback_ = nullptr;
}

void recordset::resume_notify() {
  callback_ = saved_callback_;
  notify();
}

void recordset::set_on_off(bool on) {
  on_off = on;
  notify();
}

// ---- cursor ----

void recordset::set_cursor(id_map_type::iterator it) {
  cursor_ = it;
  load_current();
}

void recordset::load_current() {
  if (cursor_ == ids_.end()) {
    current_record_ = nullptr;
    current_geometry_ = nullptr;
    return;
  }
  current_record_ = records_[size_t(cursor_->second)];
  current_geometry_ = geometries_[size_t(cursor_->second)];
}

void recordset::first() { set_cursor(ids_.begin()); }

void recordset::next() {
  if (cursor_ != ids_.end()) ++cursor_;
  load_current();
}

bool recordset::seek(int32_t id) {
  set_cursor(ids_.find(id));
  return cursor_ != ids_.end();
}

int32_t recordset::slot_of(int32_t id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? -1 : it->second;
}

const double* recordset::current_bbox() {
  compute_centroids();
  return current_record_ ? current_record_->bbox() : nullptr;
}

// ---- geometry and boxes ----

void recordset::refresh_label_point(int32_t slot) {
  record& r = *records_[size_t(slot)];
  const double* box = r.bbox();
  if (!box) {
    r.set_label_point(nullptr);
    return;
  }
  double pt[2] = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  const geometry_value* g = geometries_[size_t(slot)];
  if (interior_label_point_ && kind_ == geometry_kind::polygon && g) {
    if (auto* p = std::get_if<polygon>(g)) {
      velmo::extent e{box[0], box[1], box[2], box[3]};
      geo_point lp = polygon_label_point(*p, interior_label_point_, &e, double(label_search_steps_));
      pt[0] = lp.x;
      pt[1] = lp.y;
    }
  }
  r.set_label_point(pt);
}

void recordset::rtree_insert(int32_t slot) {
  const double* box = records_[size_t(slot)]->bbox();
  if (!box) return;
  float mn[2], mx[2];
  narrow_box(box, mn, mx);
  rtree_->Insert(mn, mx, slot);
}

int32_t recordset::append(int32_t id, object_pool<geometry_value>::ptr geometry, const double* box,
                          const double* label) {
  if (id == 0) id = int32_t(last_id_ + 1);
  // Id 0 after a wrap, or an id already present, would break the inverse
  // maps: refuse.
  if (id == 0) return 0;
  id_map_type::iterator it;
  if (ids_.empty() || id > ids_.rbegin()->first) {
    // The usual case (automatic ids): append without a search.
    it = ids_.emplace_hint(ids_.end(), id, int32_t(slot_ids_.size()));
  } else {
    bool inserted;
    std::tie(it, inserted) = ids_.try_emplace(id, int32_t(slot_ids_.size()));
    if (!inserted) return 0;
  }
  int32_t slot = it->second;
  auto r = record_pool_.make(schema_, &pool_);
  if (box) {
    r->set_bbox(box);
    if (label) r->set_label_point(label);
  }
  records_.push_back(std::move(r));
  geometries_.push_back(std::move(geometry));
  slot_ids_.push_back(id);
  if (box) {
    if (label_points_computed_ && !label) refresh_label_point(slot);
    rtree_insert(slot);
    if (slot == 0) {
      extent_ = {box[0], box[1], box[2], box[3]};
    } else {
      widen(extent_, box);
    }
  }
  set_cursor(it);
  if (uint32_t(id) > last_id_) last_id_ = uint32_t(id);
  return id;
}

int32_t recordset::insert_geometry(int32_t id, geometry_value geometry) {
  object_pool<geometry_value>::ptr g;
  double box[4];
  bool has_box = false;
  if (kind_ != geometry_kind::none) {
    has_box = geometry_box(kind_, geometry, box);
    g = geometry_pool_.make(std::move(geometry));
  }
  int32_t got = append(id, std::move(g), has_box ? box : nullptr, nullptr);
  if (got == 0) return 0;
  records_.back()->set_modified(true);
  modified_ = true;
  notify();
  return got;
}

int32_t recordset::add_geometry(const geometry_value& geometry, int32_t id) {
  int32_t got = insert_geometry(id, copy_by_kind(kind_, geometry));
  if (got) notify();
  return got;
}

void recordset::compute_bbox(int32_t slot) {
  record& r = *records_[size_t(slot)];
  const geometry_value* g = geometries_[size_t(slot)];
  double box[4];
  if (g && geometry_box(kind_, *g, box)) {
    r.set_bbox(box);
  } else {
    r.set_bbox(nullptr);
  }
  if (label_points_computed_) {
    refresh_label_point(slot);
  } else {
    r.set_label_point(nullptr);
  }
}

void recordset::set_geometry(int32_t slot, geometry_value* geometry) {
  if (slot < 0 || slot >= count()) return;
  if (geometry && kind_ != geometry_kind::none) {
    if (geometry_value* held = geometries_[size_t(slot)]) {
      *held = std::move(*geometry);
    } else {
      geometries_.reset(size_t(slot), geometry_pool_.make(std::move(*geometry)));
    }
  }
  compute_bbox(slot);
  rtree_insert(slot);
  extent_dirty_ = true;
  records_[size_t(slot)]->set_modified(true);
  modified_ = true;
  if (current_slot() == slot) load_current();
  notify();
}

void recordset::remove_from_rtree(int32_t slot) {
  if (slot < 0 || slot >= count()) return;
  record& r = *records_[size_t(slot)];
  if (!r.bbox()) compute_bbox(slot);
  if (const double* box = r.bbox()) {
    float mn[2], mx[2];
    narrow_box(box, mn, mx);
    rtree_->Remove(mn, mx, slot);
  }
  r.set_bbox(nullptr);
}

void recordset::extent() {
  if (!extent_dirty_) return;
  extent_ = {};
  extent_dirty_ = false;
  bool first_box = true;
  for (const record* r : records_) {
    const double* b = r->bbox();
    if (!b) continue;
    if (first_box) {
      extent_ = {b[0], b[1], b[2], b[3]};
      first_box = false;
    } else {
      widen(extent_, b);
    }
  }
}

void recordset::compute_centroids() {
  if (label_points_computed_) return;
  if (kind_ != geometry_kind::none && !ids_.empty()) {
    int32_t remembered = current_id();
    for (const auto& [id, slot] : ids_) refresh_label_point(slot);
    seek(remembered);
  }
  label_points_computed_ = true;
}

// ---- keys ----

int32_t recordset::key_column(int i) const {
  const std::string& field = i == 0 ? index0_.key_field : index1_.key_field;
  return schema_ ? schema_->column_index(field) : -1;
}

std::string recordset::key_text(int i, const record& r) const {
  int32_t col = key_column(i);
  if (col != -1) return r.get_text_at(col);
  return r.eval_expression(i == 0 ? index0_.key_field : index1_.key_field);
}

void recordset::add_to_index(int i, int32_t col, const record& r, int32_t id) {
  const std::string& field = i == 0 ? index0_.key_field : index1_.key_field;
  index(i).add(col != -1 ? r.get_text_at(col) : r.eval_expression(field), id);
}

void recordset::set_index_field(int i, std::string_view key_field) {
  if (i != 0 && i != 1) return;
  index(i).key_field = std::string(key_field);
  update_index(i, true, 0);
}

void recordset::update_index(int i, bool clear, int32_t id) {
  if (i != 0 && i != 1) return;
  tolm_index_base& ix = index(i);
  if (clear) ix.clear();
  if (ix.key_field.empty()) return;
  int32_t col = key_column(i);
  if (id == 0) {
    for (const auto& [rid, slot] : ids_) add_to_index(i, col, *records_[size_t(slot)], rid);
    return;
  }
  int32_t slot = slot_of(id);
  if (slot >= 0) add_to_index(i, col, *records_[size_t(slot)], id);
}

void recordset::update_indexes(bool clear, int32_t id) {
  update_index(0, clear, id);
  update_index(1, clear, id);
}

void recordset::update_current_indexes() {
  int32_t id = current_id();
  if (id != 0) update_indexes(false, id);
  notify();
}

int32_t recordset::seek_key(std::string_view key) {
  int32_t id = index0_.find(key);
  if (id == 0 || !seek(id)) {
    set_cursor(ids_.end());
    return 0;
  }
  if (key_text(0, *current_record_) != key) {
    set_cursor(ids_.end());
    return 0;
  }
  return id;
}

bool recordset::seek_by_key(std::string_view key) {
  int32_t id = seek_key(key);
  return id != 0 && seek(id);
}

int32_t recordset::find_key_all(std::string_view key, std::vector<int32_t>& ids) {
  int32_t n = 0;
  auto [a, b] = index1_.equal_range(key);
  // Copy first: seeking does not touch the index, but stay safe against
  // callers that update it from the change callback.
  std::vector<int32_t> candidates;
  for (; a != b; ++a) candidates.push_back(a->second);
  for (int32_t id : candidates) {
    if (!seek(id)) continue;
    if (id != 0 && key_text(1, *current_record_) == key) {
      ids.push_back(id);
      ++n;
    }
  }
  return n;
}

// ---- removal and copying ----

void recordset::remove(int32_t id, const std::set<int32_t>* ids) {
  rtree_ = rtree_create();
  set_cursor(ids_.end());
  pool_vector<geometry_value> geometries(geometry_pool_);
  pool_vector<record> records(record_pool_);
  std::vector<int32_t> slot_ids;
  geometries.reserve(geometries_.size());
  records.reserve(records_.size());
  slot_ids.reserve(slot_ids_.size());
  for (const auto& [rid, slot] : ids_) {
    bool gone = ids ? ids->count(rid) != 0 : rid == id;
    if (gone) {
      for (pick_set* p : pick_sets_) p->forget(rid);
      records_[size_t(slot)]->clear();
      records_.reset(size_t(slot));
      geometries_.reset(size_t(slot));
      continue;
    }
    int32_t new_slot = int32_t(slot_ids.size());
    records.push_back(records_.take(size_t(slot)));
    geometries.push_back(geometries_.take(size_t(slot)));
    slot_ids.push_back(rid);
    if (kind_ != geometry_kind::none) {
      if (const double* box = records.back()->bbox()) {
        float mn[2], mx[2];
        narrow_box(box, mn, mx);
        rtree_->Insert(mn, mx, new_slot);
      }
    }
  }
  if (slot_ids.empty()) pool_.clear();
  records_ = std::move(records);
  geometries_ = std::move(geometries);
  slot_ids_ = std::move(slot_ids);
  ids_.clear();
  for (size_t s = 0; s < slot_ids_.size(); ++s) ids_.emplace_hint(ids_.end(), slot_ids_[s], int32_t(s));
  cursor_ = ids_.end();
  update_index(0, true, 0);
  update_index(1, true, 0);
  extent_dirty_ = true;
  modified_ = true;
  notify();
}

void recordset::remove_picked(pick_set& picks) {
  std::set<int32_t> ids = picks.ids();
  picks.clear();
  remove(0, &ids);
  notify();
}

void recordset::clear(bool keep) {
  last_id_ = 0;
  for (pick_set* p : pick_sets_) p->drop_all();
  extent_dirty_ = true;
  current_record_ = nullptr;
  current_geometry_ = nullptr;
  records_.clear();
  geometries_.clear();
  pool_.clear();
  ids_.clear();
  slot_ids_.clear();
  cursor_ = ids_.end();
  index0_.clear();
  index1_.clear();
  rtree_.reset();
  if (keep) {
    rtree_ = rtree_create();
    update_index(0, true, 0);
    update_index(1, true, 0);
    notify();
  }
  modified_ = false;
}

void recordset::copy_record(recordset& source, int32_t source_id, int32_t new_id) {
  if (source_id != 0 && !source.seek(source_id)) return;
  record* src = source.current_record();
  if (!src) return;
  const geometry_value* g = source.current_geometry();
  int32_t id = add_geometry(g ? *g : geometry_value{}, new_id);
  if (id == 0) return;
  if (source.schema()) {
    current_record_->copy_matching(*src);
    update_indexes(false, id);
  }
  notify();
}

void recordset::reserve(size_t n) {
  records_.reserve(n);
  geometries_.reserve(n);
  slot_ids_.reserve(n);
}

void recordset::reserve_strings(size_t n) {
  if (!schema_) return;
  const size_t needed = pool_.size() + size_t(schema_->string_column_count()) * n;
  // Geometric past the first time, as rows arrive a piece at a time.
  if (needed > pool_.capacity())
    pool_.reserve(pool_.empty() ? needed : std::max(needed, pool_.capacity() * 3 / 2));
}

}  // namespace velmo
