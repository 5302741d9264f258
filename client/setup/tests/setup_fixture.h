// The reference clock of the set-up tests: noon of 15 March 2026 (UTC, the
// same local day in every zone within eleven hours), so the soil filters
// are dated 20260315.
#pragma once

#include <cstdint>

#include "platform/base/clock.h"

namespace velmo::testing {

inline constexpr int64_t kReferenceNoon = 1773576000;
inline constexpr int64_t kDaySeconds = 86400;
inline constexpr const char* kReferenceDate = "20260315";

struct reference_clock {
  platform::manual_clock clock{kReferenceNoon};
  platform::scoped_clock installed{clock};
};

}  // namespace velmo::testing
