#include "console/host_services.h"

#include "console/step_dialog.h"

namespace velmo {

namespace {

CTrnCommand* step_dialog(void* dialog) { return static_cast<CTrnCommand*>(dialog); }

}  // namespace

extern "C" {

step_host_service host_callback(int32_t number) {
  switch (number) {
    case 1:
      return reinterpret_cast<step_host_service>(&host_clear_area);
    case 2:
      return reinterpret_cast<step_host_service>(&host_write_area);
    case 3:
      return reinterpret_cast<step_host_service>(&host_add_choice);
    case 4:
      return reinterpret_cast<step_host_service>(&host_read_area);
    default:
      return nullptr;
  }
}

void host_clear_area(void* dialog, int32_t area) {
  if (CTrnCommand* d = step_dialog(dialog)) d->SetAreaText(area, u"", 0);
}

void host_write_area(void* dialog, int32_t area, const char16_t* text, int32_t number) {
  if (CTrnCommand* d = step_dialog(dialog)) d->SetAreaText(area, text ? text : u"", number);
}

int32_t host_add_choice(void* dialog, int32_t code, const char16_t* description, int32_t,
                        const char16_t* code_text, int32_t) {
  CTrnCommand* d = step_dialog(dialog);
  return d ? d->AddChoice(code, description ? description : u"", code_text ? code_text : u"") : 0;
}

void host_read_area(void* dialog, int32_t area, char16_t* buffer, int32_t size) {
  if (CTrnCommand* d = step_dialog(dialog)) d->GetAreaText(area, buffer, size);
}

}  // extern "C"

}  // namespace velmo
