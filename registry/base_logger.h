// BaseLogger and FileLogger: the registry program's log. An entry is
// composed in the buffer: begin_entry writes its head (the level word, the
// local date and time "DD/MM/YYYY HH:MI:SS", " - ") and starts a new line at
// the target, the caller appends the text, write_message moves the entry to
// the target. Entries below the threshold reach nothing, and their text is
// dropped by the next begin_entry.
//
// FileLogger opens its file in append mode for each line end and each
// entry and closes it again, so the file may be viewed, copied or deleted
// between entries (the next entry makes it again); a file that cannot be
// opened loses the entry silently. The file thus begins with a line end and
// ends without one.
//
// The owner sets threshold, level and file_path directly. One thread.
#pragma once

#include <sstream>
#include <string>

namespace velmo {

class BaseLogger {
 public:
  BaseLogger() = default;
  virtual ~BaseLogger();
  BaseLogger(const BaseLogger&) = delete;
  BaseLogger& operator=(const BaseLogger&) = delete;

  // Where entries go ("" here).
  virtual std::string target_name() const;
  // Starts a new line at the target (nothing here).
  virtual void write_break();
  // Moves the composed entry to the target (nothing here).
  virtual void write_message();

  // Clears the buffer, writes the entry head and calls write_break.
  BaseLogger& begin_entry();
  void write_session_header();
  std::string buffer_text() const { return buffer_.str(); }
  void clear_buffer();
  // Appends to the entry being composed.
  BaseLogger& operator<<(const std::string& text);

  int threshold = 0;
  int level = 0;  // 0 information, 1 warning, 2 error

 protected:
  std::ostringstream buffer_;
};

class FileLogger : public BaseLogger {
 public:
  std::string target_name() const override { return file_path; }
  void write_break() override;
  void write_message() override;

  std::string file_path = "log.txt";  // Windows-1252
};

}  // namespace velmo
