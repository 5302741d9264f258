// The loader's progress log: BaseLogger keeps the pending message and the
// threshold (messages below it are dropped, level 0 always passes; INFO is
// level 1), HtmlLogger appends each message to "<name>.html" as "<BR>", a
// line end, then the message without a line end, so a browser shows one
// message a line. The file is opened, written and closed for each write; a
// file that cannot be opened is a silent no-op. The path is relative to
// the current folder. One owner; UI thread only.
#pragma once

#include <string>

namespace velmo {

class BaseLogger {
 public:
  virtual ~BaseLogger() = default;
  virtual std::string target_name() const { return ""; }
  virtual void write_break() {}
  virtual void write_message() {}

  int threshold = 1;
  int level = 0;
  std::string message;

 protected:
  bool passes() const { return level == 0 || level >= threshold; }
};

class HtmlLogger : public BaseLogger {
 public:
  explicit HtmlLogger(const std::string& name) : file_name(name + ".html") {}
  ~HtmlLogger() override = default;
  void write_break() override;
  void write_message() override;

  const std::string file_name;
};

inline constexpr int kLogInfo = 1;

// "INFO " + the local date and time as "DD/MM/YYYY HH:MI:SS" + " - " + text at level 1 through the
// logger's two writers.
void log_info(BaseLogger& log, const std::string& text);

}  // namespace velmo
