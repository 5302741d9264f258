// Conversion between seconds since 1970 (UTC) and the machine's local
// calendar fields, with the time zone and daylight saving of the process
// (TZ). Thread-safe (re-entrant system calls).
#pragma once

#include <cstdint>

namespace platform {

struct local_fields {
  int32_t year = 1970;   // full year
  int32_t month = 1;     // 1..12
  int32_t day = 1;       // 1..31
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

// Reads TZ again (after a test or the program changes it).
void reload_time_zone();

// False only when the system cannot convert the value.
bool to_local(int64_t seconds, local_fields& out);
// The local fields as seconds; daylight saving is found by the system for
// that local time. Out-of-range fields are normalised (second -1 is the last
// second of the minute before). False when the system cannot convert them.
bool from_local(const local_fields& in, int64_t& seconds);

}  // namespace platform
