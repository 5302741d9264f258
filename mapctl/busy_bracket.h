// busy_bracket: the map control's busy depth around one piece of blocking
// work (a layer command, or a service call's first repaint).
//
// Construction adds 1 to the depth and, when it has become 1, calls the
// host's repaint-now callback so that the map paints its wait prompt before
// the work starts. Destruction subtracts 1, sets the map-outdated flag and,
// when the depth is 0 again, calls the host's invalidate callback. Nested
// brackets therefore repaint once and invalidate once.
//
// A service call raises the depth only around its own repaint
// (repaint_before_blocking), so that a request sent from inside the
// repaint-now callback, or inside a bracket, does not repaint again.
//
// Borrows the control, which must outlive the bracket. Thread-safety: the
// control's thread; the callbacks run synchronously inside.
#pragma once

namespace velmo {

class map_control;

class busy_bracket {
 public:
  explicit busy_bracket(map_control& control);
  ~busy_bracket();
  busy_bracket(const busy_bracket&) = delete;
  busy_bracket& operator=(const busy_bracket&) = delete;

 private:
  map_control& control_;
};

// Adds 1 to the depth, calls the repaint-now callback when the depth has
// become 1, and takes the 1 off again; nothing else changes.
void repaint_before_blocking(map_control& control);

}  // namespace velmo
