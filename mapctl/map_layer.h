// map_layer: the handle through which programs read and write the records
// shown on the map. A data layer stands for every record of its recordset;
// a selection layer (named after its data layer plus "_picked") stands for
// the records of that recordset whose ids are in its pick set. Both offer
// the same loop (first, eof, next, seek, current_id, count) in ascending
// id order and the same typed access to the current record, which is
// always the recordset's current record: walking a selection moves the
// data layer's current record too.
//
// Field access without a current record (an empty layer, past the end, a
// failed seek) reads 0, 0.0 or an empty text and writes nothing. Setters
// write the record (marking it modified), set the recordset's modified flag
// and fire the layer's own change callback; they touch neither the key
// indexes nor the recordset's callback (update_indexes does that).
//
// Visibility, snap and pickable flags live in the recordset (data layer) or
// the pick set (selection layer), so the two are switched independently.
//
// Ownership: the map control owns every layer, recordset and pick set; a
// layer owns nothing. Thread-safety: none; the user-interface thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/extent.h"
#include "core/pick_set.h"
#include "core/recordset.h"
#include "mapctl/host_callbacks.h"

namespace velmo {

class record_filter;
struct layer_style;
struct snap_candidate;
struct layer_theme;

enum class layer_kind : int32_t { data = 0, selection = 1 };

class map_layer {
 public:
  // A data layer over the recordset, or a selection layer over the pick
  // set's recordset.
  map_layer(std::string layer_name, velmo::recordset* rs);
  map_layer(std::string layer_name, velmo::pick_set* picks);
  map_layer(const map_layer&) = delete;
  map_layer& operator=(const map_layer&) = delete;

  std::string name;
  std::u16string description;  // empty: not listed in the layer panel
  bool point_picking = false;
  int32_t external_id = 0;
  // Drawing binding (map_control::set_layer_style / set_layer_theme): the
  // control's style and theme, or null. A layer with a theme is drawn only
  // through it. A data layer's binding stands for its recordset's, a
  // selection layer's for its pick set's.
  const layer_style* style = nullptr;
  const layer_theme* theme = nullptr;

  layer_kind kind() const { return kind_; }
  bool is_selection() const { return kind_ == layer_kind::selection; }
  velmo::recordset* recordset() const { return recordset_; }
  velmo::pick_set* pick_set() const { return pick_set_; }
  record_schema* schema() const { return recordset_->schema(); }
  bool is_pickable() const { return pick_set_ ? pick_set_->pickable : recordset_->pickable; }

  // ---- record loop ----
  void first();
  bool eof() const;
  void next();
  // False, loop at its end, when the id is absent (data layer) or not
  // picked (selection layer; the recordset's current record stays).
  bool seek(int32_t id);
  int32_t current_id() const;
  int32_t count() const;
  record* current_record() const { return recordset_->current_record(); }
  geometry_value* current_geometry() const { return recordset_->current_geometry(); }

  // ---- typed access to the current record ----
  std::string get_text(std::string_view column) const;
  std::string get_text_at(int32_t index) const;
  std::u16string get_wtext(std::string_view column) const;
  std::u16string get_wtext_at(int32_t index) const;
  int32_t get_long(std::string_view column) const;
  int32_t get_long_at(int32_t index) const;
  double get_double(std::string_view column) const;
  double get_double_at(int32_t index) const;
  // True also without a current record.
  bool is_null(std::string_view column) const;
  bool is_null_at(int32_t index) const;
  void set_text(std::string_view column, std::string_view text);
  void set_wtext(std::string_view column, std::u16string_view text);
  void set_long(std::string_view column, int32_t value);
  void set_double(std::string_view column, double value);
  void set_null(std::string_view column);

  // ---- keys and expressions ----
  // Adds the current record's key texts to both key indexes (nothing is
  // removed), then fires the recordset's callback.
  void update_indexes();
  std::string eval_expression(std::string_view expression) const;
  // Appends the id under the key in the unique key index when its record
  // still gives that key (recordset::seek_key; that record becomes
  // current); the count added.
  int32_t find_by_key(std::string_view key, std::vector<int32_t>& ids) const;
  // The expression for the record under the key ("" and the current record
  // left alone when no record has it).
  std::string lookup_expression(std::string_view key, std::string_view expression);
  std::string lookup_expression_int(int32_t key, std::string_view expression);
  // The record under the key becomes current; false when none has it or
  // the layer's seek fails.
  bool seek_key(std::string_view key);

  // ---- whole-layer operations ----
  // Polygon layers only (0.0 otherwise): the record's area, or with id 0
  // the sum over the layer's loop (the picked records of a selection).
  double area(int32_t id);
  // Copies the record (the current one for id 0; nothing when absent) into
  // the destination's recordset under new_id (0: automatic), then fires
  // this layer's callback.
  void copy_record(map_layer& destination, int32_t source_id, int32_t new_id);
  void copy_current_to(map_layer& destination);
  // Data layer: empties the recordset. Selection layer: empties the pick
  // set only. Then fires this layer's callback.
  void clear();
  // Data layer: removes the records; selection layer: unpicks the ids.
  void remove_ids(int32_t id, const std::set<int32_t>* ids = nullptr);
  // Removes every record picked in `picks` and empties it.
  void delete_picked(velmo::pick_set& picks);
  // Selection layer: picks the current record (false without one).
  bool pick_current();
  // Selection layer with a filter: picks every record of the recordset the
  // filter keeps (after emptying the pick set unless keep), reporting
  // progress once per record; the number of matches. 0 otherwise.
  int32_t pick_matching(const record_filter* filter, bool keep);
  // begin: takes the current record's box out of the R-tree before its
  // geometry changes in place; !begin: stores it back (box, R-tree,
  // modified flags, recordset callback).
  void edit_current_geometry(bool begin);

  // ---- id lists and progress (layer_ids.cpp) ----
  // Appends the ids whose boxes overlap the rectangle (R-tree search, in
  // the search's order), only the picked ones on a selection layer; the
  // count appended. The corners are put in order first; the tree's result
  // list is emptied afterwards, so no later reader sees a stale one.
  int32_t ids_in_box(const extent& rect, std::vector<int32_t>& ids) const;
  // Appends every id in ascending order (the picked ids on a selection
  // layer); the current record stays. The count appended.
  int32_t all_ids(std::vector<int32_t>& ids) const;
  // Calls the progress callback, when installed, with the progress value.
  void report_progress(int32_t total, int32_t done) const {
    if (on_progress) on_progress(on_progress_data, progress_value(), total, done);
  }

  // ---- record queries (record_queries.cpp, mapctl/record_queries.h) ----
  // Inserts the field's integer value of every record the filter passes
  // (every record without one); the number of records that passed.
  int32_t collect_long_values(std::string_view field, const record_filter* filter,
                              std::set<int32_t>& values);
  // Appends the snap candidates of the box (x1, y1, x2, y2); the count
  // appended.
  int32_t find_snap_points(const extent& box, bool all_vertices,
                           std::vector<snap_candidate>& found) const;

  // ---- polygon offset (polygon_shapes.cpp) ----
  // Polygon layers only: the record (0: every record of the loop; on a
  // selection layer only a picked one) becomes its buffer, grown by the
  // distance or shrunk for a negative one, as one valid polygon set
  // (polygon_buffer, core/geometry_offset.h: parts united, holes shrinking
  // as the polygon grows, mitred corners), and is stored again with the
  // recordset's notification; the layer does not fire. A record whose
  // buffer cannot be computed keeps its polygon.
  void offset_polygons(int32_t id, double distance);

  // ---- wiring ----
  void set_callback(change_callback fn, void* user) {
    on_change = fn;
    on_change_data = user;
  }
  void notify() const {
    if (on_change) on_change(on_change_data);
  }
  void set_progress_counter(const int32_t* counter) { progress_counter = counter; }
  void set_progress_callback(progress_callback fn, void* user) {
    on_progress = fn;
    on_progress_data = user;
  }
  int32_t progress_value() const { return progress_counter ? *progress_counter : 0; }

 private:
  void after_set();

  layer_kind kind_ = layer_kind::data;
  velmo::recordset* recordset_ = nullptr;
  velmo::pick_set* pick_set_ = nullptr;
  change_callback on_change = nullptr;
  void* on_change_data = nullptr;
  const int32_t* progress_counter = nullptr;
  progress_callback on_progress = nullptr;
  void* on_progress_data = nullptr;
};

}  // namespace velmo
