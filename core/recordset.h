// recordset: the in-memory table behind every map layer and working table.
//
// Records are keyed by a 32-bit id (0 never names a record: in the calls
// below it stands for "no record", "every record" or "the next automatic
// id", which is last_id + 1). Each record has a slot, its dense position in
// the geometry and record arrays (0 .. count-1, insertion order); removal
// compacts the slots and renumbers them in id order. The id map (id ->
// slot, ordered by id: the cursor's order) and the slot map (slot -> id) are
// always inverse. All records share the recordset's single geometry kind;
// each record of a geometry kind has its bounding box in the R-tree under
// its slot (boxes narrowed to float). The recordset also keeps two text-key
// indexes (0: unique keys, 1: keys with duplicates), a lazily recomputed
// extent and a change callback fired on every modification.
//
// insert_geometry refuses an id that already exists (returns 0, adds
// nothing, frees the geometry), so the maps never go out of step.
//
// Ownership: the recordset owns its records, geometries, string pool,
// indexes, R-tree, its two store filler setups and (when it built it) its
// schema; a schema given by set_schema and the source description are
// shared with whoever else holds them. Registered pick sets
// are not owned: they are emptied on clear, lose removed ids, and are
// detached when the recordset is destroyed.
// Thread-safety: none; one thread (the UI thread). The change callback runs
// synchronously inside the changing call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/extent.h"
#include "core/geometry_values.h"
#include "core/key_index.h"
#include "core/object_pool.h"
#include "core/record.h"
#include "core/record_schema.h"
#include "core/recordset_source.h"
#include "core/rtree.h"

namespace velmo {

class bin_store;
class pick_set;
struct typed_value;
struct ntt_geometry;

using change_callback = void (*)(void* user);

// The four map corners of a raster image, in the order the raster painter
// reads them: pixel (0, 0), (0, height), (width, 0), (width, height).
struct raster_corners {
  geo_point p[4];
};

class recordset {
 public:
  // id -> slot, in id order; nodes come from the map's own pool.
  using id_map_type =
      std::map<int32_t, int32_t, std::less<int32_t>, pool_allocator<std::pair<const int32_t, int32_t>>>;

  // An empty recordset; a non-empty column specification builds an owned
  // schema.
  recordset(geometry_kind kind, std::string name, std::string_view column_spec);
  // The same over a schema that stays the caller's (it must outlive this).
  recordset(geometry_kind kind, std::string name, record_schema* shared_schema);
  recordset(const recordset&) = delete;
  recordset& operator=(const recordset&) = delete;
  ~recordset();

  // ---- notification ----
  void set_callback(change_callback fn, void* user);
  // Sets the callback aside (unless one already is) until resume_notify,
  // which puts it back and fires it once.
  void suspend_notify();
  void resume_notify();
  void notify() const {
    if (callback_) callback_(callback_user_);
  }
  void set_on_off(bool on);

  // ---- cursor, in id order ----
  int32_t count() const { return int32_t(slot_ids_.size()); }
  bool eof() const { return cursor_ == ids_.end(); }
  void first();
  void next();
  // False (cursor at the end, no current record) when the id is absent.
  bool seek(int32_t id);
  void load_current();
  int32_t current_id() const { return eof() ? 0 : cursor_->first; }
  int32_t current_slot() const { return eof() ? 0 : cursor_->second; }
  record* current_record() const { return current_record_; }
  geometry_value* current_geometry() const { return current_geometry_; }
  // The current record's box after compute_centroids; null without one.
  const double* current_bbox();

  // ---- geometry and boxes ----
  // Adds a record holding the geometry (ignored for kind none); id 0 takes
  // last_id + 1. Returns the id, or 0 when the id already exists.
  int32_t insert_geometry(int32_t id, geometry_value geometry);
  // A deep copy of the value, then insert_geometry, then the callback.
  int32_t add_geometry(const geometry_value& geometry, int32_t id);
  // Recomputes the slot's box (and label point once label points are
  // computed) from its geometry.
  void compute_bbox(int32_t slot);
  // Stores the geometry (when given), recomputes the box, enters it in the
  // R-tree, flags the change and fires the callback. Callers replacing a
  // geometry first call remove_from_rtree.
  void set_geometry(int32_t slot, geometry_value* geometry);
  void set_geometry(int32_t slot, geometry_value geometry) { set_geometry(slot, &geometry); }
  void remove_from_rtree(int32_t slot);
  // Recomputes the extent when dirty.
  void extent();
  const velmo::extent& get_extent() {
    extent();
    return extent_;
  }
  void compute_centroids();
  bool centroids_computed() const { return label_points_computed_; }

  // ---- keys ----
  void set_index_field(int index, std::string_view key_field);
  void update_index(int index, bool clear, int32_t id);
  void update_indexes(bool clear, int32_t id);
  void update_current_indexes();
  // The id under the key in index 0 whose record still gives that key
  // (cursor on it), else 0.
  int32_t seek_key(std::string_view key);
  int32_t find_key(std::string_view key) { return seek_key(key); }
  bool seek_by_key(std::string_view key);
  // Appends to ids every id of index 1 under the key whose record still
  // gives it; returns their number. The last record examined stays current.
  int32_t find_key_all(std::string_view key, std::vector<int32_t>& ids);
  const tolm_alfa_unique_index& unique_index() const { return index0_; }
  const tolm_alfa_index& multi_index() const { return index1_; }

  // ---- removal and copying ----
  // Removes the record with that id (ids == null) or every record whose id
  // is in ids, rebuilding slots, R-tree and indexes in one pass.
  void remove(int32_t id, const std::set<int32_t>* ids = nullptr);
  void remove_picked(pick_set& picks);
  // Empties the recordset; keep = false only from the destructor.
  void clear(bool keep = true);
  // Copies the source's record (its current one when source_id is 0) with
  // its geometry and the values whose columns match by name.
  void copy_record(recordset& source, int32_t source_id, int32_t new_id);
  void reserve_strings(size_t n);
  // Room for n records in all, so that loading them moves no array.
  void reserve(size_t n);

  // ---- reply rows (reply_rows.cpp) ----
  // Loads `rows` rows of a reply stream (format in reply_rows.cpp) from the
  // store's read position, after the existing records. False when the
  // payload was cut: it ended before a row or a value's presence byte.
  bool read_bin_store(bin_store& store, std::string_view mapping,
                      const std::vector<typed_value>& columns, uint32_t rows);

  // ---- builders and cuts (recordset_builders.cpp) ----
  int32_t add_point(int32_t id, double x, double y);
  int32_t add_quad(int32_t id, const geo_point& p1, const geo_point& p2, const geo_point& p3,
                   const geo_point& p4);
  int32_t add_rectangle(double x1, double y1, double x2, double y2);
  // Raster recordsets only, when the image can be opened; 0 otherwise.
  int32_t add_raster_file(const std::string& path, double x1, double y1, double x2, double y2);
  int32_t add_raster_world_file(const std::string& path, int32_t width, int32_t height);
  int32_t add_ntt_geometry(const ntt_geometry& result);
  // result = p minus every record polygon whose box overlaps p's, except
  // the record with id `spare`.
  void polygon_minus_records(const polygon& p, int32_t spare, polygon& result);
  void subtract_polygon(const polygon& p);
  void subtract_records(const std::set<int32_t>& ids);

  // ---- schema, server source and store fillers (recordset_source.cpp) ----
  // Makes the schema the column definition of the records, sharing its
  // ownership. Records already held are laid out anew by it: their values
  // are dropped, their geometry, box and label point kept; the key indexes
  // are rebuilt. Null leaves the recordset without columns.
  void set_schema(std::shared_ptr<record_schema> schema);
  // Keeps the source and prepares the first store filler to write records
  // in the source's layout: a constant per source column (a copy of the
  // column's value under its name) and the field list "c:A,c:B,...".
  void bind_source(std::shared_ptr<const source_description> source);
  const source_description* source() const { return source_.get(); }
  // Store filler setup 0 or 1.
  filler_setup& filler(int i) { return fillers_[i == 0 ? 0 : 1]; }
  const filler_setup& filler(int i) const { return fillers_[i == 0 ? 0 : 1]; }

  // ---- access ----
  const std::string& name() const { return name_; }
  geometry_kind kind() const { return kind_; }
  record_schema* schema() const { return schema_; }
  RTree& rtree() { return *rtree_; }
  uint32_t last_id() const { return last_id_; }
  bool modified() const { return modified_; }
  void set_modified(bool m) { modified_ = m; }
  const id_map_type& id_map() const { return ids_; }
  // -1 when the id is absent.
  int32_t slot_of(int32_t id) const;
  int32_t id_of_slot(int32_t slot) const { return slot_ids_[size_t(slot)]; }
  record* record_at(int32_t slot) const { return records_[size_t(slot)]; }
  geometry_value* geometry_at(int32_t slot) const { return geometries_[size_t(slot)]; }
  const string_pool& strings() const { return pool_; }
  bool is_raster() const { return raster_path_column != -1; }

  void register_pick_set(pick_set* p) { pick_sets_.insert(p); }
  void unregister_pick_set(pick_set* p) { pick_sets_.erase(p); }

  // ---- layer settings (read and written through the layer environment) ----
  bool on_off = true;
  bool snap = false;
  bool pickable = true;
  double draw_rect_window = 5.0;
  double line_buffer_size = 5.0;
  uint8_t drawing_polygon_cut = 0;  // 0 none, 1 polygon_minus_records, 2 subtract_polygon
  double edit_scale_max = 0.0;
  bool lock_edit = false;
  bool auto_load = false;
  double deltax = 0.0, deltay = 0.0;
  float transparency_factor = 1.0f, contrast_factor = 1.0f, saturation_factor = 1.0f,
        brightness_factor = 0.0f, gamma_factor = 1.0f;
  int32_t raster_path_column = -1;
  int32_t raster_tile_name_mode = 0;  // "raster_tolm_format"
  int32_t raster_x_constant = 1000000;  // "raster_x_costant"
  int32_t raster_y_constant = 3500000;  // "raster_y_costant"
  int32_t raster_transparent = 0;

 private:
  friend class pick_set;

  void set_cursor(id_map_type::iterator it);
  void refresh_label_point(int32_t slot);
  void rtree_insert(int32_t slot);
  // Appends a record; the box and label point are already computed (or
  // absent). Returns the id, 0 when refused.
  int32_t append(int32_t id, object_pool<geometry_value>::ptr geometry, const double* box,
                 const double* label);
  // Key text of the record for an index, by column or field expression.
  std::string key_text(int index, const record& r) const;
  void add_to_index(int index, int32_t key_column, const record& r, int32_t id);
  int32_t key_column(int index) const;
  tolm_index_base& index(int i) { return i == 0 ? static_cast<tolm_index_base&>(index0_) : index1_; }

  std::string name_;
  geometry_kind kind_;
  record_schema* schema_ = nullptr;
  std::unique_ptr<record_schema> owned_schema_;
  std::shared_ptr<record_schema> shared_schema_;
  std::shared_ptr<const source_description> source_;
  filler_setup fillers_[2];
  bool interior_label_point_ = true;
  int32_t label_search_steps_ = 2;
  uint32_t last_id_ = 0;
  // Records and geometries come from pools declared before the arrays that
  // hold them, so the arrays are emptied first.
  object_pool<geometry_value> geometry_pool_;
  object_pool<record> record_pool_;
  pool_vector<geometry_value> geometries_{geometry_pool_};
  pool_vector<record> records_{record_pool_};
  id_map_type::iterator cursor_;
  record* current_record_ = nullptr;
  geometry_value* current_geometry_ = nullptr;
  std::set<pick_set*> pick_sets_;
  id_map_type ids_;  // id -> slot
  std::vector<int32_t> slot_ids_;   // slot -> id
  std::unique_ptr<RTree> rtree_;
  tolm_alfa_unique_index index0_;
  tolm_alfa_index index1_;
  velmo::extent extent_;
  bool extent_dirty_ = false;
  bool modified_ = false;
  string_pool pool_;
  change_callback callback_ = nullptr;
  change_callback saved_callback_ = nullptr;
  void* callback_user_ = nullptr;
  bool label_points_computed_ = false;
};

// The box of a geometry value by kind, in x1, y1, x2, y2 order; false when
// the value holds no geometry of the kind.
bool geometry_box(geometry_kind kind, const geometry_value& g, double box[4]);

}  // namespace velmo
