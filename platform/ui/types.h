// Plain value types and the numeric constants the programs use with the
// windows layer: result ids, message box flags, notification codes, private
// message numbers, virtual-key codes and mouse/key state flags.
//
// The values are those of the Windows platform the programs were written for,
// so that ids kept in resources and code keep their meaning. Point, Size and
// Rect are whole window pixels laid out as the programs' window rectangles
// (left, top, right, bottom, right and bottom outside); they are not the
// drawing layer's world-space PointF / RectF (platform/gfx/geometry.h, doubles
// with a width and height), which a paint handler converts to on purpose.
// Header only; everything here is a value and safe from any thread.
#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A date without time; year 0 means "no date".
struct Date {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  bool empty() const { return year == 0; }
  friend bool operator==(const Date&, const Date&) = default;
};

struct Colour {  // opaque RGB, as a COLORREF carries it
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// The font a window draws its text with.
struct WindowFont {
  std::u16string family;
  int32_t pixel_height = 0;  // the em in pixels
  int32_t weight = 400;      // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
};

// System colours (GetSysColor).
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;

// Ids that end a dialog or answer a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDC_STATIC = -1;

// Message box buttons and icons (combine one of each).
inline constexpr uint32_t MB_OK = 0x0;
inline constexpr uint32_t MB_OKCANCEL = 0x1;
inline constexpr uint32_t MB_YESNO = 0x4;
inline constexpr uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr uint32_t MB_TYPEMASK = 0xF;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONSTOP = MB_ICONERROR;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr uint32_t MB_ICONMASK = 0xF0;

// Notification codes carried with a control id to the parent.
inline constexpr int32_t BN_CLICKED = 0;     // also a menu or toolbar command
inline constexpr int32_t BN_DOUBLECLICKED = 5;
inline constexpr int32_t EN_CHANGE = 0x300;
inline constexpr int32_t EN_KILLFOCUS = 0x200;
inline constexpr int32_t LBN_SELCHANGE = 1;
inline constexpr int32_t LBN_DBLCLK = 2;
inline constexpr int32_t CBN_SELCHANGE = 1;
inline constexpr int32_t CBN_DBLCLK = 2;
inline constexpr int32_t CBN_EDITCHANGE = 5;
inline constexpr int32_t STN_CLICKED = 0;
inline constexpr int32_t STN_DBLCLK = 1;
inline constexpr int32_t NM_CLICK = -2;
inline constexpr int32_t NM_DBLCLK = -3;
inline constexpr int32_t NM_RCLICK = -5;
inline constexpr int32_t LVN_ITEMCHANGED = -101;
inline constexpr int32_t LVN_COLUMNCLICK = -108;
inline constexpr int32_t TCN_SELCHANGE = -551;
inline constexpr int32_t UDN_DELTAPOS = -722;
inline constexpr int32_t DTN_DATETIMECHANGE = -759;
inline constexpr int32_t MCN_SELCHANGE = -749;
// A slider or spin moved: delivered as a notification with this code
// (the toolkit has no separate scroll message).
inline constexpr int32_t TB_POSCHANGED = -1500;

// Window messages the layer itself generates; program messages start at WM_APP.
inline constexpr uint32_t WM_APP = 0x8000;
inline constexpr uint32_t WM_USER = 0x0400;

// Virtual-key codes (letters and digits are their upper-case ASCII codes).
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_CANCEL = 0x03;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;  // VK_F1 + n - 1 up to F24
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;

// Mouse message flags (which buttons and modifier keys were down).
inline constexpr uint32_t MK_LBUTTON = 0x1;
inline constexpr uint32_t MK_RBUTTON = 0x2;
inline constexpr uint32_t MK_SHIFT = 0x4;
inline constexpr uint32_t MK_CONTROL = 0x8;
inline constexpr uint32_t MK_MBUTTON = 0x10;

}  // namespace platform::ui
