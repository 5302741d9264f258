#include "platform/ui/data_exchange.h"

#include <cmath>

#include "platform/base/codepage.h"
#include "platform/base/numtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/custom_wnd.h"
#include "platform/ui/dialog.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

std::u16string ddx_message_not_int() { return u"Immettere un numero intero."; }
std::u16string ddx_message_not_number() { return u"Immettere un numero."; }
std::u16string ddx_message_int_range(int64_t min, int64_t max) {
  return u"Immettere un numero intero compreso tra " + cp1252_to_utf16(format_int(min)) + u" e " +
         cp1252_to_utf16(format_int(max)) + u".";
}
std::u16string ddx_message_max_chars(int max) {
  return u"Immettere al massimo " + cp1252_to_utf16(format_int(max)) + u" caratteri.";
}

namespace {

Wnd* control(DataExchange& dx, int32_t id) {
  dx.PrepareControl(id);
  return dx.dialog().GetDlgItem(id);
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// A whole integer: optional sign and digits, blanks around allowed.
bool read_int(const std::string& text, int64_t lo, int64_t hi, int64_t* out) {
  std::string t = trimmed(text);
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i >= t.size() || t.size() - i > 18) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  int64_t v = parse_int(t);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

void DDX_Text(DataExchange& dx, int32_t id, std::string& value) {
  Wnd* w = control(dx, id);
  if (!w) return;
  if (dx.saving()) value = w->GetWindowText();
  else w->SetWindowText(value);
}

void DDX_Text(DataExchange& dx, int32_t id, std::u16string& value) {
  Wnd* w = control(dx, id);
  if (!w) return;
  if (dx.saving()) value = w->GetWindowTextW();
  else w->SetWindowText(value);
}

void DDX_Text(DataExchange& dx, int32_t id, int32_t& value) {
  Wnd* w = control(dx, id);
  if (!w) return;
  if (!dx.saving()) {
    w->SetWindowText(format_int(value));
    return;
  }
  int64_t v = 0;
  if (!read_int(w->GetWindowText(), INT32_MIN, INT32_MAX, &v)) dx.Fail(ddx_message_not_int());
  value = static_cast<int32_t>(v);
}

void DDX_Text(DataExchange& dx, int32_t id, uint32_t& value) {
  Wnd* w = control(dx, id);
  if (!w) return;
  if (!dx.saving()) {
    w->SetWindowText(format_uint(value));
    return;
  }
  int64_t v = 0;
  if (!read_int(w->GetWindowText(), 0, UINT32_MAX, &v)) dx.Fail(ddx_message_not_int());
  value = static_cast<uint32_t>(v);
}

void DDX_Text(DataExchange& dx, int32_t id, double& value) {
  Wnd* w = control(dx, id);
  if (!w) return;
  if (!dx.saving()) {
    w->SetWindowText(format_double(value, 15));
    return;
  }
  std::string t = trimmed(w->GetWindowText());
  size_t used = 0;
  double v = parse_double(t, &used);
  if (t.empty() || used != t.size() || !std::isfinite(v)) dx.Fail(ddx_message_not_number());
  value = v;
}

void DDX_Check(DataExchange& dx, int32_t id, int& value) {
  auto* b = dynamic_cast<Button*>(control(dx, id));
  if (!b) return;
  if (dx.saving()) value = b->GetCheck();
  else b->SetCheck(value);
}

void DDX_Check(DataExchange& dx, int32_t id, bool& value) {
  int v = value ? 1 : 0;
  DDX_Check(dx, id, v);
  value = v != 0;
}

void DDX_Radio(DataExchange& dx, int32_t first_id, int& index) {
  Dialog& d = dx.dialog();
  const auto& defs = d.dialog_template().controls;
  // The group: the radio buttons listed from first_id up to the next group start.
  std::vector<int32_t> ids;
  bool in = false;
  for (const ControlDef& def : defs) {
    if (def.id == first_id && def.kind == ControlKind::Radio) in = true;
    else if (in && (def.kind != ControlKind::Radio || (def.style & WS_GROUP))) break;
    if (in) ids.push_back(def.id);
  }
  dx.PrepareControl(first_id);
  if (dx.saving()) {
    index = -1;
    for (size_t i = 0; i < ids.size(); ++i)
      if (d.IsDlgButtonChecked(ids[i])) index = static_cast<int>(i);
  } else if (!ids.empty()) {
    int32_t on = index >= 0 && index < static_cast<int>(ids.size()) ? ids[index] : 0;
    for (int32_t i : ids) d.CheckRadioButton(i, i, on);
  }
}

void DDX_CBIndex(DataExchange& dx, int32_t id, int& index) {
  auto* c = dynamic_cast<ComboBox*>(control(dx, id));
  if (!c) return;
  if (dx.saving()) index = c->GetCurSel();
  else c->SetCurSel(index);
}

void DDX_CBString(DataExchange& dx, int32_t id, std::u16string& value) {
  auto* c = dynamic_cast<ComboBox*>(control(dx, id));
  if (!c) return;
  if (dx.saving()) {
    value = c->GetWindowTextW();
  } else {
    int i = c->FindStringExact(-1, value);
    if (i >= 0) c->SetCurSel(i);
    else c->SetWindowText(value);
  }
}

void DDX_LBIndex(DataExchange& dx, int32_t id, int& index) {
  auto* l = dynamic_cast<ListBox*>(control(dx, id));
  if (!l) return;
  if (dx.saving()) index = l->GetCurSel();
  else l->SetCurSel(index);
}

void DDX_DateTime(DataExchange& dx, int32_t id, Date& value) {
  auto* d = dynamic_cast<DateTimeCtrl*>(control(dx, id));
  if (!d) return;
  if (dx.saving()) value = d->GetTime();
  else d->SetTime(value);
}

void DDX_Control(DataExchange& dx, int32_t id, Wnd& member) {
  Wnd* w = control(dx, id);
  if (!w || member.IsWindow()) return;
  // The member subclasses the control: it becomes the Wnd the widget maps
  // back to, so it sees the control's notifications first (OnChildNotify).
  if (auto* custom = dynamic_cast<CustomWnd*>(&member)) {
    custom->SubclassWindow(*w);
    return;
  }
  member.impl().attach(w->impl().widget, false);
  member.impl().id = id;
  member.impl().parent = w->impl().parent;
  member.PreSubclassWindow();
}

void DDV_MinMaxInt(DataExchange& dx, int32_t value, int32_t min, int32_t max) {
  if (dx.saving() && (value < min || value > max)) dx.Fail(ddx_message_int_range(min, max));
}

void DDV_MinMaxUInt(DataExchange& dx, uint32_t value, uint32_t min, uint32_t max) {
  if (dx.saving() && (value < min || value > max)) dx.Fail(ddx_message_int_range(min, max));
}

void DDV_MinMaxDouble(DataExchange& dx, double value, double min, double max) {
  if (dx.saving() && (value < min || value > max))
    dx.Fail(u"Immettere un numero compreso tra " + cp1252_to_utf16(format_double(min)) + u" e " +
            cp1252_to_utf16(format_double(max)) + u".");
}

void DDV_MaxChars(DataExchange& dx, const std::u16string& value, int max) {
  if (dx.saving()) {
    if (static_cast<int>(value.size()) > max) dx.Fail(ddx_message_max_chars(max));
  } else if (auto* e = dynamic_cast<Edit*>(dx.dialog().GetDlgItem(dx.last_control()))) {
    e->SetLimitText(max);
  }
}

void DDV_MaxChars(DataExchange& dx, const std::string& value, int max) {
  DDV_MaxChars(dx, cp1252_to_utf16(value), max);
}

}  // namespace platform::ui
