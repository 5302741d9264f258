// GlWnd: a CustomWnd drawn with OpenGL (a compatibility-profile context over
// Mesa, RGBA with a depth buffer). Each paint makes the context current on
// a frame buffer the size of the client area, runs OnPaintGL, and puts the
// finished frame on the window; the frame buffer keeps colour and depth
// until the next paint, so MakeCurrent lets handlers read what was drawn
// (pixels, depth, the matrices the paint left). Input reaches the
// CustomWnd handlers as usual.
//
// The context is created with the window; when no OpenGL is to be had
// (no display), Create fails. The window owns its context and frame buffer
// and frees them with the window. UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/custom_wnd.h"

namespace platform::gl {

class GlWnd : public ui::CustomWnd {
 public:
  GlWnd();
  ~GlWnd() override;

  // CustomWnd::Create plus the GL context; false when either fails.
  bool Create(ui::Wnd* parent, int32_t id, const ui::Rect& r = {});
  void DestroyWindow() override;

  // The context current on the frame buffer of the last paint (made at the
  // client size when there was none); false without a context.
  bool MakeCurrent();
  void DoneCurrent();
  // How many frames were painted.
  int64_t frames() const { return frames_; }

  struct Context;

 protected:
  // Draws the frame; the context is current.
  virtual void OnPaintGL() {}
  void OnPaint(gfx::Graphics& g) final;

 private:
  bool Bind(int32_t w, int32_t h);
  std::unique_ptr<Context> context_;
  int64_t frames_ = 0;
};

// True when an OpenGL context can be made here.
bool gl_available();

}  // namespace platform::gl
