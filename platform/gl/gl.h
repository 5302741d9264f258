// The fixed-function OpenGL calls the terrain view draws with, in the
// system's own types, so the programs never include GL headers. Each call
// is the GL call of the same name on the context current on this thread
// (GlWnd makes its context current around its paint and for MakeCurrent);
// enum values are GL's own. Without a current context nothing may be
// called. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gl {

// Primitives.
inline constexpr uint32_t kPoints = 0x0000, kLines = 0x0001, kLineLoop = 0x0002,
                          kLineStrip = 0x0003, kTriangles = 0x0004, kTriangleStrip = 0x0005,
                          kTriangleFan = 0x0006, kQuads = 0x0007, kQuadStrip = 0x0008,
                          kPolygon = 0x0009;
// Capabilities.
inline constexpr uint32_t kDepthTest = 0x0B71, kLighting = 0x0B50, kLight0 = 0x4000,
                          kBlend = 0x0BE2, kTexture2D = 0x0DE1, kPointSmooth = 0x0B10,
                          kLineSmooth = 0x0B20, kPolygonSmooth = 0x0B41;
// Hints.
inline constexpr uint32_t kPointSmoothHint = 0x0C51, kLineSmoothHint = 0x0C52,
                          kPolygonSmoothHint = 0x0C53, kDontCare = 0x1100;
// Matrices and buffers.
inline constexpr uint32_t kModelview = 0x1700, kProjection = 0x1701;
inline constexpr uint32_t kColorBufferBit = 0x4000, kDepthBufferBit = 0x0100;
// Light parameters.
inline constexpr uint32_t kDiffuse = 0x1201, kPosition = 0x1203;
// Blend factors.
inline constexpr uint32_t kZero = 0, kOne = 1, kSrcColor = 0x0300, kOneMinusSrcColor = 0x0301,
                          kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303, kDstAlpha = 0x0304,
                          kOneMinusDstAlpha = 0x0305, kDstColor = 0x0306,
                          kOneMinusDstColor = 0x0307, kSrcAlphaSaturate = 0x0308;
inline constexpr uint32_t kNoError = 0;

void clear_color(float r, float g, float b, float a);
void clear(uint32_t mask);
void enable(uint32_t cap);
void disable(uint32_t cap);
void hint(uint32_t target, uint32_t mode);
void blend_func(uint32_t source, uint32_t destination);
void line_width(float w);

void matrix_mode(uint32_t mode);
void load_identity();
// gluPerspective.
void perspective(double fovy, double aspect, double z_near, double z_far);
void translate(float x, float y, float z);
void rotate(float degrees, float x, float y, float z);
void viewport(int32_t x, int32_t y, int32_t w, int32_t h);
std::array<int32_t, 4> get_viewport();

void begin(uint32_t mode);
void end();
void vertex(float x, float y, float z);
void vertex(float x, float y);
void color(float r, float g, float b);
void color(float r, float g, float b, float a);
void tex_coord(float s, float t);
void light(uint32_t light, uint32_t parameter, const std::array<float, 4>& values);

// A new texture from `rows` (w x h pixels of 3 bytes blue, green, red, row 0
// first, no padding): repeat wrapping, linear filters, modulated, no
// mipmaps. Returns the texture name (0 on failure).
uint32_t create_texture_bgr(int32_t w, int32_t h, std::span<const uint8_t> rows);
void delete_texture(uint32_t name);
void bind_texture(uint32_t name);

// Bitmap text at a raster position: font 6, 7, 8 are Helvetica 10, 12 and
// 18 (freeglut's bitmap fonts, drawn as its bitmap-character call does).
// Without a usable X display freeglut cannot start and texts are skipped;
// text_available tells.
inline constexpr int32_t kHelvetica10 = 6, kHelvetica12 = 7, kHelvetica18 = 8;
void raster_pos(float x, float y);
void raster_pos(float x, float y, float z);
void draw_bitmap_text(int32_t font, std::string_view cp1252);
bool text_available();
// Closes freeglut's connection to the display (before that display ends);
// texts start it again when next drawn.
void stop_text();

// One contour (x, y, z doubles) filled through GLU's tessellator with the
// non-zero winding rule, its begin, end and vertex callbacks going straight
// to GL. False (nothing drawn) for an empty contour or without a tessellator.
bool fill_polygon(std::span<const std::array<double, 3>> contour);

// The depth of window pixel (x, y) (GL's origin: bottom left), un-projected
// with the current viewport, modelview and projection matrices into scene
// coordinates; false when GLU cannot invert them.
bool unproject_pixel(int32_t x, int32_t y, std::array<double, 3>& scene);

// w x h pixels at (x, y) of the frame being drawn, 3 bytes red, green, blue,
// bottom row first, rows unpadded.
std::vector<uint8_t> read_pixels_rgb(int32_t x, int32_t y, int32_t w, int32_t h);
uint32_t get_error();
// GLU's text for an error code.
std::string error_text(uint32_t error);

}  // namespace platform::gl
