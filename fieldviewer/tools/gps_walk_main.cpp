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
// is set to that device in the registry, so the field viewer opens it;
// when the walk ends the name gets back what it named before (or goes).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <optional>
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

constexpr const char* kUsage =
    "usage: tvviewer-gps-walk FOLDER [--parcel ID] [--port COMn] [--interval MS]\n"
    "                         [--stand N] [--step M] [--rounds N]\n";

constexpr const char* kHelp =
    "Plays a differential GPS receiver walking round a parcel of the local\n"
    "database folder FOLDER (the demo's campo/ or a download folder) on a new\n"
    "pseudo-terminal, whose device it prints on the first line.\n"
    "  --parcel ID     the parcel (1001)\n"
    "  --port COMn     map the serial port name COMn to the device in the\n"
    "                  registry while the walk lasts (the field viewer's\n"
    "                  GPS \"Config\" then lists it); undone at the end\n"
    "  --interval MS   one fix every MS milliseconds (1000)\n"
    "  --stand N       fixes standing at each vertex (5)\n"
    "  --step M        metres walked between fixes (1.2)\n"
    "  --rounds N      rounds, then end (0: until Ctrl-C or SIGTERM)\n"
    "A round of parcel 1085 takes about 4 minutes at the defaults (some 250\n"
    "fixes); --interval 200 makes it under a minute.\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

int usage(const std::string& why) {
  std::cerr << "tvviewer-gps-walk: " << why << "\n" << kUsage;
  return 2;
}

// COMn's mapping in the registry: set to `device`, and back to what it was.
class port_mapping {
 public:
  bool set(const std::string& name, const std::string& device) {
    name_ = name;
    device_ = device;
    return platform::registry_store().write([&](platform::registry_key& root) {
      platform::registry_key& key = root.make(platform::serial::kSerialPortsKey);
      if (const std::string* before = key.find_value(name)) before_ = *before;
      key.set_value(name, device);
    });
  }
  ~port_mapping() {
    if (name_.empty()) return;
    platform::registry_store().write([&](platform::registry_key& root) {
      platform::registry_key* key = root.find(platform::serial::kSerialPortsKey);
      if (key == nullptr) return;
      // Another walk may have taken the name meanwhile: its mapping stays.
      const std::string* now = key->find_value(name_);
      if (now == nullptr || *now != device_) return;
      if (before_) key->set_value(name_, *before_);
      else key->remove_value(name_);
    });
  }

 private:
  std::string name_, device_;
  std::optional<std::string> before_;
};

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
  if (folder == "--help" || folder == "-h") {
    std::cout << kUsage << "\n" << kHelp;
    return 0;
  }
  if (folder.empty() || folder[0] == '-') return usage("FOLDER comes first");
  int64_t parcel = 1001, interval = 1000, stand = 5, rounds = 0;
  double step = 1.2;
  std::string port;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << "\n" << kHelp;
      return 0;
    }
    if (i + 1 >= argc) return usage(std::string(arg) + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--parcel") parcel = platform::parse_int(value);
    else if (arg == "--interval") interval = platform::parse_int(value);
    else if (arg == "--stand") stand = platform::parse_int(value);
    else if (arg == "--rounds") rounds = platform::parse_int(value);
    else if (arg == "--step") step = platform::parse_double(value);
    else if (arg == "--port") port = value;
    else return usage("unknown option " + std::string(arg));
  }
  if (interval <= 0 || stand < 0 || rounds < 0 || !(step > 0)) return usage("a value out of range");
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::cerr << "tvviewer-gps-walk: no folder " << folder << "\n";
    return 1;
  }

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
  port_mapping mapping;
  if (!port.empty()) {
    const std::string name = port.back() == ':' ? port.substr(0, port.size() - 1) : port;
    if (!mapping.set(name, pty.slave_path())) {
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
