// Fonts by family name, em size and style bits.
//
// The em size is in pixels (Unit::kPixel, also kWorld: one world unit) or in
// points (Unit::kPoint, 1/72 inch, converted with the target's dots per inch,
// 96 for bitmaps). Family names resolve to installed fonts so that layout is
// the same on every machine: Arial, Helvetica, MS Sans Serif, Microsoft Sans
// Serif and the generic sans-serif name go to Liberation Sans, Times New Roman
// to Liberation Serif, Courier New to Liberation Mono, Tahoma to the Tahoma
// clone of the fonts-wine package (DejaVu Sans when it is missing); another
// installed family is used as it is, and an unknown one falls back to
// Liberation Sans. Resolving and measuring need the application's GUI object
// (QGuiApplication) to exist; call them from the thread that owns it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::gfx {

enum FontStyle : int32_t {
  kFontRegular = 0,
  kFontBold = 1,
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeout = 8,
};

enum class Unit { kWorld = 0, kDisplay = 1, kPixel = 2, kPoint = 3, kInch = 4, kDocument = 5, kMillimeter = 6 };

inline constexpr double kDefaultDpi = 96.0;

class Font {
 public:
  Font(std::u16string family, double em_size, int32_t style = kFontRegular, Unit unit = Unit::kPoint);
  // Family as Windows-1252 text.
  Font(std::string_view family, double em_size, int32_t style = kFontRegular, Unit unit = Unit::kPoint);
  Font(const char* family, double em_size, int32_t style = kFontRegular, Unit unit = Unit::kPoint)
      : Font(std::string_view(family), em_size, style, unit) {}

  const std::u16string& family() const { return family_; }
  double size() const { return size_; }
  Unit unit() const { return unit_; }
  int32_t style() const { return style_; }
  bool bold() const { return style_ & kFontBold; }
  bool italic() const { return style_ & kFontItalic; }
  bool underline() const { return style_ & kFontUnderline; }
  bool strikeout() const { return style_ & kFontStrikeout; }

  // The em size in device pixels at the given dots per inch.
  double em_pixels(double dpi = kDefaultDpi) const;
  // The installed family actually drawn.
  std::u16string resolved_family() const;
  // The distance between two lines, in pixels at the given dots per inch.
  double height(double dpi = kDefaultDpi) const;
  double ascent(double dpi = kDefaultDpi) const;

 private:
  std::u16string family_;
  double size_;
  int32_t style_;
  Unit unit_;
};

// The installed family a requested family resolves to (see above).
std::u16string resolve_font_family(std::u16string_view requested);

}  // namespace platform::gfx
