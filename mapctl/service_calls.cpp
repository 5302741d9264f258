// Sending requests, waiting for their replies and the server registry
// operations (contract in mapctl/service_calls.h).

#include <algorithm>

#include "core/bin_store.h"
#include "core/zlib_buffer.h"
#include "mapctl/busy_bracket.h"
#include "mapctl/captions.h"
#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"
#include "platform/base/clock.h"
#include "platform/ui/message_box.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

bool is_deflated_kind(int32_t kind) { return kind == 4 || kind == 9 || kind == 14 || kind == 18; }

}  // namespace

void show_remote_wait(map_control& control) {
  if (control.pending_requests != 0) return;
  ++control.opening_depth;
  repaint_before_blocking(control);
  --control.opening_depth;
}

void show_warning_box(const std::string& caption, const std::string& text) {
  platform::ui::MessageBox(nullptr, text, caption,
                           platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}

std::string error_box_text(const server_error& error) {
  if (error.internal_error != 1 || error.error_code != kRightsRefusedCode)
    return error.format_text();
  std::string_view reason = error.error_text;
  if (reason.starts_with(kNotAllowedText)) return error.error_text;
  constexpr std::string_view kBare = "Diritti insufficienti";
  if (reason.starts_with(kBare)) reason.remove_prefix(kBare.size());
  while (!reason.empty() && (reason.front() == ':' || reason.front() == ' '))
    reason.remove_prefix(1);
  if (reason.empty()) return std::string(kNotAllowedText);
  return std::string(kNotAllowedText) + ": " + std::string(reason);
}

void map_control::report_send_error(const server_error& error) {
  if (options.collect_errors) collected_errors.push_back(error);
  if (options.immediate_errors) show_warning_box(std::string(kServerCaption), error.format_text());
}

service_reply* map_control::execute_service(int32_t kind, int32_t server_id,
                                            std::string_view application,
                                            std::string_view service_name, const bin_store* params,
                                            std::string_view destination) {
  server_session* session = find_server_id(server_id);
  server_connection* connection = session ? session->find_application(application) : nullptr;
  std::shared_ptr<service_descriptor> service =
      connection ? connection->share_service(service_name) : nullptr;
  if (!service) {
    server_error error;
    error.server = connection ? connection->tag : std::string();
    error.connection = application;
    error.service = service_name;
    error.internal_error = 2;
    error.error_text =
        standard_error_text(&message_table, connection ? "err_service" : "err_generic");
    report_send_error(error);
    return nullptr;
  }
  service_reply* reply = send_request(kind, service, params);
  if (reply) {
    reply->tag_text = destination;
    if (kind > 0) reply->kind = kind;
  }
  return reply;
}

int32_t map_control::execute_service_id(int32_t kind, int32_t server_id,
                                        std::string_view application, std::string_view service,
                                        const bin_store* params, std::string_view destination) {
  service_reply* reply =
      execute_service(kind, server_id, application, service, params, destination);
  return reply ? reply->id : 0;
}

service_reply* map_control::send_request(int32_t kind,
                                         const std::shared_ptr<service_descriptor>& service,
                                         const bin_store* params) {
  // Show the wait state before the thread blocks, once per batch.
  show_remote_wait(*this);

  server_connection* connection = service ? service->connection : nullptr;
  if (connection && connection->session) {
    const bool swap = connection->session->swap_large_kinds;
    if (kind == 14 && !swap) kind = 13;
    else if (kind == 13 && swap) kind = 14;
  }
  if (kind <= 0 && service) kind = service->kind;

  size_t length = 0;
  if (params && params->size() > 0) {
    if (is_deflated_kind(kind)) {
      zlib_deflate_buffer(params->data(), params->size(), request_buffer_);
      length = request_buffer_.size();
      const uint32_t stream = static_cast<uint32_t>(length - 4);
      for (int i = 0; i < 4; ++i) request_buffer_[i] = static_cast<uint8_t>(stream >> (8 * i));
    } else {
      length = params->size();
      if (request_buffer_.size() < length) request_buffer_.resize(length);
      std::copy_n(params->data(), length, request_buffer_.begin());
    }
  }
  const std::string_view request(reinterpret_cast<const char*>(request_buffer_.data()), length);

  auto reply = std::make_unique<service_reply>(&message_table);
  reply->service = service;
  reply->connection = connection;
  reply->kind = kind;
  if (service)
    reply->cached = find_cache_file(*service, request, reply->cache_id, reply->cache_key);
  if (!reply->cached) {
    server_session* session = connection ? connection->session : nullptr;
    const bool held = hold_unanswered && session && session->no_answer;
    if (session && !held) {
      session_deadline limit(*session, platform::now_ms() + reply_wait_limit_ms);
      reply->request_id = connection->execute_request(request, kind, service.get());
    }
    if (reply->request_id == 0) {
      // A server that stopped answering is told of once, by the caller.
      if (!(hold_unanswered && session && session->no_answer)) {
        server_error error;
        const std::string text = standard_error_text(&message_table, "err_no_reply");
        if (service) error.set_no_reply(*service, {}, text);
        else error.error_text = text, error.internal_error = 2;
        report_send_error(error);
      }
      // The wait prompt goes.
      if (pending_requests == 0) invalidate();
      return nullptr;
    }
  }
  ++pending_requests;
  reply->id = replies_.empty() ? 1 : replies_.rbegin()->first + 1;
  if (kind == 2 || kind == 4) reply->set_handling("execute_service", false);
  service_reply* result = reply.get();
  replies_.emplace(result->id, std::move(reply));
  if (pending_requests <= 1) invalidate();
  return result;
}

int32_t map_control::wait_replies(int32_t& error_count) {
  error_count = 0;
  std::vector<server_error> errors;
  process_replies(errors);
  error_count = static_cast<int32_t>(errors.size());
  std::string caption;
  if (!errors.empty() && caption_from_text(caption, request_options) == caption_result::read)
    for (const server_error& e : errors) show_warning_box(caption, error_box_text(e));
  return static_cast<int32_t>(replies_.size());
}

bool map_control::wait_replies_default_caption() {
  std::vector<server_error> errors;
  const bool result = process_replies(errors);
  std::string caption;
  caption_from_text(caption, default_wait_caption);
  for (const server_error& e : errors) show_warning_box(caption, error_box_text(e));
  return result;
}

int32_t map_control::check_reply(int32_t id) {
  service_reply* reply = find_reply(id);
  if (!reply) return 0;
  if (reply->state == reply_none || reply->state == reply_pending) {
    if (reply->cache_id != 0 && reply->cached && load_cache_file(*reply))
      reply->state = reply_complete;
    else if (reply->connection) reply->connection->poll_reply(*reply);
  }
  switch (reply->state) {
    case reply_complete:
    case reply_failed:
    case reply_unknown:
    case reply_no_answer:
      return id;
    default:
      return 0;
  }
}

int32_t map_control::load_reply_into_layer(int32_t id, std::string_view layer_name,
                                           std::string_view mapping) {
  service_reply* reply = find_reply(id);
  map_layer* layer = layer_name.empty() ? nullptr : find_layer(layer_name);
  if (!reply || !layer || layer->is_selection()) return 1;
  if (reply->state != reply_complete) return 2;
  load_rows(*reply, *layer, mapping);
  return 0;
}

std::shared_ptr<service_descriptor> map_control::current_service(const service_reply& reply) const {
  std::shared_ptr<service_descriptor> service =
      reply.connection && reply.service ? reply.connection->share_service(reply.service->name)
                                        : nullptr;
  return service ? service : reply.service;
}

bool map_control::load_rows(const service_reply& reply, map_layer& layer,
                            std::string_view mapping) {
  const std::shared_ptr<service_descriptor> service = current_service(reply);
  if (!service) return true;
  uint32_t rows = 0;
  std::vector<uint8_t> head;
  // Nothing of a block that does not expand whole, nor of one without rows.
  if (!peek_data_block(reply.data(), rows, head, 1)) return false;
  if (rows == 0) return true;
  if (!load_data_block(reply.data(), *layer.recordset(), mapping, service->columns)) return false;
  map_dirty = true;
  return true;
}

void map_control::close_server_connection(int32_t server_id) {
  if (server_session* session = find_server_id(server_id)) session->close();
}

int32_t map_control::configure_server(int32_t server_id, std::string_view application,
                                      std::string_view settings_text) {
  server_session* session = find_server_id(server_id);
  return session ? session->load_settings(application, settings_text) : 0;
}

int32_t map_control::configure_server(int32_t server_id, std::string_view application,
                                      const connection_settings& settings) {
  server_session* session = find_server_id(server_id);
  return session ? session->load_settings(application, settings) : 0;
}

}  // namespace velmo
