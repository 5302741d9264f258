#include "server/net_settings.h"

#include "core/text_utils.h"
#include "platform/base/env.h"
#include "platform/base/registry.h"

namespace velmo {

std::string net_setting(std::string_view name, std::string_view env_name,
                        std::string_view fallback) {
  std::string v = platform::env_get(env_name);
  if (!v.empty()) return v;
  platform::registry_key root;
  if (platform::registry_store().read(root)) {
    if (const platform::registry_key* k = root.find(kNetSettingsKey)) {
      if (const std::string* value = k->find_value(name); value != nullptr && !value->empty())
        return *value;
    }
  }
  return std::string(fallback);
}

namespace {
int32_t seconds_setting(std::string_view name, std::string_view env_name, int32_t fallback) {
  int32_t s = string_to_int(net_setting(name, env_name, ""));
  return s >= 1 ? s : fallback;
}
}  // namespace

int32_t http_connect_timeout_s() {
  return seconds_setting("HttpConnectTimeout", "VELMO_HTTP_CONNECT_TIMEOUT", 60);
}
int32_t http_idle_timeout_s() {
  return seconds_setting("HttpIdleTimeout", "VELMO_HTTP_IDLE_TIMEOUT", 60);
}

int32_t reply_wait_limit_s() {
  return seconds_setting("ReplyWaitLimit", "VELMO_REPLY_WAIT_LIMIT", 120);
}

int32_t open_wait_limit_s() {
  return seconds_setting("OpenWaitLimit", "VELMO_OPEN_WAIT_LIMIT", 10);
}

}  // namespace velmo
