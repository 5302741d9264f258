// plugintv_base: the object behind a step plug-in's handle, the base of
// both plug-ins (console/step_plugin.h has the contract with the console).
// A plug-in derives from it, overrides prepare, dostep and status, and
// supplies make_plugintv (plugins/common/step_exports.h); the exports call
// these virtual operations with their arguments unchanged.
//
// attach keeps the console's context and host callback, takes the four host
// services and makes one session per function id of the context's commands,
// holding the step names of the first command with that id. get_session
// makes an empty session for an id it has not seen. The default prepare and
// dostep are a small demonstration: prepare writes "siamo allo step: N" and
// at step 3 offers three choices; dostep reads the choice (step 3) or the
// user input, finishes the step when it is not empty and echoes it as
// "hai scritto: '...'".
//
// The support operations talk to the step dialog named by the context at
// each call (the console sets it after function_id); a service the host
// did not give is skipped. The object owns its sessions and borrows the
// context, the callback and the library's map control, all of which must
// outlive it. The console's UI thread only; no locks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "console/step_plugin.h"
#include "plugins/common/plugintv_session.h"

namespace velmo {

class map_control;

// Status values of a session.
inline constexpr int32_t kStepNotFinished = 1;
inline constexpr int32_t kStepFinished = 0;

class plugintv_base {
 public:
  explicit plugintv_base(map_control& map);
  virtual ~plugintv_base();
  plugintv_base(const plugintv_base&) = delete;
  plugintv_base& operator=(const plugintv_base&) = delete;

  // 1, whatever the arguments.
  virtual int32_t version(int32_t a, int32_t b);
  // The fid of the first command of the context whose function is `name`
  // byte for byte (the whole NUL-terminated text; `length` is not used); 0
  // when none is.
  virtual int32_t function_id(const char* name, int32_t length);
  virtual int32_t steps(int32_t fid);
  virtual int32_t prepare(int32_t fid, int32_t step);
  virtual int32_t dostep(int32_t fid, int32_t step);
  // The status of the session of fid; `step` is not used.
  virtual int32_t status(int32_t fid, int32_t step);
  virtual plugintv_session* get_session(int32_t fid);

  bool attach(const console_context* context, step_host_callback callback);

  void clear_area(int32_t area);
  // Converts from Windows-1252 and writes with the wide length.
  void write_text(int32_t area, std::string_view narrow);
  void write_wide(int32_t area, std::u16string_view wide);
  // One row of the choice list; the host's answer (0: not added).
  int32_t add_choice(int32_t code, std::u16string_view description, std::u16string_view code_text);
  // Both texts from Windows-1252, code 0.
  void add_choice_texts(std::string_view description, std::string_view code_text);
  // The area's text through the work buffer (at most 2047 characters), as
  // Windows-1252.
  std::string read_text(int32_t area);
  // The area's text, at most capacity - 1 characters.
  std::u16string read_wide(int32_t area, int32_t capacity);
  void release_sessions();

  map_control& map() const { return map_; }
  const console_context* context() const { return context_; }

 private:
  void* dialog() const { return context_ ? context_->step_dialog : nullptr; }

  char16_t buffer_[2048] = {};
  step_clear_area_fn clear_area_ = nullptr;
  step_write_area_fn write_area_ = nullptr;
  step_add_choice_fn add_choice_ = nullptr;
  step_read_area_fn read_area_ = nullptr;
  step_host_callback callback_ = nullptr;
  const console_context* context_ = nullptr;
  std::map<int32_t, std::unique_ptr<plugintv_session>> sessions_;
  map_control& map_;
};

}  // namespace velmo
