// One service request of a test through the server client: sent on the
// connection with the parameter bytes as given, then polled until its
// reply is complete or failed. A service missing from the catalogue fails
// the test and gives an empty reply.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "server/server_connection.h"
#include "server/service_reply.h"

namespace gisserver::testing {

inline velmo::service_reply call_service(velmo::server_connection* conn, const std::string& service,
                                         const std::string& bytes, int32_t kind) {
  velmo::service_reply r;
  r.connection = conn;
  r.service = conn->share_service(service);
  EXPECT_NE(r.service, nullptr) << service << " is not in the catalogue";
  if (!r.service) return r;
  r.kind = kind;
  r.request_id = conn->execute_request(bytes, kind, r.service.get());
  EXPECT_NE(r.request_id, 0u) << service;
  // A poll waits for the service a while; a loaded machine may need more.
  for (int polls = 0; polls < 30; ++polls) {
    conn->poll_reply(r);
    if (r.state != velmo::reply_pending) break;
  }
  return r;
}

}  // namespace gisserver::testing
