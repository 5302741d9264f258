// object_pool: objects of one type made in blocks and recycled through a
// free list, for owners that make and drop many small objects of one type
// (the records and geometries of a recordset): one allocation per block
// instead of one per object.
//
// make(args...) constructs an object and returns an object_pool::ptr, a
// unique_ptr whose deleter destroys the object and gives its storage back
// to the pool. A default ptr holds nothing and deletes nothing.
//
// pool_vector<T>: an array of objects of one pool that holds plain
// pointers (one pointer a slot, not a pointer and its pool) and gives each
// object back to the pool when it leaves the array.
//
// Ownership: the pool owns the blocks and frees them when destroyed; every
// ptr it made must be gone by then (declare the pool before the containers
// that hold its ptrs). Storage is reused but never returned early.
// Thread-safety: none; a pool and its ptrs belong to one thread.
//
// pool_allocator<T>: an allocator for node containers (std::map, std::set)
// that serves single-object requests from a slot_arena of blocks, so a map
// that grows by one node at a time makes one allocation per block. Other
// requests (arrays, or a node size the arena was not fixed to) go to
// operator new. Each default-made allocator has an arena of its own, shared
// by its copies and rebinds (a container and its nodes) and freed with the
// last of them; freed nodes are reused, blocks are returned only then.
// Containers keep their own allocators on copy assignment and take the
// source's on move assignment and swap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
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

// Fixed-size untyped slots in blocks; the first take fixes the slot size.
class slot_arena {
 public:
  slot_arena() = default;
  slot_arena(const slot_arena&) = delete;
  slot_arena& operator=(const slot_arena&) = delete;

  // Null when the request does not fit this arena's slots.
  void* take(size_t size, size_t align) {
    if (!fits(size, align)) return nullptr;
    if (free_) {
      void* p = free_;
      free_ = *static_cast<void**>(p);
      return p;
    }
    if (blocks_.empty() || used_in_last_ == block_slots) {
      blocks_.emplace_back(new std::max_align_t[block_slots * slot_size_ / sizeof(std::max_align_t)]);
      used_in_last_ = 0;
    }
    return reinterpret_cast<std::byte*>(blocks_.back().get()) + slot_size_ * used_in_last_++;
  }
  // False when p did not come from take (the request did not fit).
  bool give(void* p, size_t size, size_t align) {
    if (slot_size_ == 0 || size != request_size_ || align > alignof(std::max_align_t)) return false;
    *static_cast<void**>(p) = free_;
    free_ = p;
    return true;
  }

 private:
  static constexpr size_t block_slots = 256;
  size_t slot_size_ = 0;
  size_t request_size_ = 0;
  std::vector<std::unique_ptr<std::max_align_t[]>> blocks_;
  size_t used_in_last_ = 0;
  void* free_ = nullptr;

  bool fits(size_t size, size_t align) {
    if (align > alignof(std::max_align_t)) return false;
    if (slot_size_ == 0) {
      constexpr size_t a = alignof(std::max_align_t);
      slot_size_ = (std::max(size, sizeof(void*)) + a - 1) / a * a;
      request_size_ = size;
    }
    return size == request_size_;
  }
};

template <class T>
class pool_allocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  pool_allocator() : arena_(std::make_shared<slot_arena>()) {}
  template <class U>
  pool_allocator(const pool_allocator<U>& other) noexcept : arena_(other.arena_) {}
  // A copied container starts an arena of its own.
  pool_allocator select_on_container_copy_construction() const { return pool_allocator(); }

  T* allocate(size_t n) {
    if (n == 1) {
      if (void* p = arena_->take(sizeof(T), alignof(T))) return static_cast<T*>(p);
    }
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n == 1 && arena_->give(p, sizeof(T), alignof(T))) return;
    std::allocator<T>().deallocate(p, n);
  }

  template <class U>
  bool operator==(const pool_allocator<U>& other) const noexcept {
    return arena_ == other.arena_;
  }

 private:
  template <class U>
  friend class pool_allocator;
  std::shared_ptr<slot_arena> arena_;
};

template <class T>
class pool_vector {
 public:
  using ptr = typename object_pool<T>::ptr;

  explicit pool_vector(object_pool<T>& pool) : pool_(&pool) {}
  ~pool_vector() { clear(); }
  pool_vector(const pool_vector&) = delete;
  pool_vector& operator=(const pool_vector&) = delete;
  // Takes the other's objects (both must come from the same pool).
  pool_vector& operator=(pool_vector&& other) noexcept {
    if (this != &other) {
      clear();
      items_ = std::move(other.items_);
      other.items_.clear();
    }
    return *this;
  }

  T* operator[](size_t i) const { return items_[i]; }
  T* back() const { return items_.back(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  size_t capacity() const { return items_.capacity(); }
  void reserve(size_t n) { items_.reserve(n); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  void push_back(ptr p) {
    items_.push_back(p.get());
    p.release();
  }
  // The object of slot i, out of the array (the slot holds nothing then).
  ptr take(size_t i) {
    return ptr(std::exchange(items_[i], nullptr), typename object_pool<T>::deleter{pool_});
  }
  // Puts an object into slot i, giving back the one there.
  void reset(size_t i, ptr p = ptr()) {
    take(i);
    items_[i] = p.release();
  }
  void clear() {
    for (size_t i = 0; i < items_.size(); ++i) take(i);
    items_.clear();
  }

 private:
  object_pool<T>* pool_;
  std::vector<T*> items_;
};

}  // namespace velmo
