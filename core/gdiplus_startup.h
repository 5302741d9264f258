// Process-wide start-up and shut-down of the drawing library, done once per
// process even when several modules each carry their own starter.
//
// A process-wide marker tells whether the library is started. The first
// InitGDIPlus::Initialize while no marker is held sets it, runs the start
// hook and makes that object the starter; later calls, on any object, only
// count one use for that object. A release removes one of the object's uses;
// when the starter's own count reaches 0 it runs the stop hook and drops the
// marker, whatever other objects still count, and the next Initialize starts
// the library again. Releases of other objects only count down. The hooks
// are set by the drawing platform; without them only the bookkeeping
// happens. Thread-safe (a process-wide mutex).
#pragma once

#include <cstdint>

namespace velmo {

class InitGDIPlus {
 public:
  // release_on_destruction: the destructor releases one use (false for the
  // program's own instance, which its application object releases).
  explicit InitGDIPlus(bool release_on_destruction = true);
  virtual ~InitGDIPlus();
  InitGDIPlus(const InitGDIPlus&) = delete;
  InitGDIPlus& operator=(const InitGDIPlus&) = delete;

  void Initialize();
  // Removes one of this object's uses (nothing when it has none).
  void release();

  // Whether this object started the library and has not shut it down.
  bool started() const { return started_; }
  int32_t use_count() const { return uses_; }

  // Whether some object of the process holds the library started.
  static bool process_started();
  static void set_hooks(void (*start)(), void (*stop)());

 private:
  bool release_on_destruction_;
  bool started_ = false;
  int32_t uses_ = 0;
};

}  // namespace velmo
