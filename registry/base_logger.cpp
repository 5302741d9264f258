#include "registry/base_logger.h"

#include <fstream>

#include "core/date_text.h"
#include "platform/base/codepage.h"

namespace velmo {

namespace {

constexpr const char* kSessionHeader = "********** INIT SESSION **********";

// The word an entry of the level begins with; none for other levels.
const char* level_word(int level) {
  static constexpr const char* kWords[] = {"INFO ", "WARNING ", "ERROR "};
  return level >= 0 && level < 3 ? kWords[level] : "";
}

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
  buffer_ << level_word(level);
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
