// The resources the wine list programs share, drawn in code: the program
// icon (128), the login dialog 102, the work-list browser 140 and the
// information box, and the pictures of their image buttons. Each program
// registers them once with its own ids and captions
// (register_wine_resources) before its first window. UI thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

inline constexpr int32_t IDR_WINE_ICON = 128;
// The information box's picture: the program's icon.
inline constexpr int32_t IDC_INFO_ICON = 1041;
inline constexpr int32_t IDD_WINE_LOGIN = 102;

// The login dialog's controls.
inline constexpr int32_t IDC_LOGIN_USER = 1000;
inline constexpr int32_t IDC_LOGIN_PASSWORD = 1001;
inline constexpr int32_t IDC_LOGIN_ESCI = 1003;
inline constexpr int32_t IDC_LOGIN_SAVE_PASSWORD = 1004;
inline constexpr int32_t IDC_LOGIN_SERVER = 1024;  // hidden; the manager's only

// The pictures the buttons show.
enum class wine_picture {
  confirm,
  leave,
  search,
  info,
  save,
  recalculate,
  tray,
  filter,
  box_checked,
  box_unchecked
};

struct wine_resource_setup {
  std::u16string caption;    // of the login dialog and the information box
  int32_t info_button = 0;   // the login dialog's information button
  bool server_edit = false;  // the hidden server edit 1024
  int32_t info_dialog = 0;   // the information box's template and label
  int32_t info_label = 0;
  std::vector<std::pair<int32_t, wine_picture>> bitmaps;
};

void register_wine_resources(const wine_resource_setup& setup);

}  // namespace velmo
