#include "console/console_state.h"

#include "console/repository/command_catalogue.h"

namespace velmo {

console_context& console_state::bind() {
  step_names_.clear();
  command_records_.clear();
  for (const catalogue_command* c : commands) {
    std::vector<const char*> names;
    for (const std::string& s : c->steps) names.push_back(s.c_str());
    step_names_.push_back(std::move(names));
  }
  for (size_t i = 0; i < commands.size(); ++i)
    command_records_.push_back({commands[i]->function.c_str(), commands[i]->fid,
                                step_names_[i].data(), int32_t(step_names_[i].size())});
  view.server = server.c_str();
  view.port = port;
  view.application = application.c_str();
  view.connection = connection.c_str();
  view.user = user.c_str();
  view.password = password.c_str();
  view.function = function.c_str();
  view.fid = fid;
  view.session_id = session_id;
  view.tag = tag.c_str();
  view.caption = caption.c_str();
  view.commands = command_records_.data();
  view.command_count = int32_t(command_records_.size());
  return view;
}

}  // namespace velmo
