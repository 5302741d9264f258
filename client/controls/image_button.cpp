#include "client/controls/image_button.h"

#include <algorithm>
#include <span>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace pui = platform::ui;
namespace gfx = platform::gfx;
using pui::Colour;
using pui::Rect;

namespace {

constexpr Colour kWhite{255, 255, 255};

gfx::Color gc(Colour c) { return gfx::Color(c.r, c.g, c.b); }

Colour sys(int index) { return pui::GetSysColor(index); }

void fill(gfx::Graphics& g, const Rect& r, Colour c) {
  if (r.Width() > 0 && r.Height() > 0)
    g.fill_rectangle(gfx::SolidBrush(gc(c)), r.left, r.top, r.Width(), r.Height());
}

Rect inset(const Rect& r, int32_t d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }
Rect moved(const Rect& r, int32_t d) { return {r.left + d, r.top + d, r.right + d, r.bottom + d}; }

// A one-pixel outline on the rectangle's border pixels.
void frame(gfx::Graphics& g, const Rect& r, Colour c) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  fill(g, {r.left, r.top, r.right, r.top + 1}, c);
  fill(g, {r.left, r.bottom - 1, r.right, r.bottom}, c);
  fill(g, {r.left, r.top, r.left + 1, r.bottom}, c);
  fill(g, {r.right - 1, r.top, r.right, r.bottom}, c);
}

// One edge: top and left in `light`, bottom and right in `dark`.
void edge(gfx::Graphics& g, const Rect& r, Colour light, Colour dark) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  fill(g, {r.left, r.top, r.right - 1, r.top + 1}, light);
  fill(g, {r.left, r.top, r.left + 1, r.bottom - 1}, light);
  fill(g, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
  fill(g, {r.right - 1, r.top, r.right, r.bottom}, dark);
}

// The raised frame of a push button that is not held down.
void push_frame(gfx::Graphics& g, const Rect& r) {
  edge(g, r, sys(pui::COLOR_BTNHIGHLIGHT), sys(pui::COLOR_3DDKSHADOW));
  edge(g, inset(r, 1), sys(pui::COLOR_3DLIGHT), sys(pui::COLOR_BTNSHADOW));
}

// Every other border pixel, as the focus rectangle is dotted. Drawn plainly
// rather than inverted, so that drawing it twice leaves it shown.
void focus_rect(gfx::Graphics& g, const Rect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const gfx::SolidBrush dot(gfx::Color(0, 0, 0));
  auto at = [&](int32_t x, int32_t y) {
    if ((x + y) % 2 == 0) g.fill_rectangle(dot, x, y, 1, 1);
  };
  for (int32_t x = r.left; x < r.right; ++x) {
    at(x, r.top);
    at(x, r.bottom - 1);
  }
  for (int32_t y = r.top + 1; y + 1 < r.bottom; ++y) {
    at(r.left, y);
    at(r.right - 1, y);
  }
}

bool is_rgb(gfx::Color c, Colour rgb) { return c.r() == rgb.r && c.g() == rgb.g && c.b() == rgb.b; }

// The image the list holds: w by w pixels of the bitmap (its width both
// ways), drawn w by h; the mask colour becomes transparent.
std::unique_ptr<gfx::Bitmap> masked_image(const gfx::Bitmap& source, Colour mask) {
  const int w = source.width(), h = source.height();
  auto out = std::make_unique<gfx::Bitmap>(w, h, gfx::PixelFormat::kArgb32);
  for (int y = 0; y < std::min(w, h); ++y)
    for (int x = 0; x < w; ++x) {
      const gfx::Color c = source.get_pixel(x, y);
      if (!is_rgb(c, mask)) out->set_pixel(x, y, gfx::Color(255, c.r(), c.g(), c.b()));
    }
  return out;
}

// A quarter of the highlight colour over every shown pixel.
std::unique_ptr<gfx::Bitmap> blended_image(const gfx::Bitmap& image) {
  const Colour hl = sys(pui::COLOR_HIGHLIGHT);
  auto out = image.clone();
  for (int y = 0; y < out->height(); ++y)
    for (int x = 0; x < out->width(); ++x) {
      const gfx::Color c = out->get_pixel(x, y);
      if (c.a() == 0) continue;
      auto mix = [](int a, int b) { return static_cast<uint8_t>((3 * a + b) / 4); };
      out->set_pixel(x, y, gfx::Color(c.a(), mix(c.r(), hl.r), mix(c.g(), hl.g), mix(c.b(), hl.b)));
    }
  return out;
}

// The disabled look of the configuration tool: every pixel that is not
// white turns into the shadow colour, with the highlight colour one pixel
// down and right of it (an embossed, greyed copy).
std::unique_ptr<gfx::Bitmap> embossed_image(const gfx::Bitmap& source) {
  const int w = source.width(), h = source.height();
  auto out = std::make_unique<gfx::Bitmap>(w, h, gfx::PixelFormat::kArgb32);
  auto ink = [&](int x, int y) {
    return x < w && y < h && !is_rgb(source.get_pixel(x, y), kWhite);
  };
  const Colour light = sys(pui::COLOR_BTNHIGHLIGHT), shadow = sys(pui::COLOR_BTNSHADOW);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (ink(x, y)) out->set_pixel(x, y, gfx::Color(255, shadow.r, shadow.g, shadow.b));
      else if (x > 0 && y > 0 && ink(x - 1, y - 1))
        out->set_pixel(x, y, gfx::Color(255, light.r, light.g, light.b));
    }
  return out;
}

gfx::Font button_font(const pui::Wnd& button) {
  const pui::Wnd* parent = button.GetParent();
  const pui::WindowFont f = parent ? parent->GetFont() : button.GetFont();
  int32_t style = gfx::kFontRegular;
  if (f.weight >= 600) style |= gfx::kFontBold;
  if (f.italic) style |= gfx::kFontItalic;
  if (f.underline) style |= gfx::kFontUnderline;
  return gfx::Font(f.family, f.pixel_height > 0 ? f.pixel_height : 13, style, gfx::Unit::kPixel);
}

}  // namespace

image_button_rects image_button_layout(int32_t flags, pui::Size client, pui::Size bitmap) {
  const int32_t W = client.cx, H = client.cy, w = bitmap.cx, h = bitmap.cy;
  image_button_rects r;
  Rect& img = r.image;
  img = {6, 6, 6 + w, 6 + h};
  if (flags & kImageButtonRight) {
    img.left = W - w - 6;
    img.right = W - 6;
  }
  if (flags & kImageButtonVCentre) {
    if (H - h > 0) {
      img.top = std::max(4, (H - h) / 2);
      img.bottom = img.top + h;
    }
  } else if (flags & kImageButtonBottom) {
    img.top = std::max(6, H - h - 6);
    img.bottom = img.top + h;
  }
  if ((flags & kImageButtonHCentre) && W - w > 0) {
    img.left = std::max(4, (W - w) / 2);
    img.right = img.left + w;
  }
  if (!(flags & kImageButtonCaption)) return r;
  if (flags & kImageButtonVCentre) {
    r.caption.top = 6, r.caption.bottom = H - 6;
    r.focus.top = 4, r.focus.bottom = H - 4;
  } else if (flags & kImageButtonBottom) {
    r.caption.top = 6, r.caption.bottom = img.top - 6;
    r.focus.top = 4, r.focus.bottom = img.top - 4;
  } else {
    r.caption.top = img.bottom + 6, r.caption.bottom = H - 6;
    r.focus.top = img.bottom + 4, r.focus.bottom = H - 4;
  }
  if ((flags & kImageButtonVCentre) && (flags & kImageButtonRight)) {
    r.caption.left = 6, r.caption.right = img.left - 6;
    r.focus.left = 4, r.focus.right = img.left - 4;
  } else if (flags & kImageButtonVCentre) {
    r.caption.left = img.right + 6, r.caption.right = W - 6;
    r.focus.left = img.right + 4, r.focus.right = W - 4;
  } else {
    r.caption.left = 6, r.caption.right = W - 6;
    r.focus.left = 4, r.focus.right = W - 4;
  }
  return r;
}

CImageButton::CImageButton(image_button_form form)
    // The configuration tool's build has no tooltip.
    : tooltippable(form == image_button_form::kGreyedCopy ? nullptr : this),
      form_(form),
      caption_colour_(pui::GetSysColor(pui::COLOR_WINDOWTEXT)) {}

CImageButton::~CImageButton() = default;

bool CImageButton::SetBitmap(int32_t id) { return SetBitmap(id, kWhite); }

bool CImageButton::SetBitmap(int32_t id, Colour mask) {
  if (form_ != image_button_form::kMaskPerCall) mask = kWhite;
  if (loaded_) {
    image_.reset();
    disabled_.reset();
    loaded_ = false;
  }
  const auto bytes = pui::resources::bitmap(id);
  if (!bytes) return false;
  const auto source = gfx::Bitmap::from_memory(std::span<const uint8_t>(*bytes));
  if (!source || source->width() <= 0 || source->height() <= 0) return false;
  bitmap_size_ = {source->width(), source->height()};
  image_ = masked_image(*source, mask);
  disabled_ =
      form_ == image_button_form::kGreyedCopy ? embossed_image(*source) : blended_image(*image_);
  mask_ = mask;
  loaded_ = true;
  const Rect client = GetClientRect();
  Relayout({client.Width(), client.Height()});
  Invalidate();
  return true;
}

void CImageButton::Relayout(pui::Size client) {
  laid_out_for_ = client;
  rects_ = image_button_layout(flags_, client, bitmap_size_);
}

void CImageButton::DrawItem(pui::DrawItemStruct& item) {
  if (item.ctl_type != pui::ODT_BUTTON || !item.graphics) return;
  gfx::Graphics& g = *item.graphics;
  const pui::Size client{item.item.Width(), item.item.Height()};
  if (!(client == laid_out_for_)) Relayout(client);

  const bool focused = item.state & pui::ODS_FOCUS;
  const bool pressed = item.state & pui::ODS_SELECTED;
  const bool disabled = item.state & pui::ODS_DISABLED;
  fill(g, item.item, sys(pui::COLOR_BTNFACE));
  const Rect r = focused ? inset(item.item, 1) : item.item;
  if (!pressed) push_frame(g, r);
  if (!disabled) {
    if (focused) frame(g, item.item, {0, 0, 0});
    if (pressed) frame(g, r, {0, 0, 0});
  }
  if (focused) {
    const Rect f = (flags_ & kImageButtonFocusCaption) ? rects_.focus : inset(r, 3);
    focus_rect(g, f);
    if (item.action & pui::ODA_FOCUS) focus_rect(g, f);
  }
  if (loaded_) {
    const int32_t p = pressed ? 1 : 0;
    const gfx::Bitmap& shown = disabled ? *disabled_ : *image_;
    const double w = bitmap_size_.cx, h = bitmap_size_.cy;
    g.draw_image(shown,
                 gfx::RectF{double(rects_.image.left + p), double(rects_.image.top + p), w, h},
                 gfx::RectF{0, 0, w, h});
  }
  const std::u16string text = GetWindowTextW();
  if (text.empty() || !(flags_ & kImageButtonCaption)) return;
  const gfx::Font font = button_font(*this);
  const gfx::StringFormat centred(gfx::StringAlignment::kCenter, gfx::StringAlignment::kCenter,
                                  gfx::kStringNoWrap | gfx::kStringTypographic);
  auto draw = [&](const Rect& c, Colour colour) {
    if (c.Width() <= 0 || c.Height() <= 0) return;
    g.draw_string(text, font, gfx::SolidBrush(gc(colour)),
                  gfx::RectF{double(c.left), double(c.top), double(c.Width()), double(c.Height())},
                  centred);
  };
  const Rect caption = pressed ? moved(rects_.caption, 1) : rects_.caption;
  if (disabled) {
    draw(moved(caption, 1), sys(pui::COLOR_WINDOW));
    draw(caption, sys(pui::COLOR_GRAYTEXT));
  } else {
    draw(caption, caption_colour_);
  }
}

}  // namespace velmo
