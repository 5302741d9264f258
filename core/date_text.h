// Compact date texts and their display forms, in the machine's local time.
//
//   compact date       YYYYMMDD         (8 digits)
//   compact time       HHMISS           (6 digits, hour 00..23)
//   compact date-time  YYYYMMDDHHMISS   (14 digits)
//
// Masks replace, after upper-casing the mask, "YYYY", "MM", "DD" (in that
// order) and, only for texts longer than 8 characters, "HH24", "HH", "MI",
// "SS". The display masks are "DD/MM/YYYY" and "DD/MM/YYYY HH:MI:SS".
// Fields a text is too short to carry count as absent: their tokens become
// empty. The clock readings go through platform::current_clock(), so tests
// can fix the time. All functions are safe from any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace velmo {

inline constexpr std::string_view kDateMask = "DD/MM/YYYY";
inline constexpr std::string_view kDateTimeMask = "DD/MM/YYYY HH:MI:SS";

std::string current_date_text();
std::string current_time_text();
std::string current_datetime_text();

// Each field zero-padded to 4, 2, 2, 2, 2, 2 digits.
std::string format_compact_datetime(int32_t year, int32_t month, int32_t day, int32_t hour,
                                    int32_t minute, int32_t second);

// A 6-character text sets hour, minute, second; a text of 8 or more sets
// year, month, day, and one of 14 or more also the time. Fields the text does
// not carry keep the caller's values.
void parse_compact_date_fields(std::string_view text, int32_t& year, int32_t& month,
                               int32_t& day, int32_t& hour, int32_t& minute,
                               int32_t& second);

// Fills a calendar record (month from 0, year from 1900, week day, year day
// and daylight saving -1: not given). Time fields the text does not carry
// are 0. False, record untouched, for a text shorter than 8 characters.
bool parse_compact_date(std::string_view text, std::tm& out);

// The compact date-time text of one second earlier (local time, daylight
// saving decided for that time). "" for a text shorter than 8 characters.
std::string previous_second_text(std::string_view text);

// "" for an empty date.
std::string apply_date_mask(std::string_view date, std::string_view mask);
std::u16string apply_date_mask_w(std::u16string_view date, std::u16string_view mask);
// apply_date_mask with kDateMask for an 8-character text, else kDateTimeMask.
std::string format_date_text(std::string_view date);
std::u16string format_date_text_w(std::u16string_view date);

}  // namespace velmo
