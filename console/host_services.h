// The host side of the step plug-in contract (console/step_plugin.h): the
// callback a plug-in's init is given and the four services it hands out,
// each acting on the step dialog named by its first argument (a
// CTrnCommand; null does nothing):
//   1 host_clear_area   SetAreaText(area, "", 0)
//   2 host_write_area   SetAreaText(area, text, number); a null text is ""
//   3 host_add_choice   a row at the end of the choice list: the code text
//                       in "Cod", the description in "Descrizione", the code
//                       as its data; non-zero when the row was added
//   4 host_read_area    GetAreaText(area, buffer, size)
// C linkage. The console's UI thread only, from inside a plug-in's call.
#pragma once

#include <cstdint>

#include "console/step_plugin.h"

namespace velmo {

extern "C" {
step_host_service host_callback(int32_t number);
void host_clear_area(void* dialog, int32_t area);
void host_write_area(void* dialog, int32_t area, const char16_t* text, int32_t number);
int32_t host_add_choice(void* dialog, int32_t code, const char16_t* description,
                        int32_t description_length, const char16_t* code_text,
                        int32_t code_text_length);
void host_read_area(void* dialog, int32_t area, char16_t* buffer, int32_t size);
}

}  // namespace velmo
