#include "plugins/common/plugintv_base.h"

#include <cstring>
#include <vector>

#include "core/text_utils.h"

namespace velmo {

plugintv_base::plugintv_base(map_control& map) : map_(map) {}

plugintv_base::~plugintv_base() { release_sessions(); }

int32_t plugintv_base::version(int32_t, int32_t) { return 1; }

int32_t plugintv_base::function_id(const char* name, int32_t) {
  if (!name || !context_ || !context_->commands) return 0;
  for (int32_t i = 0; i < context_->command_count; ++i) {
    const step_command& c = context_->commands[i];
    if (c.function && std::strcmp(c.function, name) == 0) return c.fid;
  }
  return 0;
}

int32_t plugintv_base::steps(int32_t fid) { return get_session(fid)->step_count(); }

int32_t plugintv_base::prepare(int32_t fid, int32_t step) {
  plugintv_session* s = get_session(fid);
  s->set_status(kStepNotFinished);
  s->set_current_step(step);
  clear_area(0);
  clear_area(2);
  write_text(0, "siamo allo step: " + int_to_string(s->get_current_step()));
  if (s->get_current_step() == 3) {
    add_choice(1, u"Prima stringa", u"uno");
    add_choice(2, u"Seconda stringa", u"due");
    add_choice(3, u"Terza stringa", u"tre");
  }
  return 0;
}

int32_t plugintv_base::dostep(int32_t fid, int32_t) {
  plugintv_session* s = get_session(fid);
  const std::u16string text = read_wide(s->get_current_step() == 3 ? 9 : 2, 1024);
  if (!text.empty()) s->set_status(kStepFinished);
  write_wide(1, u"hai scritto: '" + text + u"'");
  return 0;
}

int32_t plugintv_base::status(int32_t fid, int32_t) { return get_session(fid)->get_status(); }

plugintv_session* plugintv_base::get_session(int32_t fid) {
  std::unique_ptr<plugintv_session>& s = sessions_[fid];
  if (!s) s = std::make_unique<plugintv_session>();
  return s.get();
}

bool plugintv_base::attach(const console_context* context, step_host_callback callback) {
  callback_ = callback;
  context_ = context;
  auto service = [&](int32_t n) { return callback_ ? callback_(n) : nullptr; };
  clear_area_ = reinterpret_cast<step_clear_area_fn>(service(1));
  write_area_ = reinterpret_cast<step_write_area_fn>(service(2));
  add_choice_ = reinterpret_cast<step_add_choice_fn>(service(3));
  read_area_ = reinterpret_cast<step_read_area_fn>(service(4));
  if (context_ && context_->commands) {
    for (int32_t i = 0; i < context_->command_count; ++i) {
      const step_command& c = context_->commands[i];
      plugintv_session* s = get_session(c.fid);
      if (s->step_count() != 0 || !c.step_names) continue;
      for (int32_t k = 0; k < c.step_count; ++k)
        s->add_step(c.step_names[k] ? c.step_names[k] : "");
    }
  }
  return true;
}

void plugintv_base::clear_area(int32_t area) {
  if (clear_area_) clear_area_(dialog(), area);
}

void plugintv_base::write_text(int32_t area, std::string_view narrow) {
  write_wide(area, to_wide(narrow));
}

void plugintv_base::write_wide(int32_t area, std::u16string_view wide) {
  const std::u16string text(wide);
  if (write_area_) write_area_(dialog(), area, text.c_str(), int32_t(text.size()));
}

int32_t plugintv_base::add_choice(int32_t code, std::u16string_view description,
                                  std::u16string_view code_text) {
  const std::u16string d(description), c(code_text);
  return add_choice_ ? add_choice_(dialog(), code, d.c_str(), int32_t(d.size()), c.c_str(),
                                   int32_t(c.size()))
                     : 0;
}

void plugintv_base::add_choice_texts(std::string_view description, std::string_view code_text) {
  add_choice(0, to_wide(description), to_wide(code_text));
}

std::string plugintv_base::read_text(int32_t area) {
  buffer_[0] = 0;
  if (read_area_) read_area_(dialog(), area, buffer_, int32_t(std::size(buffer_)));
  buffer_[std::size(buffer_) - 1] = 0;
  return to_narrow(buffer_);
}

std::u16string plugintv_base::read_wide(int32_t area, int32_t capacity) {
  if (capacity <= 0) return {};
  std::vector<char16_t> buffer(size_t(capacity), 0);
  if (read_area_) read_area_(dialog(), area, buffer.data(), capacity);
  buffer.back() = 0;
  return buffer.data();
}

void plugintv_base::release_sessions() { sessions_.clear(); }

}  // namespace velmo
