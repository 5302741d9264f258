// `gisserver demo` served on loopback for the download plug-in's tests,
// with its request log (testsupport/gisserver.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testsupport/gisserver.h"

namespace velmo::testing {

class demo_server {
 public:
  demo_server() {
    std::remove(g.db().c_str());
    EXPECT_EQ(gisserver_command({"demo", g.db()}), 0);
    EXPECT_TRUE(g.start());
  }

  gisserver_process g;
};

}  // namespace velmo::testing
