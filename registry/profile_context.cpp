#include "registry/profile_context.h"

#include "core/files.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/unanswered_hold.h"
#include "platform/base/codepage.h"
#include "platform/base/folders.h"
#include "platform/base/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "registry/message_catalogue.h"
#include "server/server_connection.h"
#include "server/server_session.h"

namespace velmo {

namespace {

constexpr int kErrorLevel = 2;

std::string upper_trimmed(const std::string& text) { return to_upper(trim(text)); }

}  // namespace

std::string reply_layer_name(const std::string& service) {
  return service_layer_name(kServiceTag, service);
}

profile_context::profile_context() : map_(std::make_unique<map_control>()) {
  fill_message_catalogue(catalogue);
  // "<data>/Peoplebook/": one level made here, an existing folder is fine.
  user_folder = add_trailing_backslash(platform::user_data_folder()) + kProgramTitle + "/";
  platform::make_dir(user_folder);
  log.file_path = user_folder + "log.txt";
  log.clear_buffer();
  log.write_break();
  log.begin_entry().write_session_header();
  log.threshold = kErrorLevel;

  registry.load(registry_root::current_user, kRegistryKey, "", "");
  registry.set("PATH", add_trailing_backslash(platform::program_folder()), kGlobalSection);
  registry.set("VERSION", kProgramVersion, kGlobalSection);
  registry.save(kRegistryKey, "", "");
}

profile_context::~profile_context() = default;

std::string profile_context::user() const { return session_user; }

std::shared_ptr<service_descriptor> profile_context::find_service(const std::string& name) {
  server_connection* c = map_->find_connection(kServiceTag);
  std::shared_ptr<service_descriptor> found = c ? c->share_service(name) : nullptr;
  if (!found) log_error(name + ": " + message_text("service_not_found"));
  return found;
}

bool profile_context::ready() {
  if (!session_lost) return true;
  if (!relogin || !relogin()) return false;
  session_lost = false;
  return true;
}

void profile_context::note_loss() {
  if (!session || (!session->no_answer && !session->logins_lost)) return;
  const std::string text =
      session->no_answer ? "Il server " + session->address + " non risponde sulla porta " +
                               std::to_string(session->port) + "."
                         : "La sessione con il server " + session->address +
                               " \xE8 terminata: alla prossima operazione si rif\xE0 il login.";
  session_lost = true;
  log_error(text);
  show_message(text, platform::ui::MB_ICONWARNING);
}

map_layer* profile_context::query_service(const std::string& name, const bin_store* params) {
  if (!ready()) return nullptr;
  const std::shared_ptr<service_descriptor> service = find_service(name);
  if (!service) return nullptr;
  const unanswered_hold hold(*map_);
  service_reply* reply = map_->send_request(1, service, params);
  if (!reply) {
    // A request never sent leaves its error for the next wait: it is ours.
    map_->collected_errors.clear();
    log_error(name + ": " + message_text("service_request_error"));
    note_loss();
    return nullptr;
  }
  map_->set_reply_handling(reply->id, "svc:layer", true, "", caption, "");
  int32_t errors = 0;
  map_->wait_replies(errors);
  if (errors > 0) {
    log_error(name + ": " + message_text("service_execute_error"));
    note_loss();
    return nullptr;
  }
  map_layer* layer = map_->find_layer(reply_layer_name(name));
  if (!layer) log_error(name + ": " + message_text("get_context_error"));
  return layer;
}

bool profile_context::run_service(const std::string& name, const bin_store* params, bool bulk,
                                  std::vector<server_error>* errors) {
  if (!ready()) return false;
  const std::shared_ptr<service_descriptor> service = find_service(name);
  if (!service) {
    log_error(name + ": " + message_text("service_not_found"));
    return false;
  }
  const unanswered_hold hold(*map_);
  service_reply* reply = map_->send_request(bulk ? 4 : 2, service, params);
  if (!reply) {
    map_->collected_errors.clear();
    log_error(name + ": " + message_text("service_request_error"));
    note_loss();
    return false;
  }
  std::vector<server_error> collected;
  bool ok;
  if (!caption.empty()) {
    map_->set_reply_handling(reply->id, "execute_service", false, "", caption, "");
    int32_t count = 0;
    map_->wait_replies(count);
    ok = count == 0;
  } else {
    map_->set_reply_handling(reply->id, "execute_service", false, "", "", "");
    ok = map_->process_replies(collected);
    if (errors) *errors = collected;
  }
  if (ok) return true;
  log_error(name + ": " + message_text("service_execute_error"));
  for (const server_error& e : collected) log_error(e.error_text);
  note_loss();
  return false;
}

std::vector<std::string> profile_context::service_output_names(const std::string& name) {
  std::vector<std::string> out;
  server_connection* c = map_->find_connection(kServiceTag);
  if (!c) {
    log_error(name + ": " + message_text("params_request_error"));
    return out;
  }
  const std::string wanted = upper_trimmed(name);
  for (const auto& [key, service] : c->catalogue().services) {
    if (!service || upper_trimmed(service->name) != wanted) continue;
    for (const typed_value& column : service->columns)
      out.push_back(to_upper(c->field_name(column.name_index)));
  }
  return out;
}

void profile_context::log_error(const std::string& text) {
  log.level = kErrorLevel;
  log.begin_entry() << text;
  log.write_message();
}

std::string profile_context::message_text(const std::string& key) const {
  return catalogue.get(key, kGlobalSection, "");
}

bool profile_context::show_message(const std::string& key, uint32_t flags) {
  std::string text = message_text(key);
  if (text.empty()) text = key;
  platform::ui::WinApp* app = platform::ui::AfxGetApp();
  int answer;
  if (app) {
    // The box takes its caption from the application's title.
    const std::u16string before = app->app_name();
    app->set_app_name(platform::cp1252_to_utf16(kProgramTitle));
    answer = platform::ui::AfxMessageBox(platform::cp1252_to_utf16(text), flags);
    app->set_app_name(before);
  } else {
    answer = platform::ui::MessageBox(nullptr, platform::cp1252_to_utf16(text),
                                      platform::cp1252_to_utf16(kProgramTitle), flags);
  }
  return answer == platform::ui::IDYES;
}

}  // namespace velmo
