// The command line of the `gisserver` program:
//
//   gisserver init DB
//   gisserver user DB NAME [RIGHTS] [--method1]   (password read from standard input)
//   gisserver app DB NAME LEVEL METHOD
//   gisserver service DB APP NAME KIND [options]  (see the help text)
//   gisserver group DB APP NAME NUMBER TITLE SERVICE...
//   gisserver serve DB --listen ADDRESS:PORT [--resource NAME] [--socket-port PORT] [...]
//   gisserver demo DB
//
// run_cli() runs one command and returns the process exit code; messages go
// to the given streams. An unknown command is named, with the usage, on the
// error stream (exit code 2). `serve` prints "http ADDRESS:PORT" (and "socket
// ADDRESS:PORT") on its output once it listens, then serves until
// stop_requested() turns true. A demo's repository/demo.config beside DB
// is first made to name the port served (demo_console.h).
#pragma once

#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

namespace gisserver {

extern const char* const kHelpText;

int run_cli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, const std::atomic<bool>& stop_requested);

}  // namespace gisserver
