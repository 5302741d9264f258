// Bitmap texts through freeglut. Its calls end the process when freeglut was
// not started, and starting it ends the process when no X display opens, so
// the display is tried first and freeglut started once, on the UI thread.
#include <GL/freeglut.h>
#include <X11/Xlib.h>

#include "platform/gl/gl.h"

namespace platform::gl {
namespace {

bool start_freeglut() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XCloseDisplay(display);
  int argc = 1;
  char name[] = "Terrain3d";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  return true;
}

void* font_of(int32_t font) {
  switch (font) {
    case kHelvetica10:
      return GLUT_BITMAP_HELVETICA_10;
    case kHelvetica12:
      return GLUT_BITMAP_HELVETICA_12;
    case kHelvetica18:
      return GLUT_BITMAP_HELVETICA_18;
    default:
      return nullptr;
  }
}

// 0 not tried, 1 started, -1 unavailable.
int g_text_state = 0;

}  // namespace

bool text_available() {
  if (g_text_state == 0) g_text_state = start_freeglut() ? 1 : -1;
  return g_text_state == 1;
}

void stop_text() {
  if (g_text_state == 1) glutExit();
  g_text_state = 0;
}

void draw_bitmap_text(int32_t font, std::string_view cp1252) {
  void* f = font_of(font);
  if (!f || !text_available()) return;
  for (unsigned char c : cp1252) glutBitmapCharacter(f, c);
}

}  // namespace platform::gl
