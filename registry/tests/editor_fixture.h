// What the tests of the editors and searches share: a context logged in
// as "demo" on the demo server, parameter bytes written out by the store's
// format (a presence byte 1, then a text as u16 length and bytes, an
// integer as 32 bits, little-endian) and the parameters the server got for
// one service.
#pragma once

#include <string>
#include <vector>

#include "registry/tests/peoplebook_fixture.h"

namespace velmo::testing {

inline std::string T(const std::string& text) {
  std::string out = "\x01";
  out += char(text.size() & 0xFF);
  out += char(text.size() >> 8);
  return out + text;
}

inline std::string I(int32_t v) {
  std::string out = "\x01";
  for (int i = 0; i < 4; ++i) out += char((uint32_t(v) >> (8 * i)) & 0xFF);
  return out;
}

class editor_fixture : public peoplebook_fixture {
 protected:
  void SetUp() override {
    peoplebook_fixture::SetUp();
    start();
    context = std::make_unique<profile_context>();
    ASSERT_EQ(login(*context, "demo"), "");
    g.requests();
  }
  void TearDown() override {
    context.reset();
    peoplebook_fixture::TearDown();
  }
  // The parameters of every run of `service` since the last call.
  std::vector<std::string> sent(const std::string& service) {
    for (const auto& r : g.requests()) log.push_back(r);
    std::vector<std::string> out;
    std::vector<gisserver_process::received_request> rest;
    for (auto& r : log) {
      if (r.service == service) out.push_back(r.params);
      else rest.push_back(r);
    }
    log = std::move(rest);
    return out;
  }
  std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const seen_box& b : boxes) out.push_back(b.text);
    boxes.clear();
    return out;
  }

  std::unique_ptr<profile_context> context;
  std::vector<gisserver_process::received_request> log;
};

}  // namespace velmo::testing
