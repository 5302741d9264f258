// object_pool: objects of one type made in blocks and recycled through a
// free list, for owners that make and drop many small objects of one type
// (the records and geometries of a recordset): one allocation per block
// instead of one per object.
//
// make(args...) constructs an object and returns an object_pool::ptr, a
// unique_ptr whose deleter destroys the object and gives its storage back
// to the pool. A default ptr holds nothing and deletes nothing.
//
// Ownership: the pool owns the blocks and frees them when destroyed; every
// ptr it made must be gone by then (declare the pool before the containers
// that hold its ptrs). Storage is reused but never returned early.
// Thread-safety: none; a pool and its ptrs belong to one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace velmo {

template <class T>
class object_pool {
 public:
  struct deleter {
    object_pool* pool = nullptr;
    void operator()(T* p) const { pool->destroy(p); }
  };
  using ptr = std::unique_ptr<T, deleter>;

  explicit object_pool(size_t block_objects = 256) : block_objects_(block_objects ? block_objects : 1) {}
  object_pool(const object_pool&) = delete;
  object_pool& operator=(const object_pool&) = delete;

  template <class... Args>
  ptr make(Args&&... args) {
    slot* s = take();
    T* p;
    try {
      p = ::new (static_cast<void*>(s->bytes)) T(std::forward<Args>(args)...);
    } catch (...) {
      give(s);
      throw;
    }
    return ptr(p, deleter{this});
  }

 private:
  union slot {
    slot* next;
    alignas(T) std::byte bytes[sizeof(T)];
  };

  slot* take() {
    if (free_) {
      slot* s = free_;
      free_ = s->next;
      return s;
    }
    if (used_in_last_ == block_objects_ || blocks_.empty()) {
      blocks_.emplace_back(new slot[block_objects_]);
      used_in_last_ = 0;
    }
    return &blocks_.back()[used_in_last_++];
  }
  void give(slot* s) {
    s->next = free_;
    free_ = s;
  }
  void destroy(T* p) {
    p->~T();
    give(reinterpret_cast<slot*>(p));
  }

  size_t block_objects_;
  std::vector<std::unique_ptr<slot[]>> blocks_;
  size_t used_in_last_ = 0;
  slot* free_ = nullptr;
};

}  // namespace velmo
