// Typed handles over a dialog's controls. A dialog creates one of these for
// each control of its template (Dialog::Item<ComboBox>(id)), and a member of
// the same type can be bound to the control with DDX_Control; both address
// the same control. The state (items, item data, ranges) lives with the
// control itself, so every handle sees the same. Index -1 means "none" as the
// Windows controls have it (CB_ERR / LB_ERR). UI thread only.
//
// What the parent hears when the user acts, and what the control answers
// inside that handler (the system's controls do the same). The program's own
// calls (SetCurSel, SetCheck, SetPos, AddString...) notify nothing, except
// where the row says so.
//
// clang-format off
//  control            user's action                     notification       inside the handler
//  ------------------ --------------------------------- ------------------ ---------------------------------
//  push button        click, Space, Enter as default    BN_CLICKED         -
//  check box, radio   click, Space                      BN_CLICKED         GetCheck(): the new state
//  edit               typing, paste, delete             EN_CHANGE          GetWindowText(): the new text
//                     SetWindowText (single line only)  EN_CHANGE          the new text
//                     the focus leaving it              EN_KILLFOCUS       -
//  static, SS_NOTIFY  press (subclassed or not);        STN_CLICKED        -
//                     the second press of a double      STN_DBLCLK
//  list box           press on a row, arrow keys        LBN_SELCHANGE      GetCurSel(): the row chosen
//                     focus-in alone                    nothing
//                     double click                      LBN_SELCHANGE, LBN_DBLCLK
//  drop list combo    entry clicked in the open list,   CBN_SELCHANGE      GetCurSel(): the entry chosen
//                     arrow keys or wheel on the closed box
//  editable combo     entry chosen as above             CBN_SELCHANGE      GetCurSel(): the entry
//                     typing (nothing is completed)     CBN_EDITCHANGE     GetWindowText(): what was typed
//  report list        left press on a row               LVN_ITEMCHANGED    the row's state (item, value)
//                     left release (row or empty: -1)   NM_CLICK           selection already made
//                     double click                      NM_DBLCLK          (no second NM_CLICK)
//                     right press                       LVN_ITEMCHANGED if the row was not selected, NM_RCLICK
//                     arrow keys                        LVN_ITEMCHANGED    the new caret row
//                     header click (Ctrl held)          LVN_COLUMNCLICK    value: MK_CONTROL when held
//                     check box click                   LVN_ITEMCHANGED    changed: LVIS_CHECKED
//  tab strip          click on a tab, arrow keys        TCN_SELCHANGE      GetCurSel(): the new tab
//  slider             drag, click, arrow/page keys      TB_POSCHANGED      GetPos(): the new position
//  spin button        arrow click                       UDN_DELTAPOS       item: the position before; result != 0 refuses
//  date picker        date or "no date" box changed     DTN_DATETIMECHANGE GetTime()
//  month calendar     day clicked                       MCN_SELCHANGE      GetCurSel()
//  menu item, toolbar click, accelerator                command id         -; a command nobody handles is greyed
//                     button
// clang-format on
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/types.h"
#include "platform/ui/wnd.h"

namespace platform::gfx {
class Graphics;
}

namespace platform::ui {

// The owner-draw request of a BS_OWNERDRAW button, as DRAWITEMSTRUCT has
// it: what changed since the last drawing (action), the states to draw and
// the surface over the whole button for the time of the call.
inline constexpr uint32_t ODT_BUTTON = 4;
inline constexpr uint32_t ODA_DRAWENTIRE = 0x1;
inline constexpr uint32_t ODA_SELECT = 0x2;    // the pressed state changed
inline constexpr uint32_t ODA_FOCUS = 0x4;     // the focus changed
inline constexpr uint32_t ODS_SELECTED = 0x1;  // pressed
inline constexpr uint32_t ODS_DISABLED = 0x4;
inline constexpr uint32_t ODS_FOCUS = 0x10;

struct DrawItemStruct {
  uint32_t ctl_type = ODT_BUTTON;
  int32_t ctl_id = 0;
  uint32_t action = ODA_DRAWENTIRE;
  uint32_t state = 0;
  Rect item;  // the client rectangle
  gfx::Graphics* graphics = nullptr;
};

class Static : public Wnd {
 public:
  // Label look: colours, bold, border (the label class of the programs).
  void SetTextColour(Colour c);
  void SetBackColour(Colour c);
  void SetBold(bool on);
  void SetBorder(bool on);
};

class Edit : public Wnd {
 public:
  void SetLimitText(int max_chars);  // 0 = no limit
  int GetLimitText() const;
  void SetReadOnly(bool on);
  bool IsReadOnly() const;
  // Selection; (-1, -1) or SetSel(len, len) put the caret at the end.
  void SetSel(int start, int end);
  // Replaces the selection, e.g. to append to a log after SetSel(-1, -1).
  void ReplaceSel(const std::u16string& text);
  void ReplaceSel(const std::string& cp1252);
  int GetLineCount() const;
  // Own text and background colours, for every state of the edit.
  void SetColours(Colour text, Colour back);
  // On: a right click (or the menu key) sends NM_RCLICK to the parent, with
  // the point on screen, instead of the edit's own menu.
  void SetContextMenuNotify(bool on);
};

class Button : public Wnd {
 public:
  int GetCheck() const;  // 0 / 1 for check boxes and radios
  void SetCheck(int state);
  // Shows a push button held down (true) or released, without a click.
  void SetState(bool pressed);
  bool GetState() const;
  // Shows icon resource `icon_id` (resources.h) left of the caption; false
  // when the resource is missing or cannot be decoded.
  bool SetButtonIcon(int32_t icon_id);
  // A BS_OWNERDRAW button is painted only by this, on the Button that
  // subclassed it (DDX_Control); the base draws nothing.
  virtual void DrawItem(DrawItemStruct& item);
};

class ComboBox : public Wnd {
 public:
  int AddString(const std::u16string& s);  // sorted insert under CBS_SORT
  int AddString(const std::string& cp1252);
  int InsertString(int index, const std::u16string& s);  // -1 = at the end
  int DeleteString(int index);  // the remaining count, or -1
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);  // -1 clears; no notification
  bool SetItemData(int index, int64_t data);
  int64_t GetItemData(int index) const;  // -1 for a bad index
  std::u16string GetLBTextW(int index) const;
  std::string GetLBText(int index) const;
  int FindStringExact(int after, const std::u16string& s) const;
};

class ListBox : public Wnd {
 public:
  int AddString(const std::u16string& s);  // sorted insert under LBS_SORT
  int AddString(const std::string& cp1252);
  int InsertString(int index, const std::u16string& s);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  bool SetItemData(int index, int64_t data);
  int64_t GetItemData(int index) const;
  std::u16string GetTextW(int index) const;
  std::string GetText(int index) const;
  int FindStringExact(int after, const std::u16string& s) const;
};

class ProgressCtrl : public Wnd {
 public:
  void SetRange(int lower, int upper);
  void SetPos(int pos);
  int GetPos() const;
  void SetStep(int step);
  void StepIt();
};

class SliderCtrl : public Wnd {
 public:
  void SetRange(int min, int max);
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetPos(int pos);  // no notification
  int GetPos() const;
  void SetTicFreq(int freq);
  void SetPageSize(int size);
};

// Up-down arrows; with a buddy edit and UDS_SETBUDDYINT the position is the
// buddy's number.
class SpinButtonCtrl : public Wnd {
 public:
  void SetBuddy(Wnd* buddy);
  Wnd* GetBuddy() const;
  void SetRange(int lower, int upper);
  void SetPos(int pos);
  int GetPos() const;
  // One press of the up (delta > 0) or down arrow, as the user does it.
  void Press(int delta);
};

class DateTimeCtrl : public Wnd {
 public:
  // An empty date unchecks the "no date" box (DTS_SHOWNONE).
  void SetTime(const Date& d);
  Date GetTime() const;  // empty when unchecked
};

class MonthCalCtrl : public Wnd {
 public:
  void SetCurSel(const Date& d);
  Date GetCurSel() const;
};

// Tab styles (TabCtrl::Create).
inline constexpr uint32_t TCS_BOTTOM = 0x0002;  // tabs along the bottom edge

// A tab strip: scroll arrows appear only while the tabs do not fit.
class TabCtrl : public Wnd {
 public:
  // A strip of this object's own, a child of `parent` at `r` with control
  // id `id`; false when it has a window or the parent none.
  bool Create(Wnd* parent, int32_t id, const Rect& r, uint32_t style = 0);
  int InsertItem(int index, const std::u16string& text);
  int InsertItem(int index, const std::string& cp1252);
  bool DeleteItem(int index);
  void DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);  // no notification; returns the previous
};

}  // namespace platform::ui
