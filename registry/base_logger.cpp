#include "registry/base_logger.h"

#include <fstream>

#include "core/date_text.h"
#include "platform/base/codepage.h"

namespace velmo {

namespace {

constexpr const char* kSessionHeader = "********** INIT SESSION **********";

bool append_to(const std::string& path_cp1252, const std::string& bytes) {
  std::ofstream out(platform::cp1252_to_utf8(path_cp1252), std::ios::binary | std::ios::app);
  if (!out) return false;
  out << bytes;
  return bool(out);
}

}  // namespace

BaseLogger::~BaseLogger() = default;

std::string BaseLogger::target_name() const { return {}; }
void BaseLogger::write_break() {}
void BaseLogger::write_message() {}

BaseLogger& BaseLogger::begin_entry() {
  clear_buffer();
  switch (level) {
    case 0: buffer_ << "INFO "; break;
    case 1: buffer_ << "WARNING "; break;
    case 2: buffer_ << "ERROR "; break;
    default: break;
  }
  buffer_ << format_date_text(current_datetime_text()) << " - ";
  write_break();
  return *this;
}

void BaseLogger::write_session_header() {
  buffer_ << kSessionHeader;
  write_message();
}

void BaseLogger::clear_buffer() {
  buffer_.str(std::string());
  buffer_.clear();
}

BaseLogger& BaseLogger::operator<<(const std::string& text) {
  buffer_ << text;
  return *this;
}

void FileLogger::write_break() {
  if (level >= threshold) append_to(file_path, "\n");
}

void FileLogger::write_message() {
  if (level < threshold) return;
  append_to(file_path, buffer_text());
  clear_buffer();
}

}  // namespace velmo
