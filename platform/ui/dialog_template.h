// Dialog templates given in code: a caption and a list of controls, each
// with its kind, id, caption and style flags, placed on a plain grid of rows
// and columns (the toolkit's layouts size them; there are no dialog units).
//
//   DialogTemplate t{u"Scelta", {
//     ctl(ControlKind::Static, IDC_STATIC, u"Comune:").at(0, 0),
//     ctl(ControlKind::ComboBox, IDC_COMUNE, u"", CBS_DROPDOWNLIST | CBS_SORT).at(0, 1),
//     ctl(ControlKind::Button, IDOK, u"OK", BS_DEFPUSHBUTTON).at(1, 0),
//   }};
//
// A control with `in(group_id)` is placed on the grid inside that group box.
// Style values are those of the Windows controls; bits are read per kind.
// Plain values, safe to share once built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

enum class ControlKind {
  Static, GroupBox, Edit, Button, CheckBox, Radio, ComboBox, ListBox, ListView,
  Progress, Slider, Spin, DatePicker, MonthCalendar, Tab,
  Custom,  // an empty place for a custom window (Dialog::HostCustom)
};

// Any control.
inline constexpr uint32_t WS_GROUP = 0x00020000;   // starts a new radio group
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_HIDDEN = 0x40000000;  // created hidden
inline constexpr uint32_t WS_BORDER = 0x00800000;
// Extended styles (Wnd::ModifyStyleEx).
inline constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr uint32_t WS_EX_STATICEDGE = 0x00020000;
// Static.
inline constexpr uint32_t SS_CENTER = 0x1;
inline constexpr uint32_t SS_RIGHT = 0x2;
inline constexpr uint32_t SS_LEFTNOWORDWRAP = 0xC;
inline constexpr uint32_t SS_OWNERDRAW = 0xD;
inline constexpr uint32_t SS_TYPEMASK = 0x1F;
inline constexpr uint32_t SS_NOTIFY = 0x100;  // clicks reach the parent as STN_CLICKED
inline constexpr uint32_t SS_CENTERIMAGE = 0x200;
// Edit.
inline constexpr uint32_t ES_CENTER = 0x1;
inline constexpr uint32_t ES_RIGHT = 0x2;
inline constexpr uint32_t ES_MULTILINE = 0x4;
inline constexpr uint32_t ES_UPPERCASE = 0x8;
inline constexpr uint32_t ES_PASSWORD = 0x20;
inline constexpr uint32_t ES_READONLY = 0x800;
inline constexpr uint32_t ES_NUMBER = 0x2000;
// Buttons: the type is the low four bits.
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr uint32_t BS_OWNERDRAW = 0xB;  // drawn by Button::DrawItem (controls.h)
inline constexpr uint32_t BS_TYPEMASK = 0xF;
// Combo and list boxes.
inline constexpr uint32_t CBS_DROPDOWN = 0x2;      // editable
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x3;  // choose only (the default)
inline constexpr uint32_t CBS_SORT = 0x100;
inline constexpr uint32_t LBS_NOTIFY = 0x1;
inline constexpr uint32_t LBS_SORT = 0x2;
inline constexpr uint32_t LBS_MULTIPLESEL = 0x8;
// List view (report mode always).
inline constexpr uint32_t LVS_SINGLESEL = 0x4;
inline constexpr uint32_t LVS_SHOWSELALWAYS = 0x8;
inline constexpr uint32_t LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr uint32_t LVS_NOSORTHEADER = 0x8000;
// Slider.
inline constexpr uint32_t TBS_AUTOTICKS = 0x1;
inline constexpr uint32_t TBS_VERT = 0x2;
// Spin button.
inline constexpr uint32_t UDS_SETBUDDYINT = 0x2;
inline constexpr uint32_t UDS_AUTOBUDDY = 0x10;  // buddy = the control listed before
// Date picker and month calendar.
inline constexpr uint32_t DTS_SHOWNONE = 0x2;  // a check box for "no date"
inline constexpr uint32_t DTS_RIGHTALIGN = 0x20;
inline constexpr uint32_t MCS_WEEKNUMBERS = 0x4;

struct ControlDef {
  ControlKind kind = ControlKind::Static;
  int32_t id = -1;
  std::u16string caption;
  uint32_t style = 0;
  int row = 0, col = 0, row_span = 1, col_span = 1;
  int32_t group = 0;  // id of the group box it sits in; 0 = the dialog
  int min_width = 0;  // pixels; 0 = natural width
  int min_height = 0;

  ControlDef at(int r, int c) const { ControlDef d = *this; d.row = r; d.col = c; return d; }
  ControlDef span(int rows, int cols) const { ControlDef d = *this; d.row_span = rows; d.col_span = cols; return d; }
  ControlDef in(int32_t group_id) const { ControlDef d = *this; d.group = group_id; return d; }
  ControlDef size(int w, int h = 0) const { ControlDef d = *this; d.min_width = w; d.min_height = h; return d; }
};

inline ControlDef ctl(ControlKind kind, int32_t id, std::u16string caption = {}, uint32_t style = 0) {
  ControlDef d;
  d.kind = kind;
  d.id = id;
  d.caption = std::move(caption);
  d.style = style;
  return d;
}

// Dialog-level styles.
inline constexpr uint32_t DS_NOSYSMENU = 0x1;   // no close box
inline constexpr uint32_t DS_RESIZABLE = 0x2;
inline constexpr uint32_t DS_TOOLWINDOW = 0x4;  // small caption, stays over its owner
// The controls are not laid out: each is placed by the program (MoveWindow,
// as its OnSize does); the dialog is resizable and starts at the
// template's minimum size.
inline constexpr uint32_t DS_PLACED = 0x8;

struct DialogTemplate {
  std::u16string caption;
  std::vector<ControlDef> controls;
  uint32_t style = 0;
  int min_width = 0;
  int min_height = 0;
};

}  // namespace platform::ui
