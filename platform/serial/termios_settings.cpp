#include "platform/serial/termios_settings.h"

#include <cstring>

namespace platform::serial::detail {
namespace {

static_assert(sizeof(termios) <= sizeof(line_settings::native));

struct speed_entry {
  speed_t code;
  uint32_t baud;
};
constexpr speed_entry kSpeeds[] = {
    {B50, 50},         {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
    {B200, 200},       {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
    {B2400, 2400},     {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600},   {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
};

constexpr tcflag_t kRawLocal = ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN;
constexpr tcflag_t kRawInput = ISTRIP | INLCR | IGNCR | ICRNL | IGNBRK | BRKINT | PARMRK;

bool is_binary(const termios& t) {
  return !(t.c_lflag & kRawLocal) && !(t.c_iflag & kRawInput) && !(t.c_oflag & OPOST) &&
         (t.c_cflag & (CREAD | CLOCAL)) == (CREAD | CLOCAL);
}

uint8_t data_bits_of(tcflag_t cflag) {
  switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
  }
}

tcflag_t csize_of(uint8_t bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

}  // namespace

line_settings decode_termios(const termios& t) {
  line_settings s;
  std::memcpy(s.native.data(), &t, sizeof t);
  const speed_t speed = cfgetospeed(&t);
  for (const speed_entry& e : kSpeeds)
    if (e.code == speed) s.baud = e.baud;
  s.data_bits = data_bits_of(t.c_cflag);
  s.parity = !(t.c_cflag & PARENB) ? 'N' : (t.c_cflag & PARODD) ? 'O' : 'E';
  s.stop_bits = (t.c_cflag & CSTOPB) ? 2 : 1;
  s.parity_check = (t.c_iflag & INPCK) != 0;
  s.binary = is_binary(t);
  s.xon_xoff_output = (t.c_iflag & IXON) != 0;
  s.xon_xoff_input = (t.c_iflag & IXOFF) != 0;
  return s;
}

bool encode_termios(const line_settings& s, termios& t) {
  std::memcpy(&t, s.native.data(), sizeof t);
  const line_settings found = decode_termios(t);
  if (s.baud != found.baud) {
    const speed_entry* e = nullptr;
    for (const speed_entry& k : kSpeeds)
      if (k.baud == s.baud) e = &k;
    if (!e) return false;
    cfsetispeed(&t, e->code);
    cfsetospeed(&t, e->code);
  }
  if (s.data_bits != found.data_bits) t.c_cflag = (t.c_cflag & ~CSIZE) | csize_of(s.data_bits);
  if (s.parity != found.parity) {
    t.c_cflag &= ~(PARENB | PARODD);
    if (s.parity == 'E') t.c_cflag |= PARENB;
    if (s.parity == 'O') t.c_cflag |= PARENB | PARODD;
  }
  if (s.stop_bits != found.stop_bits) {
    if (s.stop_bits == 2)
      t.c_cflag |= CSTOPB;
    else
      t.c_cflag &= ~CSTOPB;
  }
  if (s.parity_check != found.parity_check) {
    if (s.parity_check)
      t.c_iflag |= INPCK;
    else
      t.c_iflag &= ~INPCK;
  }
  if (s.xon_xoff_output != found.xon_xoff_output) {
    if (s.xon_xoff_output) t.c_iflag |= IXON;
    else t.c_iflag &= ~(IXON | IXANY);
  }
  if (s.xon_xoff_input != found.xon_xoff_input) {
    if (s.xon_xoff_input) t.c_iflag |= IXOFF;
    else t.c_iflag &= ~IXOFF;
  }
  if (s.binary != found.binary) {
    if (s.binary) {
      t.c_lflag &= ~kRawLocal;
      t.c_iflag &= ~kRawInput;
      t.c_oflag &= ~OPOST;
      t.c_cflag |= CREAD | CLOCAL;
      // Reads wait in poll(), never in the driver.
      t.c_cc[VMIN] = 0;
      t.c_cc[VTIME] = 0;
    } else {
      t.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
      t.c_iflag |= ICRNL;
      t.c_oflag |= OPOST;
    }
  }
  return true;
}

bool read_line(int fd, line_settings& out) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  out = decode_termios(t);
  return true;
}

bool write_line(int fd, const line_settings& s) {
  termios t{};
  if (!encode_termios(s, t)) return false;
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace platform::serial::detail
