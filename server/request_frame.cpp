#include "server/request_frame.h"

#include "core/bin_store.h"

namespace velmo {

uint8_t length_code(uint32_t length) {
  if (length == 0) return 0;
  if (length <= 255) return 1;
  if (length <= 65535) return 2;
  return 3;
}

std::string build_frame(const frame_spec& spec, uint32_t session_id, uint32_t request_time) {
  const bool extended = spec.names_service || (spec.names_connection && spec.kind != kNoKind);
  uint32_t length = static_cast<uint32_t>(spec.payload.size());
  if (spec.names_connection) length += 4;
  if (extended) length += 8;
  bin_store s(0);
  s.put_request_header();
  s.put_int(static_cast<int32_t>(request_time));
  uint8_t code = length_code(length);
  s.put_byte(code);
  if (code == 1) s.put_byte(static_cast<uint8_t>(length));
  if (code == 2) s.put_short(static_cast<uint16_t>(length));
  if (code == 3) s.put_int(static_cast<int32_t>(length));
  s.put_short(spec.code);
  s.put_int(static_cast<int32_t>(session_id));
  if (extended) s.put_int(spec.kind);
  if (spec.names_connection) s.put_int(static_cast<int32_t>(spec.app_hash));
  if (extended) s.put_int(static_cast<int32_t>(spec.names_service ? spec.service_hash : 0));
  if (!spec.payload.empty())
    s.put_bytes(spec.payload.data(), static_cast<uint32_t>(spec.payload.size()));
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace velmo
