// What the programs use of the desktop around their windows: file and
// folder choosers, the clipboard's text, the wait cursor, beeps, the
// desktop's opener for links and files, the system colours, and the state of
// keys and mouse. Choosers and the opener go through the test hooks when set.
// Paths are UTF-16 (a path may hold characters the code page lacks); the
// narrow forms convert to Windows-1252. UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/types.h"

namespace platform::ui {

class Wnd;

struct FileDialogOptions {
  std::u16string title;
  // Pairs "description|patterns" separated by "|", ending in "||";
  // patterns are separated by ";". Empty = every file.
  std::u16string filter;
  std::u16string initial;      // initial folder or file
  std::u16string default_ext;  // added to a saved name without extension ("jpg")
  bool must_exist = true;      // open: the file must exist
  bool overwrite_prompt = true;  // save: ask before replacing a file
};

// The filter as the chooser lists it: "description (patterns)" entries
// separated by ";;", patterns separated by blanks. A description that ends
// with its patterns in parentheses already ("Files (*.tv2)") keeps them once.
std::u16string file_filter_text(const std::u16string& filter);

std::optional<std::u16string> ChooseOpenFile(Wnd* owner, const FileDialogOptions& options);
std::optional<std::u16string> ChooseSaveFile(Wnd* owner, const FileDialogOptions& options);
std::optional<std::u16string> ChooseFolder(Wnd* owner, const std::u16string& title,
                                           const std::u16string& initial = {});

// Opens a link ("http://...", "mailto:...") or a file path with the
// desktop's default handler for it, as the user's double-click would. The
// text is handed over as one URL (a path becomes a file URL); no shell or
// command line is involved. False when nothing could open it.
bool OpenUrl(const std::u16string& target);

// The colour of a COLOR_ index of types.h, from the toolkit's palette.
Colour GetSysColor(int index);

// Clipboard text in the code page (CF_TEXT).
bool SetClipboardText(const std::string& cp1252);
std::string GetClipboardText();
// The text put on the clipboard for the owner window (which may be null),
// replacing what it held; false when there is no clipboard. Any thread: a
// worker's text is put there by the UI thread, which must not be waiting
// for that worker meanwhile (as MessageBox).
bool CopyTextToClipboard(Wnd* owner, const std::string& cp1252);

// The hourglass while it lives; nests.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// MB_OK, MB_ICONEXCLAMATION ...: the system sound of that kind.
void MessageBeep(uint32_t type);

// Negative when the key (VK_SHIFT, VK_CONTROL, VK_MENU, VK_LBUTTON,
// VK_RBUTTON, VK_MBUTTON) is down, as GetKeyState and GetAsyncKeyState.
int16_t GetKeyState(int vk);
Point GetCursorPos();

}  // namespace platform::ui
