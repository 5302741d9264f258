// Text-key indexes of a recordset: key text -> record id.
//
// tolm_alfa_unique_index holds at most one id per key; tolm_alfa_index any
// number, equal keys kept in the order they were added. Keys compare as byte
// strings (case-sensitive, a prefix before the longer text). The index never
// evaluates keys: the recordset sets key_field (a column name or a field
// expression, empty when the index is unused) and adds the key texts.
//
// Entries live in map nodes drawn from the index's own pool.
//
// Ownership: an index owns its entries. Thread-safety: none.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/object_pool.h"

namespace velmo {

class tolm_index_base {
 public:
  virtual ~tolm_index_base() = default;
  virtual void clear() = 0;
  // Enters key -> id; the result tells whether a new entry was made.
  virtual bool add(const std::string& key, int32_t id) = 0;

  std::string key_field;
};

class tolm_alfa_unique_index final : public tolm_index_base {
 public:
  using map_type =
      std::map<std::string, int32_t, std::less<>, pool_allocator<std::pair<const std::string, int32_t>>>;
  void clear() override { entries_.clear(); }
  // A new key: entered, true. An existing key: its id becomes `id`, false.
  bool add(const std::string& key, int32_t id) override;
  // The id under key, 0 when the key is absent.
  int32_t find(std::string_view key) const;
  size_t size() const { return entries_.size(); }
  const map_type& entries() const { return entries_; }

 private:
  map_type entries_;
};

class tolm_alfa_index final : public tolm_index_base {
 public:
  using map_type = std::multimap<std::string, int32_t, std::less<>,
                                 pool_allocator<std::pair<const std::string, int32_t>>>;
  void clear() override { entries_.clear(); }
  // Always enters (key, id), after any equal keys; true.
  bool add(const std::string& key, int32_t id) override;
  // The entries under key, in the order they were added.
  std::pair<map_type::const_iterator, map_type::const_iterator> equal_range(std::string_view key) const {
    return entries_.equal_range(key);
  }
  size_t size() const { return entries_.size(); }
  const map_type& entries() const { return entries_; }

 private:
  map_type entries_;
};

}  // namespace velmo
