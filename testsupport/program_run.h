// One run of a built program to its end, for the tests of command-line
// tools: its exit code and what it wrote on standard output and error
// together, as a person at a terminal reads them. For test programs only.
#pragma once

#include <string>
#include <vector>

#include "platform/net/child_process.h"

namespace velmo::testing {

struct program_run {
  int code = -1;
  std::string text;  // every line, each ended by "\n"
};

// The program gets empty standard input; a line of output that does not
// come within `line_ms` ends the reading (the run is then waited for).
inline program_run run_program(const std::string& program, const std::vector<std::string>& args,
                               int line_ms = 20000) {
  std::vector<std::string> sh{"-c", "\"$0\" \"$@\" 2>&1", program};
  sh.insert(sh.end(), args.begin(), args.end());
  platform::net::child_process p;
  program_run r;
  if (!p.start("/bin/sh", sh)) return r;
  p.close_stdin();
  std::string line;
  while (p.read_line(line, line_ms)) r.text += line + "\n";
  r.code = p.wait();
  return r;
}

}  // namespace velmo::testing
