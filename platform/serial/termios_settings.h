// Between termios and line_settings, for this folder's sources only.
#pragma once

#include <termios.h>

#include "platform/serial/serial_port.h"

namespace platform::serial::detail {

line_settings decode_termios(const termios& t);
// Applies the fields of s that differ from s.native to a copy of s.native.
// False for a baud rate without a termios speed.
bool encode_termios(const line_settings& s, termios& out);

bool read_line(int fd, line_settings& out);
bool write_line(int fd, const line_settings& s);

}  // namespace platform::serial::detail
