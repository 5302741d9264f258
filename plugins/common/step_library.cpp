#include <memory>

#include "mapctl/map_control.h"
#include "plugins/common/plugintv_base.h"
#include "plugins/common/step_exports.h"

namespace velmo::step_library {

namespace {

// The library's service engine, from init to close.
std::unique_ptr<map_control>& library_map() {
  static std::unique_ptr<map_control> map;
  return map;
}

// The object's answer; `failed` without a handle or when it throws.
template <class F>
int32_t guarded(void* handle, int32_t failed, F&& f) {
  if (!handle) return failed;
  try {
    return f(*static_cast<plugintv_base*>(handle));
  } catch (...) {
    return failed;
  }
}

}  // namespace

void* init(const console_context* context, step_host_callback host) {
  try {
    if (!library_map()) library_map() = std::make_unique<map_control>();
    plugintv_base* p = make_plugintv(*library_map());
    if (!p) {
      library_map().reset();
      return nullptr;
    }
    p->attach(context, host);
    return p;
  } catch (...) {
    library_map().reset();
    return nullptr;
  }
}

void close(void* handle) {
  if (auto* p = static_cast<plugintv_base*>(handle)) {
    try {
      p->release_sessions();
      delete p;
    } catch (...) {
    }
  }
  library_map().reset();
}

int32_t version(void* handle, int32_t a, int32_t b) {
  return guarded(handle, 0, [&](plugintv_base& p) { return p.version(a, b); });
}
int32_t function_id(void* handle, const char* name, int32_t length) {
  return guarded(handle, 0, [&](plugintv_base& p) { return p.function_id(name, length); });
}
int32_t steps(void* handle, int32_t fid) {
  return guarded(handle, 0, [&](plugintv_base& p) { return p.steps(fid); });
}
int32_t prepare(void* handle, int32_t fid, int32_t step) {
  return guarded(handle, 0, [&](plugintv_base& p) { return p.prepare(fid, step); });
}
int32_t dostep(void* handle, int32_t fid, int32_t step) {
  return guarded(handle, 0, [&](plugintv_base& p) { return p.dostep(fid, step); });
}
int32_t status(void* handle, int32_t fid, int32_t step) {
  return guarded(handle, kStepNotFinished, [&](plugintv_base& p) { return p.status(fid, step); });
}

}  // namespace velmo::step_library
