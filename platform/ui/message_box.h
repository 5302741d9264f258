// Message boxes: text, caption, one icon (MB_ICON...) and one button set
// (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL); the result is the id of the
// button pressed (IDOK, IDCANCEL, IDYES, IDNO). A box with an owner stays
// over it; without one it stands alone. Under the test hooks the box is not
// shown and the hook answers. Any thread: a call from another thread is
// shown on the UI thread and waits until it is answered there, so the UI
// thread must not be waiting for that thread meanwhile.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/types.h"

namespace platform::ui {

class Wnd;

int MessageBox(Wnd* owner, const std::u16string& text, const std::u16string& caption,
               uint32_t type = MB_OK);
int MessageBox(Wnd* owner, const std::string& text_cp1252, const std::string& caption_cp1252,
               uint32_t type = MB_OK);
// Titled with the program's name.
int AfxMessageBox(const std::u16string& text, uint32_t type = MB_OK);
int AfxMessageBox(const std::string& text_cp1252, uint32_t type = MB_OK);
// The text of a string resource.
int AfxMessageBox(int32_t string_id, uint32_t type = MB_OK);

}  // namespace platform::ui
