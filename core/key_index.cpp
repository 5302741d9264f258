#include "core/key_index.h"

namespace velmo {

bool tolm_alfa_unique_index::add(const std::string& key, int32_t id) {
  auto [it, inserted] = entries_.try_emplace(key, id);
  if (!inserted) it->second = id;
  return inserted;
}

int32_t tolm_alfa_unique_index::find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? 0 : it->second;
}

bool tolm_alfa_index::add(const std::string& key, int32_t id) {
  // multimap::emplace places an equal key after the existing ones.
  entries_.emplace(key, id);
  return true;
}

}  // namespace velmo
