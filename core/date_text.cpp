#include "core/date_text.h"

#include "core/text_utils.h"
#include "platform/base/clock.h"
#include "platform/base/local_time.h"

namespace velmo {
namespace {

std::string padded(int32_t v, size_t width) { return lpad_zero(int_to_string(v), width); }

int32_t field(std::string_view text, size_t at, size_t width) {
  return string_to_int(text.substr(at, width));
}

// The characters at [at, at + width), clipped to the text.
std::string piece(std::string_view text, size_t at, size_t width) {
  return at >= text.size() ? std::string() : std::string(text.substr(at, width));
}

platform::local_fields now_local() {
  platform::local_fields f;
  platform::to_local(platform::wall_seconds(), f);
  return f;
}

}  // namespace

std::string current_date_text() {
  platform::local_fields f = now_local();
  return padded(f.year, 4) + padded(f.month, 2) + padded(f.day, 2);
}

std::string current_time_text() {
  platform::local_fields f = now_local();
  return padded(f.hour, 2) + padded(f.minute, 2) + padded(f.second, 2);
}

std::string current_datetime_text() {
  // One reading for both halves, so midnight cannot split them.
  platform::local_fields f = now_local();
  return format_compact_datetime(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

std::string format_compact_datetime(int32_t year, int32_t month, int32_t day, int32_t hour,
                                    int32_t minute, int32_t second) {
  return padded(year, 4) + padded(month, 2) + padded(day, 2) + padded(hour, 2) +
         padded(minute, 2) + padded(second, 2);
}

void parse_compact_date_fields(std::string_view text, int32_t& year, int32_t& month,
                               int32_t& day, int32_t& hour, int32_t& minute,
                               int32_t& second) {
  if (text.size() == 6) {
    hour = field(text, 0, 2);
    minute = field(text, 2, 2);
    second = field(text, 4, 2);
    return;
  }
  if (text.size() >= 8) {
    year = field(text, 0, 4);
    month = field(text, 4, 2);
    day = field(text, 6, 2);
  }
  if (text.size() >= 14) {
    hour = field(text, 8, 2);
    minute = field(text, 10, 2);
    second = field(text, 12, 2);
  }
}

bool parse_compact_date(std::string_view text, std::tm& out) {
  if (text.size() < 8) return false;
  std::tm tm{};
  tm.tm_year = field(text, 0, 4) - 1900;
  tm.tm_mon = field(text, 4, 2) - 1;
  tm.tm_mday = field(text, 6, 2);
  tm.tm_hour = text.size() > 8 ? field(text, 8, 2) : 0;
  tm.tm_min = text.size() > 10 ? field(text, 10, 2) : 0;
  tm.tm_sec = text.size() > 12 ? field(text, 12, 2) : 0;
  tm.tm_wday = -1;
  tm.tm_yday = -1;
  tm.tm_isdst = -1;
  out = tm;
  return true;
}

std::string previous_second_text(std::string_view text) {
  std::tm tm;
  if (!parse_compact_date(text, tm)) return {};
  platform::local_fields f;
  f.year = tm.tm_year + 1900;
  f.month = tm.tm_mon + 1;
  f.day = tm.tm_mday;
  f.hour = tm.tm_hour;
  f.minute = tm.tm_min;
  f.second = tm.tm_sec;
  int64_t t;
  if (!platform::from_local(f, t) || !platform::to_local(t - 1, f)) return {};
  return format_compact_datetime(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

std::string apply_date_mask(std::string_view date, std::string_view mask) {
  if (date.empty()) return {};
  std::string out = to_upper(mask);
  out = replace_all(out, "YYYY", piece(date, 0, 4));
  out = replace_all(out, "MM", piece(date, 4, 2));
  out = replace_all(out, "DD", piece(date, 6, 2));
  if (date.size() > 8) {
    std::string hour = piece(date, 8, 2);
    out = replace_all(out, "HH24", hour);
    out = replace_all(out, "HH", hour);
    out = replace_all(out, "MI", piece(date, 10, 2));
    out = replace_all(out, "SS", piece(date, 12, 2));
  }
  return out;
}

std::u16string apply_date_mask_w(std::u16string_view date, std::u16string_view mask) {
  return to_wide(apply_date_mask(to_narrow(date), to_narrow(mask)));
}

std::string format_date_text(std::string_view date) {
  return apply_date_mask(date, date.size() == 8 ? kDateMask : kDateTimeMask);
}

std::u16string format_date_text_w(std::u16string_view date) {
  return to_wide(format_date_text(to_narrow(date)));
}

}  // namespace velmo
