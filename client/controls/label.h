// CLabel: the static text of the dialogs that needs more than a plain
// static: own text and background colours or a left-to-right colour
// gradient, a font changed piece by piece, a shadowed copy of the text,
// rotation, a sunken edge or a border, blinking text, and a link that opens
// a target or a mail message when clicked, or notifies the parent instead.
//
// A dialog subclasses one of its statics with it (SubclassDlgItem or
// DDX_Control) and then calls the setters, which return the label so that
// calls chain. The label owns its font description and colours; the static
// stays its dialog's. Links open through the desktop's opener (OpenUrl),
// never through a command line.
//
// The newer build's additions: a tooltip (tooltippable), the background
// colour last given back (GetBkColor), and one redraw when the mouse comes
// over the label and one when it leaves, none for the moves between. UI
// thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/controls/tooltippable.h"
#include "platform/ui/custom_wnd.h"
#include "platform/ui/types.h"

namespace velmo {

using platform::ui::Colour;

// The parent's notification code of a click when the label notifies it.
inline constexpr int32_t kLabelClickNotify = 0x8200;

// The font description the label edits: the fields of a wide LOGFONT.
// A negative height is the em in pixels; escapement and orientation are in
// tenths of a degree, counter-clockwise.
struct log_font {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 400;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strike_out = 0;
  uint8_t char_set = 0;
  char16_t face_name[32] = {};  // at most 31 characters and a terminator
};

// One band of a gradient: columns [left, right) in one colour.
struct gradient_band {
  int32_t left;
  int32_t right;
  Colour colour;
};

// The bands that CLabel::PaintGradient fills, in order: min(width, 100) of
// them, each width / n wide, the last reaching the right edge, each drawn
// one column past its end (the next one paints over it); the channels run
// in 8.8 fixed point from `start` towards `end`. None for an empty width.
std::vector<gradient_band> label_gradient_bands(const platform::ui::Rect& r, Colour start,
                                                Colour end);

class CLabel : public platform::ui::CustomWnd, public tooltippable {
 public:
  enum link_kind { kLinkNone = 0, kLinkOpen = 1, kLinkMail = 2 };
  enum blink_kind { kBlinkNone = 0, kBlinkText = 1, kBlinkBackground = 2 };

  CLabel();
  ~CLabel() override;

  virtual CLabel& SetBackground(Colour colour, Colour gradient_end = {}, bool gradient = false);
  // The colour last given to SetBackground (black before any).
  virtual Colour GetBkColor() const { return background_; }
  virtual CLabel& SetForeground(Colour colour);
  // From Windows-1252 text (the field viewer's and the console's dialogs).
  virtual CLabel& SetCaption(const std::string& cp1252);
  // Only when the window exists.
  virtual CLabel& SetCaption(const std::u16string& text);
  virtual CLabel& SetBold(bool on);
  // A longer name keeps its first 31 characters.
  virtual CLabel& SetFaceName(const std::u16string& face, uint8_t char_set = 0);
  virtual CLabel& SetUnderline(bool on);
  virtual CLabel& SetItalic(bool on);
  virtual CLabel& SetPointSize(int32_t points);
  virtual CLabel& SetSunkenEdge(bool on);
  virtual CLabel& SetFrame(bool on);
  // Adds the transparent extended style either way; off paints the
  // background again but keeps the style.
  virtual CLabel& SetSeeThrough(bool on);
  virtual CLabel& BlinkText(bool on);
  // Runs the timer like BlinkText; painting does not change for it.
  virtual CLabel& BlinkBackground(bool on);
  virtual CLabel& SetHyperlink(bool on, bool notify_parent = false);
  // Shown over the label; nullopt keeps the window's own.
  virtual CLabel& SetHoverCursor(std::optional<platform::ui::StandardCursor> cursor);
  // direction not 0: one pixel right and down; 0: left and up.
  virtual CLabel& SetShadowText(bool on, int32_t direction = 1);
  virtual CLabel& SetAngle(int32_t degrees, bool rotated = true);
  virtual CLabel& SetShadowColor(Colour colour);
  virtual CLabel& SetLogFont(const log_font& font);
  // A click opens "mailto:" followed by the label's own text.
  virtual CLabel& SetMailto(bool on, bool notify_parent = false);
  virtual CLabel& SetLinkTarget(const std::u16string& target);

  // Fills the bands of label_gradient_bands.
  void PaintGradient(platform::gfx::Graphics& g, const platform::ui::Rect& r, Colour start,
                     Colour end);
  static std::u16string MakeMailto(const std::u16string& text);
  // Paints now, and lets the parent repaint what a see-through label shows.
  void RedrawLabel();
  // The system colours changed: the default background follows.
  void OnSysColorChange();

  // State, for the dialogs that read it back.
  const log_font& GetLogFont() const { return font_; }
  bool HasBackgroundBrush() const { return has_brush_; }
  int32_t GetLinkMode() const { return link_mode_; }
  int32_t GetBlinkKind() const { return blink_kind_; }
  int32_t GetBlinkPhase() const { return blink_phase_; }
  bool IsHovering() const { return hovering_; }

 protected:
  void PreSubclassWindow() override;
  void OnPaint(platform::gfx::Graphics& g) override;
  void OnLButtonDown(uint32_t flags, platform::ui::Point p) override;
  void OnMouseMove(uint32_t flags, platform::ui::Point p) override;
  void OnMouseLeave() override;
  bool OnSetCursor() override;
  void OnTimer(uint32_t id) override;

 private:
  // Stops the blink timer, and with `on` starts it for `kind`.
  void Blink(bool on, int32_t kind);
  void DrawText(platform::gfx::Graphics& g, const platform::ui::Rect& client,
                const std::u16string& text, Colour colour);

  Colour text_colour_;
  Colour shadow_colour_{255, 255, 255};
  Colour default_brush_;  // the button face
  bool has_brush_ = false;
  log_font font_;
  int32_t blink_phase_ = 0;
  bool timer_running_ = false;
  int32_t link_mode_ = kLinkNone;
  bool see_through_ = false;
  bool shadow_ = false;
  bool notify_parent_ = false;
  bool rotated_ = false;
  int32_t blink_kind_ = kBlinkNone;
  std::optional<platform::ui::StandardCursor> hover_cursor_;
  int32_t shadow_direction_ = 0;
  bool gradient_ = false;
  Colour gradient_end_;
  Colour background_;
  std::u16string link_target_;
  bool hovering_ = false;
};

}  // namespace velmo
