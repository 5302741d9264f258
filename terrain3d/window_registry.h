// window_registry: the open windows of one kind, addressed by handle (the
// 1-based position). Adding appends and returns the new size; closing frees
// the window and nulls its slot; the array never shrinks until clear().
// Owns its windows. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace terrain3d {

template <class W>
class window_registry {
 public:
  int32_t add(std::unique_ptr<W> w) {
    slots_.push_back(std::move(w));
    return size();
  }
  // Null for an invalid handle.
  W* get(int32_t handle) const {
    if (handle <= 0 || handle > size()) return nullptr;
    return slots_[size_t(handle - 1)].get();
  }
  void close(int32_t handle) {
    if (get(handle)) slots_[size_t(handle - 1)].reset();
  }
  void clear() {
    for (auto& w : slots_) w.reset();
    slots_.clear();
  }
  int32_t size() const { return int32_t(slots_.size()); }

 private:
  std::vector<std::unique_ptr<W>> slots_;
};

}  // namespace terrain3d
