// The eight exports of a step plug-in (console/step_plugin.h). They stand
// in step_exports.cpp, object code every plug-in links, so that they all
// reach its shared object; that file sees nothing but the contract (the
// C library's close would clash with the export) and forwards to the
// functions below.
//
// init makes the library's one map control and then the plug-in's object
// through make_plugintv, and attaches it to the console; close frees the
// object's sessions, the object and then the map control. The others call
// the object's virtual operation with their arguments unchanged. No
// exception leaves them: a failure gives a null handle from init, 1 (not
// finished) from status and 0 from the rest, as does a null handle.
#pragma once

#include <cstdint>

#include "console/step_plugin.h"

namespace velmo {

class map_control;
class plugintv_base;

// Supplied by each plug-in: its object, working with `map`; null when it
// cannot be made.
plugintv_base* make_plugintv(map_control& map);

namespace step_library {
void* init(const console_context* context, step_host_callback host);
void close(void* handle);
int32_t version(void* handle, int32_t a, int32_t b);
int32_t function_id(void* handle, const char* name, int32_t length);
int32_t steps(void* handle, int32_t fid);
int32_t prepare(void* handle, int32_t fid, int32_t step);
int32_t dostep(void* handle, int32_t fid, int32_t step);
int32_t status(void* handle, int32_t fid, int32_t step);
}  // namespace step_library

}  // namespace velmo
