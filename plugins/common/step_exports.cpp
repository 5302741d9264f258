#include "plugins/common/step_exports.h"

namespace lib = velmo::step_library;

extern "C" {

STEP_PLUGIN_EXPORT void* init(const console_context* context, step_host_callback host) {
  return lib::init(context, host);
}
STEP_PLUGIN_EXPORT void close(void* handle) { lib::close(handle); }
STEP_PLUGIN_EXPORT int32_t version(void* handle, int32_t a, int32_t b) {
  return lib::version(handle, a, b);
}
STEP_PLUGIN_EXPORT int32_t function_id(void* handle, const char* name, int32_t length) {
  return lib::function_id(handle, name, length);
}
STEP_PLUGIN_EXPORT int32_t steps(void* handle, int32_t fid) { return lib::steps(handle, fid); }
STEP_PLUGIN_EXPORT int32_t prepare(void* handle, int32_t fid, int32_t step) {
  return lib::prepare(handle, fid, step);
}
STEP_PLUGIN_EXPORT int32_t dostep(void* handle, int32_t fid, int32_t step) {
  return lib::dostep(handle, fid, step);
}
STEP_PLUGIN_EXPORT int32_t status(void* handle, int32_t fid, int32_t step) {
  return lib::status(handle, fid, step);
}

}  // extern "C"
