// One test of a day's step program run in a process of its own, with the
// served demo and the download root handed over in its environment
// (steps/day_env.h): its output lines, read until it ends, and its exit
// code; a filter that ran no test counts as a failure (-2).
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/text_utils.h"
#include "platform/net/child_process.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

struct step_result {
  int code = -1;
  std::vector<std::string> lines;
  // The value of the output line "key: value", "" when none.
  std::string value(const std::string& key) const {
    for (const std::string& l : lines)
      if (starts_with(l, key + ": ")) return l.substr(key.size() + 2);
    return {};
  }
  std::string output() const {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  }
};

inline step_result run_step(const gisserver_process& g, const std::string& download_root,
                            const std::string& program, const std::string& test,
                            const std::vector<std::pair<std::string, std::string>>& extra_env) {
  step_result r;
  platform::net::child_process p;
  std::vector<std::pair<std::string, std::string>> env = {
      {"VELMO_DAY_SERVER_FOLDER", g.folder()},
      {"VELMO_DAY_PORT", std::to_string(g.port)},
      {"VELMO_DAY_ROOT", download_root},
      {"QT_QPA_PLATFORM", "offscreen"}};
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  if (!p.start(std::string(VELMO_DAY_STEPS) + "/" + program, {"--gtest_filter=" + test}, env))
    return r;
  p.close_stdin();
  std::string line;
  while (p.read_line(line, 100000)) r.lines.push_back(line);
  r.code = p.wait();
  if (r.code == 0 && std::none_of(r.lines.begin(), r.lines.end(), [&](const std::string& l) {
        return starts_with(l, "[       OK ] " + test);
      }))
    r.code = -2;
  return r;
}

}  // namespace velmo::testing
