// NMEA 0183 sentences from a GPS receiver: assembling them from raw bytes,
// decoding GGA, VTG, GSA and GSV, and collecting GSV cycles.
//
// Everything here works on bytes from outside and keeps no more than one
// sentence: a sentence is "$", at most kMaxSentenceBytes - 1 more printable
// ASCII bytes, and a line feed. A sentence is decoded only when it carries
// "*" and a matching two-digit checksum and its text before the "*" stays
// within kMaxFieldText once every empty field holds a blank; fields are
// numbered from 0 (the identifier, "$GPGGA"), missing ones read as empty, and
// numbers read as decimals (leading blanks skipped, reading stops at the first
// character that does not fit, empty is 0). Latitude and longitude ignore
// their hemisphere letters. The four kinds are decoded from the talkers of
// the satellite systems: GP (GPS), GN (several systems at once), GL
// (GLONASS), GA (Galileo), GB (BeiDou) and GQ (QZSS). Plain values, one
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fieldviewer/gps_records.h"

namespace velmo::fieldviewer {

inline constexpr size_t kMaxSentenceBytes = 100;  // from "$" through the line feed
inline constexpr size_t kMaxFieldText = 99;

// Collects sentences from a byte stream. Bytes before a "$" are dropped; a
// "$" starts a sentence afresh; a byte that is not printable ASCII, CR or LF,
// or a sentence longer than kMaxSentenceBytes, throws away what was gathered.
class nmea_assembler {
 public:
  // True when the byte completed a sentence; sentence() then holds it, from
  // "$" through the line feed, until the next call.
  bool feed(char byte);
  const std::string& sentence() const { return text_; }

 private:
  std::string text_;
  bool open_ = false;
  bool done_ = false;
};

enum class nmea_kind { invalid, other, gga, vtg, gsa, gsv };

struct GsvMessage {
  int32_t messages = 0;  // in the cycle
  int32_t number = 0;    // of this message, from 1
  int32_t in_view = 0;
  GpsSatellite satellites[4] = {};
};

struct nmea_sentence {
  nmea_kind kind = nmea_kind::invalid;  // invalid: no "*", bad checksum, too long
  char talker[2] = {0, 0};              // of a decoded kind: "GP", "GN", ...
  GpsFixRecord fix;
  GpsCourseRecord course;
  GpsDopRecord dop;
  GsvMessage gsv;
};

// The checksum of the text between "$" and "*": the XOR of its bytes.
uint8_t nmea_checksum(std::string_view text);

// Decodes one sentence as nmea_assembler gives it (the line end optional).
nmea_sentence decode_nmea(std::string_view sentence);

// The GSV cycles in progress. A message numbered 1 starts a talker's cycle;
// a message is taken only when its talker and satellites in view match and
// its number follows the last one; entries go from (number - 1) * 4 on,
// never at or past the satellites in view nor past the twelfth. A receiver
// of several systems sends one cycle per talker, one after the other: the
// cycles of one run of GSV sentences add up, satellites in view summed and
// entries one talker's after another's, and each completed cycle delivers
// the sum so far. A cycle cut off by another talker's is dropped; a talker
// that begins again begins a new run. With GP alone that is one cycle at a
// time.
class gsv_cycle {
 public:
  // Any other sentence, valid or not, discards the cycles in progress.
  void clear() { *this = gsv_cycle(); }
  // clear() or take() as the sentence's kind asks.
  bool feed(const nmea_sentence& s) {
    if (s.kind != nmea_kind::gsv) {
      clear();
      return false;
    }
    return take(s.talker, s.gsv);
  }
  // True when this message completed a cycle; record() then holds the run's
  // sum.
  bool take(const char (&talker)[2], const GsvMessage& m);
  const GpsSatellitesRecord& record() const { return sum_; }

 private:
  GpsSatellitesRecord record_;  // the talker's cycle being collected
  GpsSatellitesRecord sum_;     // the cycles of the run completed so far
  char talker_[2] = {0, 0};
  std::string done_;  // the talkers whose cycles the run holds, two letters each
};

}  // namespace velmo::fieldviewer
