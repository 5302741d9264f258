// A private X display for the tests of OpenGL windows: when DISPLAY names
// no display, start() runs an Xvfb server of its own (it picks a free
// display number itself, so tests may run side by side) and points DISPLAY
// at it; stop() closes the bitmap fonts' connection to it, ends the server
// and waits for it. Mesa renders there in
// software. Call start() before the toolkit's application object is made,
// stop() after it is gone; one thread.
#pragma once

#include <cstdint>
#include <string>

namespace platform::gl {

class private_display {
 public:
  private_display() = default;
  ~private_display() { stop(); }
  private_display(const private_display&) = delete;
  private_display& operator=(const private_display&) = delete;

  // True when a display is there (already, or started now); `error` says
  // why not.
  bool start(std::string* error = nullptr);
  void stop();

 private:
  int64_t pid_ = -1;
};

// Keeps the GL drivers mapped so far loaded until the process ends (call
// after a context was made): a leak report at exit can then name the driver's
// own allocations, which a suppression for "_dri.so" skips.
void keep_gl_drivers_loaded();

}  // namespace platform::gl
