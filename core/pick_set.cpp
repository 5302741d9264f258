#include "core/pick_set.h"

#include "core/recordset.h"

namespace velmo {

pick_set::pick_set(std::string name, recordset& rs) : name_(std::move(name)), recordset_(&rs) {
  cursor_ = ids_.begin();
  rs.register_pick_set(this);
}

pick_set::~pick_set() {
  if (recordset_) recordset_->unregister_pick_set(this);
}

void pick_set::destroy() {
  ids_.clear();
  cursor_ = ids_.end();
  name_.clear();
  name_.shrink_to_fit();
}

void pick_set::set_callback(change_callback fn, void* user) {
  callback_ = fn;
  callback_user_ = user;
}

bool pick_set::add(int32_t id) {
  modified_ = true;
  bool result;
  if (id == 0) {
    if (recordset_) {
      for (int32_t slot = 0; slot < recordset_->count(); ++slot) ids_.insert(recordset_->id_of_slot(slot));
    }
    result = !ids_.empty();
  } else {
    result = ids_.insert(id).second;
  }
  notify();
  return result;
}

bool pick_set::remove_id(int32_t id) {
  modified_ = true;
  auto it = ids_.find(id);
  if (it == ids_.end()) {
    cursor_ = ids_.end();
    return false;
  }
  cursor_ = ids_.erase(it);
  notify();
  return true;
}

void pick_set::remove(int32_t id, const std::set<int32_t>* other) {
  if (!other) {
    remove_id(id);
    return;
  }
  for (int32_t o : *other) {
    auto it = ids_.find(o);
    if (it == ids_.end()) continue;
    if (cursor_ == it) ++cursor_;
    ids_.erase(it);
    modified_ = true;
    notify();
  }
  notify();
}

bool pick_set::toggle(int32_t id) {
  modified_ = true;
  auto it = ids_.find(id);
  bool added = it == ids_.end();
  if (added) {
    ids_.insert(id);
  } else {
    if (cursor_ == it) ++cursor_;
    ids_.erase(it);
  }
  notify();
  return added;
}

void pick_set::clear() {
  modified_ = true;
  ids_.clear();
  cursor_ = ids_.begin();
  notify();
}

void pick_set::forget(int32_t id) {
  modified_ = true;
  auto it = ids_.find(id);
  if (it != ids_.end()) {
    if (cursor_ == it) ++cursor_;
    ids_.erase(it);
  }
  notify();
}

void pick_set::drop_all() {
  modified_ = true;
  ids_.clear();
  cursor_ = ids_.begin();
  notify();
}

void pick_set::extent() {
  if (!modified_) return;
  extent_ = {};
  modified_ = false;
  if (!recordset_) return;
  bool first_box = true;
  for (int32_t id : ids_) {
    int32_t slot = recordset_->slot_of(id);
    if (slot < 0) continue;
    const double* b = recordset_->record_at(slot)->bbox();
    if (!b) continue;
    if (first_box) {
      extent_ = {b[0], b[1], b[2], b[3]};
      first_box = false;
    } else {
      extent_.expand(b[0], b[1], b[2], b[3]);
    }
  }
}

}  // namespace velmo
