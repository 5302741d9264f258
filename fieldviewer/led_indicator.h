// CLed: a 16 x 16 LED drawn from the LED strip (bitmap resource 153, see
// led_bitmap.h) inside a static of a dialog, centred in it, the strip's
// magenta showing what lies behind. The GPS dialog shows with one whether
// the trace log is being written.
//
// The owner sets row, state and row_offset and redraws (Invalidate); the
// LED also draws its fields whenever it is painted. Timer 1, when the owner
// starts it, turns the LED off once. The LED owns its copy of the strip.
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/bitmap.h"
#include "platform/ui/custom_wnd.h"

namespace velmo {

// Rows of the strip (the top of each colour row, in pixels).
inline constexpr int32_t kLedRoundRed = 0;
inline constexpr int32_t kLedRoundGreen = 16;
inline constexpr int32_t kLedRoundYellow = 32;
inline constexpr int32_t kLedRoundBlue = 48;
inline constexpr int32_t kLedSquareRed = 64;
inline constexpr int32_t kLedSquareGreen = 80;
inline constexpr int32_t kLedSquareYellow = 96;
inline constexpr int32_t kLedSquareBlue = 112;

// Columns of the strip.
inline constexpr int32_t kLedOn = 0;
inline constexpr int32_t kLedOff = 1;
inline constexpr int32_t kLedDisabled = 2;

inline constexpr int32_t kLedSize = 16;

class CLed : public platform::ui::CustomWnd {
 public:
  // Loads the strip from the program's resources (none drawn without it).
  CLed();
  ~CLed() override;

  // Draws the LED of `state` from the strip's row `row` + `row_offset` at
  // the centre of the client rectangle, or at its top-left corner when the
  // client is narrower or lower than 16 pixels.
  void Draw(int32_t state, platform::gfx::Graphics& g, int32_t row, int32_t row_offset);

  int32_t row = kLedRoundRed;
  int32_t state = kLedOff;
  int32_t row_offset = 0;
  bool blink_timer = false;  // cleared when timer 1 turns the LED off

 protected:
  void OnPaint(platform::gfx::Graphics& g) override;
  void OnTimer(uint32_t id) override;

 private:
  std::unique_ptr<platform::gfx::Bitmap> bitmap_;
};

}  // namespace velmo
