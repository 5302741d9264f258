#include "client/controls/label.h"

#include <algorithm>
#include <cmath>

#include "platform/base/codepage.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace pui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr uint32_t kBlinkTimer = 1;
constexpr uint32_t kBlinkMs = 500;

gfx::Color gc(Colour c) { return gfx::Color(c.r, c.g, c.b); }

void copy_face(log_font& f, const std::u16string& face) {
  const size_t n = std::min<size_t>(face.size(), std::size(f.face_name) - 1);
  std::fill(std::begin(f.face_name), std::end(f.face_name), u'\0');
  std::copy_n(face.begin(), n, f.face_name);
}

// The drawing font of a description; a height of 0 takes the toolkit's
// usual 13 pixels, as the system font would give.
gfx::Font font_of(const log_font& f) {
  int32_t style = gfx::kFontRegular;
  if (f.weight >= 600) style |= gfx::kFontBold;
  if (f.italic) style |= gfx::kFontItalic;
  if (f.underline) style |= gfx::kFontUnderline;
  if (f.strike_out) style |= gfx::kFontStrikeout;
  const double em = f.height == 0 ? 13.0 : std::abs(f.height);
  return gfx::Font(std::u16string(f.face_name), em, style, gfx::Unit::kPixel);
}

gfx::RectF rect_f(const pui::Rect& r) {
  return {double(r.left), double(r.top), double(r.Width()), double(r.Height())};
}

}  // namespace

std::vector<gradient_band> label_gradient_bands(const pui::Rect& r, Colour start, Colour end) {
  std::vector<gradient_band> bands;
  const int32_t width = r.Width();
  const int32_t n = std::min(width, 100);
  if (n <= 0) return bands;
  int32_t red = start.r << 8, green = start.g << 8, blue = start.b << 8;
  const int32_t step_r = (end.r - start.r) * 256 / n;
  const int32_t step_g = (end.g - start.g) * 256 / n;
  const int32_t step_b = (end.b - start.b) * 256 / n;
  const int32_t band_width = width / n;
  int32_t left = r.left;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t right = i == n - 1 ? r.right : left + band_width;
    bands.push_back({left,
                     right + 1,
                     {static_cast<uint8_t>(red / 256), static_cast<uint8_t>(green / 256),
                      static_cast<uint8_t>(blue / 256)}});
    left = right;
    red += step_r;
    green += step_g;
    blue += step_b;
  }
  return bands;
}

CLabel::CLabel()
    : tooltippable(this),
      text_colour_(pui::GetSysColor(pui::COLOR_WINDOWTEXT)),
      default_brush_(pui::GetSysColor(pui::COLOR_BTNFACE)) {}

CLabel::~CLabel() = default;

void CLabel::PreSubclassWindow() {
  const pui::WindowFont wf = GetFont();
  font_ = {};
  font_.height = -wf.pixel_height;
  font_.weight = wf.weight;
  font_.italic = wf.italic;
  font_.underline = wf.underline;
  copy_face(font_, wf.family);
}

void CLabel::RedrawLabel() {
  // The toolkit composes a see-through label over its parent by itself.
  Invalidate();
  UpdateWindow();
}

CLabel& CLabel::SetBackground(Colour colour, Colour gradient_end, bool gradient) {
  has_brush_ = false;
  background_ = colour;
  gradient_end_ = gradient_end;
  gradient_ = gradient;
  if (!gradient) has_brush_ = true;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetForeground(Colour colour) {
  text_colour_ = colour;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetCaption(const std::string& cp1252) {
  return SetCaption(platform::cp1252_to_utf16(cp1252));
}

CLabel& CLabel::SetCaption(const std::u16string& text) {
  if (!IsWindow()) return *this;
  SetWindowText(text);
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetBold(bool on) {
  font_.weight = on ? 700 : 400;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetFaceName(const std::u16string& face, uint8_t char_set) {
  copy_face(font_, face);
  font_.char_set = char_set;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetUnderline(bool on) {
  font_.underline = on;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetItalic(bool on) {
  font_.italic = on;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetPointSize(int32_t points) {
  // The screen's 96 dots per inch, as a point font made for it.
  font_.height = -static_cast<int32_t>(std::lround(points * 96.0 / 72.0));
  font_.width = 0;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetSunkenEdge(bool on) {
  ModifyStyleEx(on ? 0 : pui::WS_EX_STATICEDGE, on ? pui::WS_EX_STATICEDGE : 0);
  return *this;
}

CLabel& CLabel::SetFrame(bool on) {
  ModifyStyle(on ? 0 : pui::WS_BORDER, on ? pui::WS_BORDER : 0);
  return *this;
}

CLabel& CLabel::SetSeeThrough(bool on) {
  see_through_ = on;
  ModifyStyleEx(0, pui::WS_EX_TRANSPARENT);
  RedrawLabel();
  return *this;
}

void CLabel::Blink(bool on, int32_t kind) {
  if (timer_running_) {
    KillTimer(kBlinkTimer);
    timer_running_ = false;
  }
  if (!on) return;
  blink_phase_ = 0;
  timer_running_ = true;
  SetTimer(kBlinkTimer, kBlinkMs);
  blink_kind_ = kind;
}

CLabel& CLabel::BlinkText(bool on) {
  Blink(on, kBlinkText);
  if (!on) blink_kind_ = kBlinkNone;
  return *this;
}

CLabel& CLabel::BlinkBackground(bool on) {
  Blink(on, kBlinkBackground);
  return *this;
}

CLabel& CLabel::SetHyperlink(bool on, bool notify_parent) {
  link_mode_ = on ? kLinkOpen : kLinkNone;
  notify_parent_ = notify_parent;
  ModifyStyle(on ? 0 : pui::SS_NOTIFY, on ? pui::SS_NOTIFY : 0);
  return *this;
}

CLabel& CLabel::SetHoverCursor(std::optional<pui::StandardCursor> cursor) {
  hover_cursor_ = cursor;
  return *this;
}

CLabel& CLabel::SetShadowText(bool on, int32_t direction) {
  shadow_ = on;
  shadow_direction_ = direction;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetAngle(int32_t degrees, bool rotated) {
  font_.escapement = degrees * 10;
  font_.orientation = degrees * 10;
  rotated_ = rotated;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetShadowColor(Colour colour) {
  shadow_colour_ = colour;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetLogFont(const log_font& font) {
  font_ = font;
  font_.face_name[std::size(font_.face_name) - 1] = u'\0';
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetMailto(bool on, bool notify_parent) {
  link_mode_ = on ? kLinkMail : kLinkNone;
  notify_parent_ = notify_parent;
  ModifyStyle(on ? 0 : pui::SS_NOTIFY, on ? pui::SS_NOTIFY : 0);
  return *this;
}

CLabel& CLabel::SetLinkTarget(const std::u16string& target) {
  link_target_ = target;
  return *this;
}

std::u16string CLabel::MakeMailto(const std::u16string& text) { return u"mailto:" + text; }

void CLabel::OnSysColorChange() {
  default_brush_ = pui::GetSysColor(pui::COLOR_BTNFACE);
  RedrawLabel();
}

void CLabel::PaintGradient(gfx::Graphics& g, const pui::Rect& r, Colour start, Colour end) {
  for (const gradient_band& b : label_gradient_bands(r, start, end))
    g.fill_rectangle(gfx::SolidBrush(gc(b.colour)), double(b.left), double(r.top),
                     double(b.right - b.left), double(r.Height()));
}

void CLabel::OnPaint(gfx::Graphics& g) {
  const pui::Rect client = GetClientRect();
  const std::u16string text = GetWindowTextW();
  if (!see_through_) {
    if (gradient_) PaintGradient(g, client, background_, gradient_end_);
    else
      g.fill_rectangle(gfx::SolidBrush(gc(has_brush_ ? background_ : default_brush_)),
                       rect_f(client));
  }
  Colour colour = text_colour_;
  // Hidden phase of a blinking text: the brush's colour, black without one.
  if (blink_kind_ == kBlinkText && blink_phase_ == 0)
    colour = has_brush_ ? background_ : Colour{0, 0, 0};
  DrawText(g, client, text, colour);
}

void CLabel::DrawText(gfx::Graphics& g, const pui::Rect& client, const std::u16string& text,
                      Colour colour) {
  const gfx::Font font = font_of(font_);
  if (rotated_) {
    // Baseline-centred at the middle of the label, turned by the font's angle.
    const uint32_t state = g.save();
    g.translate_transform(client.Width() / 2, client.Height() / 2);
    g.rotate_transform(-font_.escapement / 10.0);
    gfx::StringFormat f(gfx::StringAlignment::kCenter, gfx::StringAlignment::kNear,
                        gfx::kStringTypographic | gfx::kStringNoClip);
    g.draw_string(text, font, gfx::SolidBrush(gc(colour)), gfx::PointF{0, -font.ascent()}, f);
    g.restore(state);
    return;
  }
  const uint32_t style = GetStyle();
  const uint32_t type = style & pui::SS_TYPEMASK;
  gfx::StringFormat f;
  f.flags = gfx::kStringTypographic;
  if (type == pui::SS_CENTER) f.alignment = gfx::StringAlignment::kCenter;
  else if (type == pui::SS_RIGHT) f.alignment = gfx::StringAlignment::kFar;
  else if (type == pui::SS_LEFTNOWORDWRAP) f.flags |= gfx::kStringNoWrap;
  if (text.find(u'\t') != std::u16string::npos) f.flags |= gfx::kStringExpandTabs;
  std::u16string shown;
  shown.reserve(text.size());
  const bool line_pair = text.find(u"\r\n") != std::u16string::npos;
  if (style & pui::SS_CENTERIMAGE) {
    f.alignment = gfx::StringAlignment::kCenter;
    f.flags &= ~gfx::kStringNoWrap;
    if (!line_pair) {  // one line, centred both ways
      f.line_alignment = gfx::StringAlignment::kCenter;
      f.flags |= gfx::kStringNoWrap;
    }
  }
  const bool single_line = (style & pui::SS_CENTERIMAGE) && !line_pair;
  for (char16_t c : text) {
    if (c == u'\r') continue;
    shown.push_back(single_line && c == u'\n' ? u' ' : c);
  }
  gfx::RectF box = rect_f(client);
  g.draw_string(shown, font, gfx::SolidBrush(gc(colour)), box, f);
  if (shadow_) {
    const double d = shadow_direction_ != 0 ? 1 : -1;
    box.x += d;
    box.y += d;
    g.draw_string(shown, font, gfx::SolidBrush(gc(shadow_colour_)), box, f);
  }
}

void CLabel::OnLButtonDown(uint32_t flags, pui::Point p) {
  if (GetStyle() & pui::SS_NOTIFY) {  // clicks reach only a notifying static
    if (notify_parent_) {
      NotifyParent(kLabelClickNotify);
      return;
    }
    const std::u16string text = GetWindowTextW();
    if (link_mode_ == kLinkOpen) pui::OpenUrl(link_target_.empty() ? text : link_target_);
    else if (link_mode_ == kLinkMail) pui::OpenUrl(MakeMailto(text));
  }
  // The static's own handling: STN_CLICKED to the dialog under SS_NOTIFY.
  CustomWnd::OnLButtonDown(flags, p);
}

void CLabel::OnMouseMove(uint32_t, pui::Point) {
  if (hovering_) return;
  hovering_ = true;
  RedrawLabel();
}

void CLabel::OnMouseLeave() {
  if (!hovering_) return;
  hovering_ = false;
  RedrawLabel();
}

bool CLabel::OnSetCursor() {
  if (!hover_cursor_) return false;
  SetCursor(*hover_cursor_);
  return true;
}

void CLabel::OnTimer(uint32_t) {
  blink_phase_ = blink_phase_ ? 0 : 1;
  RedrawLabel();
}

}  // namespace velmo
