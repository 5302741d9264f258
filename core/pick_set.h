// pick_set: the selection of a layer, a set of record ids of one recordset
// (shown by the map as the layer named after the data layer plus
// "_picked").
//
// The set registers itself with its recordset, which keeps it in step: ids
// of removed records leave the set (one callback per id) and clearing the
// recordset empties it. The ids are not checked against the recordset: an
// id it lacks adds nothing to the extent. Every change marks the set
// modified (its extent is recomputed on demand) and fires the change
// callback.
//
// Ownership: the recordset is not owned and normally outlives the set; a
// recordset destroyed first detaches its sets, which then hold their ids
// over no records. The destructor unregisters the set.
// Thread-safety: none; the recordset's thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "core/extent.h"

namespace velmo {

class recordset;
using change_callback = void (*)(void* user);

class pick_set {
 public:
  pick_set(std::string name, recordset& rs);
  pick_set(const pick_set&) = delete;
  pick_set& operator=(const pick_set&) = delete;
  ~pick_set();

  // Frees the ids and the name.
  void destroy();
  void set_callback(change_callback fn, void* user);
  void notify() const {
    if (callback_) callback_(callback_user_);
  }

  int32_t count() const { return int32_t(ids_.size()); }
  // Id 0 adds every id of the recordset (true unless the set stays empty);
  // another id: false when present. Always marks modified and notifies.
  bool add(int32_t id);
  // True when the id was present and is erased (cursor to the next id).
  bool remove_id(int32_t id);
  // Without `other`: remove_id. With it: every present id of it erased
  // (one callback each), then one more callback.
  void remove(int32_t id, const std::set<int32_t>* other = nullptr);
  // Erases a present id (false) or adds an absent one (true).
  bool toggle(int32_t id);
  void clear();

  // Recomputes the extent when modified.
  void extent();
  const velmo::extent& get_extent() {
    extent();
    return extent_;
  }

  void first() { cursor_ = ids_.begin(); }
  void next() {
    if (cursor_ != ids_.end()) ++cursor_;
  }
  bool eof() const { return cursor_ == ids_.end(); }
  int32_t current_id() const { return eof() ? 0 : *cursor_; }
  bool seek(int32_t id) {
    cursor_ = ids_.find(id);
    return cursor_ != ids_.end();
  }
  bool contains(int32_t id) const { return ids_.count(id) != 0; }

  const std::string& name() const { return name_; }
  const std::set<int32_t>& ids() const { return ids_; }
  recordset* source() const { return recordset_; }
  bool modified() const { return modified_; }

  bool on_off = true;
  bool snap = false;
  bool pickable = true;

 private:
  friend class recordset;
  // Called by the recordset: a removed record's id leaves the set.
  void forget(int32_t id);
  // Called by the recordset when it is cleared.
  void drop_all();

  std::string name_;
  recordset* recordset_;
  std::set<int32_t> ids_;
  std::set<int32_t>::iterator cursor_;
  velmo::extent extent_;
  change_callback callback_ = nullptr;
  void* callback_user_ = nullptr;
  bool modified_ = false;
};

}  // namespace velmo
