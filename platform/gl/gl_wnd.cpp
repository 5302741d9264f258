#include "platform/gl/gl_wnd.h"

#include <GL/gl.h>

#include <array>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphics.h"

namespace platform::gl {
namespace {

QSurfaceFormat view_format() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setVersion(2, 1);
  f.setRedBufferSize(8);
  f.setGreenBufferSize(8);
  f.setBlueBufferSize(8);
  f.setAlphaBufferSize(8);
  f.setDepthBufferSize(24);
  return f;
}

}  // namespace

struct GlWnd::Context {
  QOpenGLContext gl;
  QOffscreenSurface surface;
  std::unique_ptr<QOpenGLFramebufferObject> fbo;
  std::array<GLint, 4> viewport{};  // as the last paint left it

  bool create() {
    gl.setFormat(view_format());
    if (!gl.create()) return false;
    surface.setFormat(gl.format());
    surface.create();
    return surface.isValid();
  }
  ~Context() {
    if (fbo && gl.makeCurrent(&surface)) {
      fbo.reset();
      gl.doneCurrent();
    }
  }
};

bool gl_available() {
  GlWnd::Context c;
  return c.create();
}

GlWnd::GlWnd() = default;
GlWnd::~GlWnd() { context_.reset(); }

bool GlWnd::Create(ui::Wnd* parent, int32_t id, const ui::Rect& r) {
  if (!CustomWnd::Create(parent, id, r)) return false;
  auto c = std::make_unique<Context>();
  if (!c->create()) {
    CustomWnd::DestroyWindow();
    return false;
  }
  context_ = std::move(c);
  return true;
}

void GlWnd::DestroyWindow() {
  context_.reset();
  CustomWnd::DestroyWindow();
}

bool GlWnd::Bind(int32_t w, int32_t h) {
  if (!context_ || !context_->gl.makeCurrent(&context_->surface)) return false;
  w = std::max(w, 1);
  h = std::max(h, 1);
  auto& fbo = context_->fbo;
  if (!fbo || fbo->width() != w || fbo->height() != h) {
    fbo = std::make_unique<QOpenGLFramebufferObject>(w, h, QOpenGLFramebufferObject::Depth);
    if (!fbo->isValid()) {
      fbo.reset();
      return false;
    }
  }
  return fbo->bind();
}

bool GlWnd::MakeCurrent() {
  if (!context_) return false;
  if (!context_->fbo) {
    const ui::Rect r = GetClientRect();
    return Bind(r.Width(), r.Height());
  }
  if (!Bind(context_->fbo->width(), context_->fbo->height())) return false;
  // Binding the surface again resets the viewport to the surface's size.
  const auto& v = context_->viewport;
  if (v[2] > 0 && v[3] > 0) glViewport(v[0], v[1], v[2], v[3]);
  return true;
}

void GlWnd::DoneCurrent() {
  if (!context_) return;
  if (context_->fbo) context_->fbo->release();
  context_->gl.doneCurrent();
}

void GlWnd::OnPaint(gfx::Graphics& g) {
  const ui::Rect r = GetClientRect();
  const int32_t w = r.Width(), h = r.Height();
  if (w <= 0 || h <= 0 || !Bind(w, h)) return;
  OnPaintGL();
  glFinish();
  glGetIntegerv(GL_VIEWPORT, context_->viewport.data());
  ++frames_;
  // GL's rows run bottom up; the window's top down.
  gfx::Bitmap frame(w, h, gfx::PixelFormat::kRgb32);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* row = frame.row(y);
    glReadPixels(0, h - 1 - y, w, 1, GL_BGRA, GL_UNSIGNED_BYTE, row);
    for (int32_t x = 0; x < w; ++x) row[x] |= 0xFF000000u;
  }
  DoneCurrent();
  g.draw_image(frame, 0, 0);
}

}  // namespace platform::gl
