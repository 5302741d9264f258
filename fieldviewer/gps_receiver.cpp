#include "fieldviewer/gps_receiver.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/base/clock.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/threads.h"
#include "platform/serial/port_names.h"
#include "platform/ui/message_box.h"

namespace velmo::fieldviewer {
namespace {

namespace serial = platform::serial;

constexpr int32_t kDefaultBaud = 4800;
constexpr serial::comm_timeouts kReadTimeouts{5000, 10, 1000, 10, 1000};
// Waits for the thread to end.
constexpr auto kStopWait = std::chrono::seconds(10);

// Receiver set-up: reset, then the SiRF message rates (GGA, GSA, GSV, RMC,
// VTG every second; GLL and messages 6 to 9 off).
constexpr const char* kSetupSentences[] = {
    "$LTC,1000,0*6A",
    "$PSRF103,00,00,01,01*25", "$PSRF103,01,00,00,01*25", "$PSRF103,02,00,01,01*27",
    "$PSRF103,03,00,01,01*26", "$PSRF103,04,00,01,01*21", "$PSRF103,05,00,01,01*20",
    "$PSRF103,06,00,00,01*22", "$PSRF103,07,00,00,01*23", "$PSRF103,08,00,00,01*2C",
    "$PSRF103,09,00,00,01*2D",
};

}  // namespace

CGpsReceiver::CGpsReceiver(std::u16string port_name, int32_t baud, bool send_setup, GpsCallbacks callbacks)
    : send_setup_(send_setup), port_name_(std::move(port_name)), callbacks_(std::move(callbacks)) {
  if (!Open(baud))
    show("GPS_Start failed!! Porta \"" + platform::utf16_to_cp1252(port_name_) + "\": " + failure_);
}

CGpsReceiver::~CGpsReceiver() {
  if (is_open() && !Stop()) show("GPS_Stop failed!!");
  // Whatever Stop found (a thread not yet running), the thread goes before
  // the port and the callbacks it uses.
  {
    std::lock_guard<std::mutex> g(mu_);
    stop_ = true;
  }
  changed_.notify_all();
  port_.abort_reads();
  platform::join_thread(thread_);
}

void CGpsReceiver::show(const std::string& text) const {
  if (callbacks_.show_message)
    callbacks_.show_message(text);
  else
    platform::ui::AfxMessageBox(text);
}

void CGpsReceiver::set_state(int32_t s) {
  {
    std::lock_guard<std::mutex> g(mu_);
    state_ = s;
  }
  changed_.notify_all();
}

bool CGpsReceiver::Open(int32_t baud) {
  const std::string name = platform::utf16_to_cp1252(port_name_);
  const std::string path = serial::serial_device_path(name);
  device_ = path;
  if (!port_.open(path)) {
    show("CreateFile failed");
    if (name.empty()) failure_ = "nessuna porta impostata";
    else if (!platform::path_exists(path))
      failure_ = "nessun dispositivo " + path + " per questa porta";
    else if (port_.last_error().ends_with(std::strerror(EBUSY)))
      failure_ = path + " occupata da un altro programma";
    else failure_ = "impossibile aprire " + path + " (" + port_.last_error() + ")";
    return false;
  }
  if (!port_.get_line(saved_line_)) {
    failure_ = path + " non \xE8 una porta seriale";
    show("GetCommState failed");
    port_.close();
    return false;
  }
  serial::line_settings line = saved_line_;
  line.baud = uint32_t(baud == 0 ? kDefaultBaud : baud);
  line.binary = true;
  line.parity_check = false;
  line.data_bits = 8;
  line.parity = 'N';
  line.stop_bits = 1;
  // No software flow control: an XOFF from the receiver or the line would
  // stop our writes (the set-up sentences first), and 0x11 and 0x13 are
  // bytes like any other here.
  line.xon_xoff_output = false;
  line.xon_xoff_input = false;
  if (baud < 0 || !port_.set_line(line)) {
    failure_ = "velocit\xE0 " + std::to_string(baud) + " non accettata da " + path;
    show("SetCommState failed");
    port_.close();
    return false;
  }
  saved_timeouts_ = port_.timeouts();
  if (!port_.set_timeouts(kReadTimeouts)) {
    failure_ = "tempi di lettura non accettati da " + path;
    show("SetCommTimeouts failed");
    port_.set_line(saved_line_);  // the line as it was found
    port_.close();
    return false;
  }
  if (!port_.purge(serial::kPurgeRxClear)) show("PurgeComm PURGE_RXCLEAR failed");
  if (!port_.purge(serial::kPurgeTxClear)) show("PurgeComm PURGE_TXCLEAR failed");
  if (send_setup_)
    for (const char* s : kSetupSentences) {
      const std::string line_text = std::string(s) + "\r\n";
      port_.write(line_text.data(), line_text.size());
    }
  state_ = kStarting;
  port_open_ = true;
  if (!platform::start_thread(thread_, [this] { run(); })) {
    failure_ = "impossibile avviare la lettura";
    state_ = kStopped;
    port_open_ = false;
    port_.set_timeouts(saved_timeouts_);
    port_.set_line(saved_line_);
    port_.close();
    return false;
  }
  return true;
}

bool CGpsReceiver::Stop() {
  int32_t running = kRunning;
  {
    std::lock_guard<std::mutex> g(mu_);
    if (!state_.compare_exchange_strong(running, kStopRequested)) return state_ == kStopped;
    stop_ = true;
  }
  changed_.notify_all();
  port_.abort_reads();
  std::unique_lock<std::mutex> lock(mu_);
  if (!changed_.wait_for(lock, kStopWait, [this] { return state_ == kStopped; })) return false;
  lock.unlock();
  platform::join_thread(thread_);
  return true;
}

bool CGpsReceiver::wait_started(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mu_);
  return changed_.wait_for(lock, limit, [this] { return state_ != kStarting; });
}

std::string CGpsReceiver::ReadSentence(bool& failed) {
  failed = false;
  while (!stop_) {
    char byte;
    const long n = port_.read(&byte, 1);
    if (n < 0) {
      failed = true;
      return {};
    }
    if (n == 1 && assembler_.feed(byte)) return assembler_.sentence();
    watch_silence();
  }
  return {};
}

void CGpsReceiver::watch_silence() {
  if (silence_told_ || !callbacks_.silent) return;
  if (platform::now_ms() - last_sentence_ms_ < callbacks_.silence_ms) return;
  silence_told_ = true;
  callbacks_.silent();
}

void CGpsReceiver::dispatch(const std::string& sentence) {
  const nmea_sentence d = decode_nmea(sentence);
  switch (d.kind) {
    case nmea_kind::gga:
      if (callbacks_.fix) callbacks_.fix(d.fix);
      if (callbacks_.position) {
        const int64_t now = platform::now_ms();
        if (!last_position_ms_ || (now - *last_position_ms_) / 1000 >= callbacks_.position_interval) {
          callbacks_.position(d.fix.longitude, d.fix.latitude, d.fix.satellites, d.fix.altitude);
          last_position_ms_ = now;
        }
      }
      break;
    case nmea_kind::vtg:
      if (callbacks_.course) callbacks_.course(d.course);
      break;
    case nmea_kind::gsa:
      if (callbacks_.precision) callbacks_.precision(d.dop);
      break;
    default:
      break;
  }
  if (cycle_.feed(d) && callbacks_.satellites) callbacks_.satellites(cycle_.record());
}

void CGpsReceiver::run() {
  {
    // Running, unless a stop came before the thread did.
    std::lock_guard<std::mutex> g(mu_);
    if (state_ == kStarting) state_ = kRunning;
  }
  changed_.notify_all();
  last_sentence_ms_ = platform::now_ms();
  bool gone = false;
  while (!stop_) {
    bool failed = false;
    const std::string sentence = ReadSentence(failed);
    if (failed) {
      // A terminal whose line hung up or a device unplugged refuses every
      // read from now on: reading on would hold a dead port for ever.
      if (callbacks_.show_errors) show("ReadFile failed");
      gone = true;
      break;
    }
    if (sentence.empty()) continue;
    last_sentence_ms_ = platform::now_ms();
    silence_told_ = false;
    if (callbacks_.sentence) callbacks_.sentence(platform::cp1252_to_utf16(sentence));
    dispatch(sentence);
  }
  port_open_ = false;
  if (!gone) {
    port_.set_line(saved_line_);
    port_.set_timeouts(saved_timeouts_);
    port_.purge(serial::kPurgeTxAbort | serial::kPurgeRxAbort | serial::kPurgeTxClear |
                serial::kPurgeRxClear);
  }
  port_.close();
  set_state(kStopped);
  if (gone && callbacks_.lost)
    callbacks_.lost("la porta \"" + platform::utf16_to_cp1252(port_name_) + "\" (" + device_ +
                    ") non risponde pi\xF9: ricevitore scollegato o chiuso");
}

}  // namespace velmo::fieldviewer
