// Clearing secrets (passwords) from memory once they are used, so the bytes
// do not linger in freed buffers. The writes go through a volatile pointer
// so the compiler cannot drop them as dead stores. Any thread, one value at
// a time.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Zeroes n bytes at `bytes` (a caller's fixed-size area).
inline void wipe_secret(char* bytes, size_t n) {
  volatile char* p = bytes;
  for (size_t i = 0; i < n; ++i) p[i] = 0;
}

// Zeroes the text's characters, then empties it.
template <class Text>
void wipe_secret(Text& text) {
  volatile typename Text::value_type* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

}  // namespace platform

namespace platform {

// Zeroes a program argument in place (argv[i]), so that process lists
// (/proc/PID/cmdline, ps) no longer show it; call it once the value is
// copied. Null is ignored. The thread that owns main's arguments.
inline void wipe_argument(char* argument) {
  if (!argument) return;
  size_t n = 0;
  while (argument[n] != '\0') ++n;
  wipe_secret(argument, n);
}

}  // namespace platform
