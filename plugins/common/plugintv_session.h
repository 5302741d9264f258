// plugintv_session: the work of one function id in a step plug-in: the
// step names of the first catalogue command with that id, the current step
// and its status (1 not finished, 0 finished: the console may move on),
// and a pointer the plug-in may hang its own data on (never freed here).
//
// Plain object of the plug-in; the console's UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

class plugintv_session {
 public:
  virtual ~plugintv_session() = default;

  // The name at i; past the last (or before the first), the nearest one;
  // "" when there are none.
  virtual std::string step_name(int32_t i) const;
  virtual int32_t get_current_step() const { return current_step_; }
  virtual void set_current_step(int32_t i) { current_step_ = i; }
  virtual int32_t get_status() const { return status_; }
  virtual void set_status(int32_t v) { status_ = v; }
  virtual void* get_data() const { return data_; }
  virtual void set_data(void* p) { data_ = p; }
  virtual void add_step(std::string_view name) { step_names_.emplace_back(name); }
  virtual int32_t step_count() const { return int32_t(step_names_.size()); }

 private:
  std::vector<std::string> step_names_;
  void* data_ = nullptr;
  int32_t current_step_ = 0;
  int32_t status_ = 1;
};

}  // namespace velmo
