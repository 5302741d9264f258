#include "mapctl/map_layer.h"

#include <variant>

#include "core/geometry_measures.h"
#include "core/record_filter.h"
#include "core/text_utils.h"

namespace velmo {

map_layer::map_layer(std::string layer_name, velmo::recordset* rs)
    : name(std::move(layer_name)), kind_(layer_kind::data), recordset_(rs) {}

map_layer::map_layer(std::string layer_name, velmo::pick_set* picks)
    : name(std::move(layer_name)),
      kind_(layer_kind::selection),
      recordset_(picks->source()),
      pick_set_(picks) {}

// ---- record loop ----

void map_layer::first() {
  if (!pick_set_) {
    recordset_->first();
    return;
  }
  pick_set_->first();
  if (!pick_set_->eof()) recordset_->seek(pick_set_->current_id());
}

bool map_layer::eof() const { return pick_set_ ? pick_set_->eof() : recordset_->eof(); }

void map_layer::next() {
  if (!pick_set_) {
    recordset_->next();
    return;
  }
  pick_set_->next();
  if (!pick_set_->eof()) recordset_->seek(pick_set_->current_id());
}

bool map_layer::seek(int32_t id) {
  if (!pick_set_) return recordset_->seek(id);
  if (!pick_set_->seek(id)) return false;
  recordset_->seek(id);
  return true;
}

int32_t map_layer::current_id() const {
  return pick_set_ ? pick_set_->current_id() : recordset_->current_id();
}

int32_t map_layer::count() const { return pick_set_ ? pick_set_->count() : recordset_->count(); }

// ---- typed access ----

std::string map_layer::get_text(std::string_view column) const {
  const record* r = current_record();
  return r ? r->get_text(column) : std::string();
}
std::string map_layer::get_text_at(int32_t index) const {
  const record* r = current_record();
  return r ? r->get_text_at(index) : std::string();
}
std::u16string map_layer::get_wtext(std::string_view column) const {
  const record* r = current_record();
  return r ? r->get_wtext(column) : std::u16string();
}
std::u16string map_layer::get_wtext_at(int32_t index) const {
  const record* r = current_record();
  return r ? r->get_wtext_at(index) : std::u16string();
}
int32_t map_layer::get_long(std::string_view column) const {
  const record* r = current_record();
  return r ? r->get_long(column) : 0;
}
int32_t map_layer::get_long_at(int32_t index) const {
  const record* r = current_record();
  return r ? r->get_long_at(index) : 0;
}
double map_layer::get_double(std::string_view column) const {
  const record* r = current_record();
  return r ? r->get_double(column) : 0.0;
}
double map_layer::get_double_at(int32_t index) const {
  const record* r = current_record();
  return r ? r->get_double_at(index) : 0.0;
}
bool map_layer::is_null(std::string_view column) const {
  const record* r = current_record();
  return r ? r->is_null(column) : true;
}
bool map_layer::is_null_at(int32_t index) const {
  const record* r = current_record();
  return r ? r->is_null_at(index) : true;
}

void map_layer::after_set() {
  recordset_->set_modified(true);
  notify();
}

void map_layer::set_text(std::string_view column, std::string_view text) {
  if (record* r = current_record()) {
    r->set_text(column, text);
    after_set();
  }
}
void map_layer::set_wtext(std::string_view column, std::u16string_view text) {
  if (record* r = current_record()) {
    r->set_wtext(column, text);
    after_set();
  }
}
void map_layer::set_long(std::string_view column, int32_t value) {
  if (record* r = current_record()) {
    r->set_long(column, value);
    after_set();
  }
}
void map_layer::set_double(std::string_view column, double value) {
  if (record* r = current_record()) {
    r->set_double(column, value);
    after_set();
  }
}
void map_layer::set_null(std::string_view column) {
  if (record* r = current_record()) {
    r->set_null(column);
    r->set_modified(true);
    after_set();
  }
}

// ---- keys and expressions ----

void map_layer::update_indexes() {
  if (current_record()) recordset_->update_current_indexes();
}

std::string map_layer::eval_expression(std::string_view expression) const {
  const record* r = current_record();
  return r ? r->eval_expression(expression) : std::string();
}

int32_t map_layer::find_by_key(std::string_view key, std::vector<int32_t>& ids) const {
  // The index keeps a key its record no longer gives; seek_key checks.
  const int32_t id = recordset_->seek_key(key);
  if (id == 0) return 0;
  ids.push_back(id);
  return 1;
}

std::string map_layer::lookup_expression(std::string_view key, std::string_view expression) {
  // The index alone: a key not found leaves the current record alone.
  const int32_t id = recordset_->unique_index().find(key);
  if (id == 0 || !seek(id)) return std::string();
  return eval_expression(expression);
}

std::string map_layer::lookup_expression_int(int32_t key, std::string_view expression) {
  return lookup_expression(int_to_string(key), expression);
}

bool map_layer::seek_key(std::string_view key) {
  int32_t id = recordset_->seek_key(key);
  return id != 0 && seek(id);
}

// ---- whole-layer operations ----

namespace {

double current_area(const map_layer& layer) {
  const geometry_value* g = layer.current_geometry();
  const polygon* p = g ? std::get_if<polygon>(g) : nullptr;
  return p ? polygon_area(*p) : 0.0;
}

}  // namespace

double map_layer::area(int32_t id) {
  if (recordset_->kind() != geometry_kind::polygon) return 0.0;
  if (id != 0) return seek(id) && current_record() ? current_area(*this) : 0.0;
  double sum = 0.0;
  for (first(); !eof(); next()) sum += current_area(*this);
  return sum;
}

void map_layer::copy_record(map_layer& destination, int32_t source_id, int32_t new_id) {
  destination.recordset()->copy_record(*recordset_, source_id, new_id);
  notify();
}

void map_layer::copy_current_to(map_layer& destination) {
  int32_t id = current_id();
  // Without a current record there is nothing to copy (id 0 would mean
  // "the recordset's current record", which may be another one).
  if (id == 0) return;
  copy_record(destination, id, 0);
}

void map_layer::clear() {
  if (pick_set_) {
    pick_set_->clear();
  } else {
    recordset_->clear(true);
  }
  notify();
}

void map_layer::remove_ids(int32_t id, const std::set<int32_t>* ids) {
  if (pick_set_) {
    pick_set_->remove(id, ids);
  } else {
    recordset_->remove(id, ids);
  }
}

void map_layer::delete_picked(velmo::pick_set& picks) { recordset_->remove_picked(picks); }

bool map_layer::pick_current() {
  if (!pick_set_ || !current_record()) return false;
  return pick_set_->add(recordset_->current_id());
}

int32_t map_layer::pick_matching(const record_filter* filter, bool keep) {
  if (!pick_set_ || !filter) return 0;
  if (!keep) pick_set_->clear();
  const int32_t total = recordset_->count();
  int32_t done = 0;
  int32_t picked = 0;
  if (on_progress) on_progress(on_progress_data, progress_value(), total, 0);
  for (recordset_->first(); !recordset_->eof(); recordset_->next()) {
    const record* r = recordset_->current_record();
    if (!filter->rejects(*r, recordset_->current_geometry(), recordset_->kind())) {
      ++picked;
      pick_set_->add(recordset_->current_id());
    }
    ++done;
    if (on_progress) on_progress(on_progress_data, progress_value(), total, done);
  }
  return picked;
}

void map_layer::edit_current_geometry(bool begin) {
  if (!current_record()) return;
  const int32_t slot = recordset_->current_slot();
  if (begin) {
    recordset_->remove_from_rtree(slot);
  } else {
    recordset_->set_geometry(slot, nullptr);
  }
}

}  // namespace velmo
