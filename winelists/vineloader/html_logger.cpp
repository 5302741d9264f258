#include "winelists/vineloader/html_logger.h"

#include <fstream>

#include "core/date_text.h"

namespace velmo {

namespace {

void append(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::app);
  if (out) out << text;
}

}  // namespace

void HtmlLogger::write_break() {
  if (passes()) append(file_name, "<BR>\n");
}

void HtmlLogger::write_message() {
  if (!passes()) return;
  append(file_name, message);
  message.clear();
}

void log_info(BaseLogger& log, const std::string& text) {
  log.level = kLogInfo;
  log.message.clear();
  log.message = "INFO " + format_date_text(current_datetime_text()) + " - " + text;
  log.write_break();
  log.write_message();
}

}  // namespace velmo
