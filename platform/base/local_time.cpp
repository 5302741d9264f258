#include "platform/base/local_time.h"

#include <time.h>

namespace platform {

void reload_time_zone() { ::tzset(); }

bool to_local(int64_t seconds, local_fields& out) {
  time_t t = time_t(seconds);
  struct tm tm {};
  if (!::localtime_r(&t, &tm)) return false;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  return true;
}

bool from_local(const local_fields& in, int64_t& seconds) {
  struct tm tm {};
  tm.tm_year = in.year - 1900;
  tm.tm_mon = in.month - 1;
  tm.tm_mday = in.day;
  tm.tm_hour = in.hour;
  tm.tm_min = in.minute;
  tm.tm_sec = in.second;
  tm.tm_isdst = -1;
  tm.tm_wday = -1;
  time_t t = ::mktime(&tm);
  // mktime gives -1 both for failure and for 1969-12-31 23:59:59; the week
  // day tells them apart.
  if (t == time_t(-1) && tm.tm_wday == -1) return false;
  seconds = int64_t(t);
  return true;
}

}  // namespace platform
