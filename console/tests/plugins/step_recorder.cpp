// A step plug-in that writes every call it gets to $VELMO_STEP_RECORDER_LOG,
// one line each, and answers as the environment says:
//   VELMO_STEP_RECORDER_INIT=0      init gives a null handle
//   VELMO_STEP_RECORDER_STEPS=n     steps gives n (default 2)
//   VELMO_STEP_RECORDER_STATUS=1,0  the answers of status in turn, then 0
// function_id gives the fid of the context's first command of that
// function (0 for none). Built with STEP_RECORDER_WITHOUT=1, 2 or 3 it
// lacks init, close or version. Loading and unloading are logged too. This
// file sees only the contract: it defines the export "close".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/step_plugin.h"

namespace {

void log_line(const std::string& line) {
  const char* path = std::getenv("VELMO_STEP_RECORDER_LOG");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fputs((line + "\n").c_str(), f);
    std::fclose(f);
  }
}

std::string number(long v) { return std::to_string(v); }

// The caption as ASCII, what the tests give.
[[maybe_unused]] std::string narrow(const char16_t* t) {
  std::string out;
  for (; t && *t; ++t) out += *t < 0x80 ? char(*t) : '?';
  return out;
}

struct recorder {
  const console_context* context;
  int status_calls = 0;
};

int next_status(recorder& r) {
  const char* list = std::getenv("VELMO_STEP_RECORDER_STATUS");
  std::string s = list ? list : "";
  int index = r.status_calls++;
  size_t at = 0;
  while (index-- > 0 && at != std::string::npos) {
    at = s.find(',', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos || at >= s.size()) return 0;
  return std::atoi(s.c_str() + at);
}

[[gnu::constructor]] void loaded() { log_line("loaded"); }
[[gnu::destructor]] void unloaded() { log_line("unloaded"); }

}  // namespace

extern "C" {

#if !(defined(STEP_RECORDER_WITHOUT) && STEP_RECORDER_WITHOUT == 1)
STEP_PLUGIN_EXPORT void* init(const console_context* context, step_host_callback host) {
  std::string commands;
  for (int32_t i = 0; i < context->command_count; ++i) {
    const step_command& c = context->commands[i];
    commands += (i ? "," : "") + std::string(c.function) + ":" + number(c.fid) + ":";
    for (int32_t k = 0; k < c.step_count; ++k)
      commands += (k ? "/" : "") + std::string(c.step_names[k]);
  }
  log_line("init " + commands + " caption=" + narrow(context->caption) +
           " function=" + context->function + " user=" + context->user +
           " application=" + context->application + " connection=" + context->connection +
           " tag=" + context->tag + " session=" + number(context->session_id) +
           (context->step_dialog ? " dialog" : " no dialog") + (host(4) ? " services" : ""));
  const char* fail = std::getenv("VELMO_STEP_RECORDER_INIT");
  if (fail && std::strcmp(fail, "0") == 0) return nullptr;
  return new recorder{context};
}
#endif

#if !(defined(STEP_RECORDER_WITHOUT) && STEP_RECORDER_WITHOUT == 2)
STEP_PLUGIN_EXPORT void close(void* handle) {
  log_line("close");
  delete static_cast<recorder*>(handle);
}
#endif

#if !(defined(STEP_RECORDER_WITHOUT) && STEP_RECORDER_WITHOUT == 3)
STEP_PLUGIN_EXPORT int32_t version(void*, int32_t, int32_t) {
  log_line("version");
  return 1;
}
#endif

STEP_PLUGIN_EXPORT int32_t function_id(void* handle, const char* name, int32_t length) {
  const console_context* c = static_cast<recorder*>(handle)->context;
  int32_t fid = 0;
  for (int32_t i = c->command_count - 1; i >= 0; --i)
    if (std::strcmp(c->commands[i].function, name) == 0) fid = c->commands[i].fid;
  log_line("function_id " + std::string(name) + " " + number(length) +
           (c->step_dialog ? " dialog" : " no dialog"));
  return fid;
}

STEP_PLUGIN_EXPORT int32_t steps(void*, int32_t fid) {
  log_line("steps " + number(fid));
  const char* n = std::getenv("VELMO_STEP_RECORDER_STEPS");
  return n && *n ? std::atoi(n) : 2;
}

STEP_PLUGIN_EXPORT int32_t prepare(void*, int32_t fid, int32_t step) {
  log_line("prepare " + number(fid) + " " + number(step));
  return 0;
}

STEP_PLUGIN_EXPORT int32_t dostep(void*, int32_t fid, int32_t step) {
  log_line("dostep " + number(fid) + " " + number(step));
  return 0;
}

STEP_PLUGIN_EXPORT int32_t status(void* handle, int32_t fid, int32_t step) {
  const int v = next_status(*static_cast<recorder*>(handle));
  log_line("status " + number(fid) + " " + number(step) + " " + number(v));
  return v;
}

}  // extern "C"
