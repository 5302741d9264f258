#include "platform/clip/geos_context.h"

namespace platform::clip_detail {
namespace {

void ignore_message(const char*, void*) {}

struct context_holder {
  GEOSContextHandle_t handle;
  context_holder() : handle(GEOS_init_r()) {
    GEOSContext_setNoticeMessageHandler_r(handle, ignore_message, nullptr);
    GEOSContext_setErrorMessageHandler_r(handle, ignore_message, nullptr);
  }
  ~context_holder() { GEOS_finish_r(handle); }
  context_holder(const context_holder&) = delete;
  context_holder& operator=(const context_holder&) = delete;
};

}  // namespace

GEOSContextHandle_t geos_context() {
  thread_local context_holder holder;
  return holder.handle;
}

}  // namespace platform::clip_detail
