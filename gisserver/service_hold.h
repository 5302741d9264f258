// Test hook: a service's run held at one of its named points, so that a test
// can stop the server while a request is pending there (before the save's
// commit, after it) and see what the client and the database make of it.
//
// arm_hold names a service and a point; the next run of that service that
// reaches the point (hold_point) waits there until release_holds(), the
// limit passes or the server stops, then goes on as if nothing happened.
// Each arming holds one run. Served as /velmo-test/hold, /velmo-test/held
// and /velmo-test/release (gisserver/server.h) when test hooks are on;
// without an arming hold_point returns at once.
//
// Process-wide state behind its own lock; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gisserver {

void arm_hold(std::string_view service, std::string_view point, int64_t limit_ms);
// Waits when a hold of this service and point is armed; else returns.
void hold_point(std::string_view service, std::string_view point);
// Runs waiting at a hold point now.
int32_t held_runs();
// Ends every wait and every arming.
void release_holds();

}  // namespace gisserver
