// tvviewer-gps-walk: a differential GPS receiver walking round a parcel of
// the demo, for the field viewer without a receiver at hand.
//
//   tvviewer-gps-walk FOLDER [--parcel ID] [--port COMn] [--interval MS]
//                     [--stand N] [--step M] [--rounds N]
//
// FOLDER is a local database folder (the demo's campo/); the walk goes round
// parcel ID (1001) at a step of M metres (1.2) a fix, standing N fixes (5)
// at each vertex, one fix every MS milliseconds (1000: VTG, GGA and GSA),
// N rounds (0: until SIGINT or SIGTERM). The sentences go to a new
// pseudo-terminal whose device the tool prints on the first line; with
// --port, the serial port name COMn (as the GPS configuration lists it)
// is set to that device in the registry, so the field viewer opens it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <numbers>
#include <string>
#include <string_view>
#include <thread>

#include "fieldviewer/tools/gps_walk.h"
#include "platform/base/clock.h"
#include "platform/base/numtext.h"
#include "platform/base/registry.h"
#include "platform/serial/port_names.h"
#include "platform/serial/pty_pair.h"

namespace {

using namespace velmo::fieldviewer;

volatile std::sig_atomic_t g_stop = 0;

void on_signal(int) { g_stop = 1; }

int usage() {
  std::cerr << "usage: tvviewer-gps-walk FOLDER [--parcel ID] [--port COMn] [--interval MS]\n"
               "                         [--stand N] [--step M] [--rounds N]\n";
  return 2;
}

// Sleeps in short steps, so that a signal ends the wait soon.
void pause_ms(int64_t ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!g_stop && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(ms, 20)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string folder = argv[1];
  int64_t parcel = 1001, interval = 1000, stand = 5, rounds = 0;
  double step = 1.2;
  std::string port;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (arg == "--parcel") parcel = platform::parse_int(value);
    else if (arg == "--interval") interval = platform::parse_int(value);
    else if (arg == "--stand") stand = platform::parse_int(value);
    else if (arg == "--rounds") rounds = platform::parse_int(value);
    else if (arg == "--step") step = platform::parse_double(value);
    else if (arg == "--port") port = value;
    else return usage();
  }
  if (interval <= 0 || stand < 0 || rounds < 0 || !(step > 0)) return usage();

  const std::vector<grid_point> ring = parcel_ring(folder, int32_t(parcel));
  if (ring.size() < 3) {
    std::cerr << "tvviewer-gps-walk: no parcel " << parcel << " in " << folder << "\n";
    return 1;
  }
  std::vector<walk_fix> fixes;
  const std::vector<grid_point> walk = walk_round(ring, step, int(stand));
  for (size_t i = 0; i < walk.size(); ++i) {
    walk_fix f;
    if (!grid_to_wgs84(walk[i], f.latitude, f.longitude)) {
      std::cerr << "tvviewer-gps-walk: parcel " << parcel << " lies outside the national grid\n";
      return 1;
    }
    const grid_point& next = walk[(i + 1) % walk.size()];
    const double de = next.east - walk[i].east, dn = next.north - walk[i].north;
    const double metres = std::hypot(de, dn);
    f.speed_kmh = metres / (double(interval) / 1000.0) * 3.6;
    f.course =
        metres > 0 ? std::fmod(std::atan2(de, dn) * 180.0 / std::numbers::pi + 360.0, 360.0) : 0.0;
    fixes.push_back(f);
  }

  // Before anything is printed: whoever reads the device may stop the walk
  // at once.
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  platform::serial::pty_pair pty;
  if (!pty.ok()) {
    std::cerr << "tvviewer-gps-walk: no pseudo-terminal\n";
    return 1;
  }
  std::cout << pty.slave_path() << std::endl;
  if (!port.empty()) {
    const std::string name = port.back() == ':' ? port.substr(0, port.size() - 1) : port;
    const bool written = platform::registry_store().write([&](platform::registry_key& root) {
      root.make(platform::serial::kSerialPortsKey).set_value(name, pty.slave_path());
    });
    if (!written) {
      std::cerr << "tvviewer-gps-walk: the registry could not be written\n";
      return 1;
    }
    std::cout << name << ": " << pty.slave_path() << std::endl;
  }
  for (int64_t round = 0; !g_stop && (rounds == 0 || round < rounds); ++round)
    for (size_t i = 0; i < fixes.size() && !g_stop; ++i) {
      walk_fix f = fixes[i];
      f.utc_seconds = double(platform::wall_seconds() % 86400);
      // Nobody reading: the line fills and the send gives up; the walk goes on.
      pty.send(fix_sentences(f));
      pause_ms(interval);
    }
  return 0;
}
