#include "core/key_index.h"

namespace velmo {

bool tolm_alfa_unique_index::add(const std::string& key, int32_t id) {
  // Keys often arrive in order (codes of a reply): append without a search.
  if (entries_.empty() || entries_.rbegin()->first < key) {
    entries_.emplace_hint(entries_.end(), key, id);
    return true;
  }
  auto [it, inserted] = entries_.try_emplace(key, id);
  if (!inserted) it->second = id;
  return inserted;
}

int32_t tolm_alfa_unique_index::find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? 0 : it->second;
}

bool tolm_alfa_index::add(const std::string& key, int32_t id) {
  // Both place an equal key after the existing ones.
  if (entries_.empty() || !(key < entries_.rbegin()->first)) {
    entries_.emplace_hint(entries_.end(), key, id);
  } else {
    entries_.emplace(key, id);
  }
  return true;
}

}  // namespace velmo
