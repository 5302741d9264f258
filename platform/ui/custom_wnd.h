// CustomWnd: a window the program draws itself and that takes the mouse and
// keyboard directly (the map host, image viewers, views). Derive from it and
// override the handlers; coordinates are client pixels, `flags` the MK_ bits
// of the buttons and modifier keys down, keys the VK_ codes of types.h.
//
// OnPaint receives a drawing surface over the window for the duration of
// the call (do not keep it). OnSetCursor runs before each mouse move and may
// set the cursor; when it returns false the window's own cursor stays.
// The window owns its toolkit window; destroying the object destroys it.
//
// Instead of creating a window, a CustomWnd may subclass an existing control
// (a dialog's static): the control keeps its place, id and parent, and its
// painting, mouse and size events go to these handlers instead of the
// control's own code. Nothing is erased before OnPaint, so what the handler
// leaves unpainted shows the parent behind; the layer then draws the
// control's WS_BORDER and WS_EX_STATICEDGE. The control's widget stays with
// its dialog; destroying this object hands the events back. The base class's
// mouse handlers are the control's default handling: a handler that calls
// them (or is not overridden) lets the control act on the event too, so a
// subclassed static with SS_NOTIFY still sends STN_CLICKED. UI thread only.
#pragma once

#include <cstdint>

#include "platform/ui/wnd.h"

namespace platform::gfx {
class Graphics;
}

namespace platform::ui {

enum class StandardCursor { Arrow, Cross, Wait, Hand, SizeAll, IBeam, No };

class CustomWnd : public Wnd {
 public:
  CustomWnd();
  ~CustomWnd() override;

  // A child of `parent` (or a top-level window when nullptr) with control id
  // `id` at `r` (empty = sized by its parent's layout).
  bool Create(Wnd* parent, int32_t id, const Rect& r = {});
  // Subclasses the control behind `control` (see above); false when this
  // object already has a window or the control has none.
  bool SubclassWindow(Wnd& control);
  // The control `id` of `parent`, subclassed.
  bool SubclassDlgItem(int32_t id, Wnd* parent);

  void SetCursor(StandardCursor c);
  // A cursor resource (resources.h); false when absent, which under the
  // test hooks (modal_hooks.h) is also reported to `unanswered`.
  bool SetCursor(int32_t cursor_id);

  // Internal: the toolkit forwards its events here.
  struct Access;

 private:
  bool default_handling_ = false;  // set by the base mouse handlers

 protected:
  virtual void OnPaint(gfx::Graphics& g);
  virtual void OnSize(int32_t cx, int32_t cy);
  virtual void OnLButtonDown(uint32_t flags, Point p);
  virtual void OnLButtonUp(uint32_t flags, Point p);
  virtual void OnLButtonDblClk(uint32_t flags, Point p);
  virtual void OnRButtonDown(uint32_t flags, Point p);
  virtual void OnRButtonUp(uint32_t flags, Point p);
  virtual void OnMButtonDown(uint32_t flags, Point p);
  virtual void OnMButtonUp(uint32_t flags, Point p);
  virtual void OnMouseMove(uint32_t flags, Point p);
  // The mouse pointer came over the window, or left it (the toolkit tells
  // every custom window; no tracking call is needed).
  virtual void OnMouseEnter();
  virtual void OnMouseLeave();
  // delta: 120 per notch, positive away from the user; `p` in screen pixels.
  virtual bool OnMouseWheel(uint32_t flags, int16_t delta, Point p);
  virtual void OnKeyDown(int vk, uint32_t repeat);
  virtual void OnKeyUp(int vk, uint32_t repeat);
  virtual void OnChar(char16_t ch);
  virtual bool OnSetCursor();
  virtual void OnSetFocus();
  virtual void OnKillFocus();
};

}  // namespace platform::ui
