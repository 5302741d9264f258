// gisserver: our GIS server for the tests and the demo. See cli.h.
#include <atomic>
#include <csignal>
#include <iostream>
#include <algorithm>
#include <string>
#include <thread>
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
  // A test's server ends with its test program, even one that crashed: the
  // program holds the server's standard input, which ends when it is gone.
  if (std::find(args.begin(), args.end(), "--test-hooks") != args.end())
    std::thread([] {
      std::string line;
      while (std::getline(std::cin, line)) {
      }
      g_stop = true;
    }).detach();
  return gisserver::run_cli(args, std::cin, std::cout, std::cerr, g_stop);
}
