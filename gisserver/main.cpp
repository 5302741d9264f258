// gisserver: our GIS server for the tests and the demo. See cli.h.
#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "gisserver/cli.h"

namespace {
std::atomic<bool> g_stop{false};
extern "C" void on_stop_signal(int) { g_stop = true; }
}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGTERM, on_stop_signal);
  std::signal(SIGINT, on_stop_signal);
  std::vector<std::string> args(argv + 1, argv + argc);
  return gisserver::run_cli(args, std::cin, std::cout, std::cerr, g_stop);
}
