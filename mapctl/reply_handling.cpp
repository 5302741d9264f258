// Reply handling: the wait over the registered replies, the handling of
// each finished one by its mode, and release (contract in
// mapctl/service_calls.h).

#include "core/bin_store.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/busy_bracket.h"
#include "mapctl/entry_text.h"
#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"
#include "platform/base/clock.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

constexpr std::string_view kSection = "GLOBAL";

bool is_open(const service_reply& r) { return r.state == reply_none || r.state == reply_pending; }

bool unanswered(const service_reply& r) {
  return r.connection && r.connection->session && r.connection->session->no_answer;
}

bool left_for_program(const service_reply& r) {
  return r.mode.empty() || r.mode == "tarno_from_ocx";
}

// The geometry named by the end of a "svc:" mode (multipoint before point).
geometry_kind kind_from_mode(std::string_view rest) {
  if (ends_with(rest, "polygon")) return geometry_kind::polygon;
  if (ends_with(rest, "multipoint")) return geometry_kind::multipoint;
  if (ends_with(rest, "point")) return geometry_kind::point;
  if (ends_with(rest, "line")) return geometry_kind::line;
  return geometry_kind::none;
}

// A mode that names no geometry ("svc:layer") takes the kind of the first
// row's geometry blob (a row starts with its presence byte and the blob's
// u32 length), so a service of polygons fills a polygon layer.
geometry_kind kind_of_rows(const service_descriptor& service, uint32_t rows,
                           const std::vector<uint8_t>& data) {
  if (rows == 0 || service.columns.empty() || service.columns[0].type != 6 || data.size() < 6 ||
      data[0] != 1)
    return geometry_kind::none;
  switch (data[5]) {
    case 1:
      return geometry_kind::point;
    case 2:
      return geometry_kind::multipoint;
    case 3:
      return geometry_kind::line;
    case 4:
      return geometry_kind::polygon;
    default:
      return geometry_kind::none;
  }
}

server_error handling_error(const service_reply& reply, std::string text) {
  server_error e;
  e.from_reply(reply);
  e.internal_error = 1;
  e.error_text = std::move(text);
  return e;
}

}  // namespace

service_reply* map_control::find_reply(int32_t id) const {
  auto it = replies_.find(id);
  return it == replies_.end() ? nullptr : it->second.get();
}

void map_control::set_reply_handling(int32_t id, std::string_view mode, bool clear_first,
                                     std::string_view mapping, std::string_view caption_options,
                                     std::string_view reply_options) {
  service_reply* reply = id != 0 ? find_reply(id) : nullptr;
  if (!reply) return;
  reply->set_handling(mode, clear_first);
  reply->handling_text = mapping;
  reply->options = reply_options;
  request_options = caption_options;
}

void map_control::release_reply(int32_t id) {
  auto it = replies_.find(id);
  if (it != replies_.end()) {
    replies_.erase(it);
    --pending_requests;
  }
  if (pending_requests == 0) invalidate();
}

int32_t map_control::read_reply_value(int32_t id, const std::string& path) {
  service_reply* reply = find_reply(id);
  return reply ? read_value(*reply, path) : 1;
}

bool map_control::handle_reply(service_reply& reply, std::vector<server_error>& errors) {
  settings_store opts;
  opts.parse(reply.options, kEntrySeparators, kSection);
  const std::string file_name = opts.get("FILENAME", kSection, "");
  if (opts.has("RETURN_BIN_STORE", kSection)) {
    auto it = return_stores.find(opts.get_int("RETURN_BIN_STORE", kSection));
    reply.result_store = it == return_stores.end() ? nullptr : it->second;
  }
  const std::string& mode = reply.mode;
  if (compare_nocase(mode, "execute_service") == 0) return true;
  if (starts_with(mode, "to_bin_store")) {
    // Without a store there is nothing to copy into.
    if (!reply.result_store) return true;
    int rc;
    switch (reply.kind) {
      case 9:
      case 10:
        rc = read_payload(reply, *reply.result_store);
        break;
      case 1:
      case 11:
      case 16:
      case 17:
        rc = read_bytes(reply, *reply.result_store);
        break;
      default:
        rc = read_into_store(reply, *reply.result_store);
        break;
    }
    if (rc == 0) return true;
    errors.push_back(handling_error(reply, standard_error_text(&message_table, "err_generic")));
    return false;
  }
  if (starts_with(mode, "image_service") || starts_with(mode, "tofile_service")) {
    const int rc = file_name.empty() ? 5 : read_reply_value(reply.id, file_name);
    if (rc == 0) return true;
    errors.push_back(handling_error(reply, rc == 3
                                               ? "The reply holds no value"
                                               : "Cannot write the file \"" + file_name + "\""));
    return false;
  }
  // A service layer made now may take its geometry from the first row: its
  // first bytes are expanded before the rows load.
  uint32_t rows = 0;
  std::vector<uint8_t> data;
  // A block that does not expand whole is a damaged reply, not one of no
  // rows: the caller must not take the emptied layer for the server's.
  bool damaged = !peek_data_block(reply.data(), rows, data, 6);
  if (damaged) rows = 0;
  std::string target = mode;
  if (starts_with(mode, kServiceModePrefix) && !find_layer(mode)) {
    const std::shared_ptr<service_descriptor> service = current_service(reply);
    if (service && service->connection) {
      target = service_layer_name(service->connection->tag, service->name);
      if (!find_layer(target)) {
        geometry_kind kind =
            kind_from_mode(std::string_view(mode).substr(kServiceModePrefix.size()));
        if (kind == geometry_kind::none) kind = kind_of_rows(*service, rows, data);
        add_service_layer(kind, *service);
      }
    }
  }
  map_layer* layer = find_layer(target);
  if (!layer || layer->is_selection()) return true;  // released unloaded
  if (reply.clear_first) empty_layer(*layer);
  if (rows != 0 && !load_rows(reply, *layer, reply.handling_text)) damaged = true;
  layer->first();
  if (!damaged) return true;
  errors.push_back(handling_error(reply, std::string(kDamagedReplyText)));
  return false;
}

bool map_control::process_replies(std::vector<server_error>& errors) {
  bool result = true;
  // Errors of requests that could not be sent come first.
  if (!collected_errors.empty()) {
    errors.insert(errors.end(), collected_errors.begin(), collected_errors.end());
    collected_errors.clear();
    result = false;
  }
  const int64_t deadline = platform::now_ms() + reply_wait_limit_ms;
  replies_run_out = 0;
  int32_t visited = 999, open = 1;
  bool first_pass = true, prompt_shown = false;
  while (visited > 0 && open > 0) {
    if (!first_pass) {
      // The thread blocks from here on: the map shows that it waits.
      if (!prompt_shown) repaint_before_blocking(*this);
      prompt_shown = true;
      platform::sleep_ms(kReplyPassPauseMs);
    }
    visited = open = 0;
    first_pass = false;
    for (auto it = replies_.begin(); it != replies_.end(); ++it) {
      service_reply& reply = *it->second;
      ++visited;
      if (reply.mode.empty() &&
          (reply.kind == 1 || reply.kind == 3 || reply.kind == 13 || reply.kind == 14))
        reply.set_handling("svc:layer", true);
      ++open;
      if (is_open(reply)) {
        if (reply.cache_id != 0 && reply.cached && load_cache_file(reply))
          reply.state = reply_complete;
        else if (reply.connection && reply.connection->session) {
          session_deadline limit(*reply.connection->session, deadline);
          reply.connection->poll_reply(reply);
        } else {
          reply.state = reply_no_answer;
        }
      }
      if (is_open(reply)) continue;
      if (left_for_program(reply)) {
        --open;
        continue;
      }
      if (reply.state == reply_complete) {
        if (!handle_reply(reply, errors)) result = false;
      } else {
        // A poll cut by the wait's end: the request stays the server's.
        if (platform::now_ms() >= deadline) ++replies_run_out;
        if (!(hold_unanswered && unanswered(reply))) {
          server_error e;
          e.from_reply(reply);
          errors.push_back(std::move(e));
        }
        result = false;
      }
      release_reply(it->first);
      first_pass = true;  // the walk restarts at once
      break;
    }
    if (!first_pass && open > 0 && platform::now_ms() >= deadline) {
      // The server keeps these open: they end as replies that never came.
      for (auto it = replies_.begin(); it != replies_.end();) {
        service_reply& reply = *it->second;
        const int32_t id = it->first;
        ++it;
        if (!is_open(reply)) continue;
        ++replies_run_out;
        reply.state = reply_no_answer;
        reply.has_payload = false;
        reply.payload_length = 0;
        server_error e;
        e.from_reply(reply);
        errors.push_back(std::move(e));
        result = false;
        release_reply(id);
      }
      break;
    }
  }
  if (pending_requests == 0) invalidate();
  return result;
}

}  // namespace velmo
