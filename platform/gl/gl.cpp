#include "platform/gl/gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace platform::gl {

void clear_color(float r, float g, float b, float a) { glClearColor(r, g, b, a); }
void clear(uint32_t mask) { glClear(mask); }
void enable(uint32_t cap) { glEnable(cap); }
void disable(uint32_t cap) { glDisable(cap); }
void hint(uint32_t target, uint32_t mode) { glHint(target, mode); }
void blend_func(uint32_t source, uint32_t destination) { glBlendFunc(source, destination); }
void line_width(float w) { glLineWidth(w); }

void matrix_mode(uint32_t mode) { glMatrixMode(mode); }
void load_identity() { glLoadIdentity(); }
void perspective(double fovy, double aspect, double z_near, double z_far) {
  gluPerspective(fovy, aspect, z_near, z_far);
}
void translate(float x, float y, float z) { glTranslatef(x, y, z); }
void rotate(float degrees, float x, float y, float z) { glRotatef(degrees, x, y, z); }
void viewport(int32_t x, int32_t y, int32_t w, int32_t h) { glViewport(x, y, w, h); }
std::array<int32_t, 4> get_viewport() {
  GLint v[4] = {};
  glGetIntegerv(GL_VIEWPORT, v);
  return {v[0], v[1], v[2], v[3]};
}

void begin(uint32_t mode) { glBegin(mode); }
void end() { glEnd(); }
void vertex(float x, float y, float z) { glVertex3f(x, y, z); }
void vertex(float x, float y) { glVertex2f(x, y); }
void color(float r, float g, float b) { glColor3f(r, g, b); }
void color(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void tex_coord(float s, float t) { glTexCoord2f(s, t); }
void light(uint32_t light, uint32_t parameter, const std::array<float, 4>& values) {
  glLightfv(light, parameter, values.data());
}

uint32_t create_texture_bgr(int32_t w, int32_t h, std::span<const uint8_t> rows) {
  if (w <= 0 || h <= 0 || rows.size() < size_t(w) * size_t(h) * 3) return 0;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_BGR, GL_UNSIGNED_BYTE, rows.data());
  return name;
}
void delete_texture(uint32_t name) {
  if (name != 0) glDeleteTextures(1, &name);
}
void bind_texture(uint32_t name) { glBindTexture(GL_TEXTURE_2D, name); }

void raster_pos(float x, float y) { glRasterPos2f(x, y); }
void raster_pos(float x, float y, float z) { glRasterPos3f(x, y, z); }

namespace {
using tess_callback = void(GLAPIENTRY*)();
}  // namespace

bool fill_polygon(std::span<const std::array<double, 3>> contour) {
  if (contour.empty()) return false;
  GLUtesselator* tess = gluNewTess();
  if (!tess) return false;
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<tess_callback>(&glBegin));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<tess_callback>(&glEnd));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<tess_callback>(&glVertex3dv));
  // The tessellator keeps the vertex pointers until the polygon ends.
  std::vector<std::array<double, 3>> points(contour.begin(), contour.end());
  gluTessBeginPolygon(tess, nullptr);
  gluTessBeginContour(tess);
  for (auto& p : points) gluTessVertex(tess, p.data(), p.data());
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  return true;
}

bool unproject_pixel(int32_t x, int32_t y, std::array<double, 3>& scene) {
  GLint view[4] = {};
  GLdouble model[16] = {}, projection[16] = {};
  glGetIntegerv(GL_VIEWPORT, view);
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  GLfloat depth = 0;
  glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  return gluUnProject(x, y, depth, model, projection, view, &scene[0], &scene[1], &scene[2]) ==
         GL_TRUE;
}

std::vector<uint8_t> read_pixels_rgb(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return {};
  std::vector<uint8_t> rows(size_t(w) * size_t(h) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  return rows;
}

uint32_t get_error() { return glGetError(); }

std::string error_text(uint32_t error) {
  const GLubyte* text = gluErrorString(error);
  return text ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace platform::gl
