// Process-wide start-up and shut-down of the drawing library, as a use
// counter.
//
// Every InitGDIPlus::Initialize adds one use, to the object and to the
// process. The first use in the process runs the start hook; the release
// that brings the process count to 0 runs the stop hook, whichever object
// started it, so no module's instance shuts the library down under another
// that still uses it. The hooks are set by the drawing platform; without
// them only the counting happens. Thread-safe (a process-wide mutex).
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

  // Whether this object's use started the library.
  bool started() const { return started_; }
  int32_t use_count() const { return uses_; }

  static int32_t process_uses();
  static void set_hooks(void (*start)(), void (*stop)());

 private:
  bool release_on_destruction_;
  bool started_ = false;
  int32_t uses_ = 0;
};

}  // namespace velmo
