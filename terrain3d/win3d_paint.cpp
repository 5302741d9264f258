// Win3D's paint: the scene, the overlays and the information lines.
#include <cmath>
#include <sstream>

#include "platform/gl/gl.h"
#include "terrain3d/overlay_images.h"
#include "terrain3d/terrain_files.h"
#include "terrain3d/terrain_measures.h"
#include "terrain3d/terrain_pick.h"
#include "terrain3d/win3d.h"

namespace terrain3d {

namespace gl = platform::gl;

namespace {

constexpr float kOverlayDepth = 0.5f;
constexpr int32_t kTooltipColour = rgb(222, 222, 222);

const char* const kToolbarTips[6] = {
    "Resetta i valori di rototraslazione", "Evidenzia particella sul modello 3D",
    "Abilita/disabilita texture",          "Salva screenshot corrente su disco",
    "Strumenti per misurazioni 2D/3D",     "Nascondi/visualizza informazioni"};
const char* const kOrdinals[3] = {"prima", "seconda", "terza"};

void set_colour(int32_t c) {
  gl::color(float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
            float((c >> 16) & 0xFF) / 255.0f);
}

void red_bar(float x1, float x2, float y) {
  gl::line_width(5);
  gl::color(1, 0, 0);
  gl::begin(gl::kLines);
  gl::vertex(x1, y, kOverlayDepth);
  gl::vertex(x2, y, kOverlayDepth);
  gl::end();
  gl::color(1, 1, 1);
}

}  // namespace

void Win3D::OnPaintGL() {
  if (!resources_created_) {
    gl::clear_color(0, 0, 0, 0);
    gl::clear(gl::kColorBufferBit | gl::kDepthBufferBit);
    gl::enable(gl::kDepthTest);
    gl::matrix_mode(gl::kModelview);
    gl::load_identity();
    toolbar_ = load_image_resource(kToolbarBitmap);
    texture_buttons_ = load_image_resource(kTextureButtonBitmap);
    compass_ = load_image_resource(kCompassBitmap);
    inclinometer_ = load_image_resource(kInclinometerBitmap);
    for (gl_image* image : {&toolbar_, &texture_buttons_, &compass_, &inclinometer_})
      image->texture = gl::create_texture_bgr(image->width, image->height, image->pixels);
    resources_created_ = true;
  }
  for (uint32_t name : stale_textures_) gl::delete_texture(name);
  stale_textures_.clear();
  for (gl_image* image : {&texture_, &masked_})
    if (image->has_pixels() && image->texture == 0)
      image->texture = gl::create_texture_bgr(image->width, image->height, image->pixels);

  gl::clear_color(0, 0, 0, 0);
  gl::clear(gl::kColorBufferBit | gl::kDepthBufferBit);
  const platform::ui::Rect r = GetClientRect();
  client_w_ = r.Width();
  client_h_ = r.Height();
  camera_.tilt = normalize_tilt(camera_.tilt);

  DrawInfo(client_w_, client_h_);
  DrawOverlays(client_w_, client_h_);
  FitViewport(client_w_, client_h_);

  gl::matrix_mode(gl::kProjection);
  gl::load_identity();
  const double aspect = double(aspect_w_) / double(aspect_h_ != 0 ? aspect_h_ : 1);
  gl::perspective(kFov, aspect, kNear, kFar);
  const float distance = model_.camera_distance() + camera_.zoom + camera_.wheel;
  gl::translate(camera_.pan_x, camera_.pan_y, distance);
  gl::rotate(camera_.tilt, 1, 0, 0);
  gl::rotate(camera_.heading, 0, 0, 1);
  const terrain_point& c = model_.centring();
  gl::translate(c.x, c.y, c.z);
  // Picks until the next frame see the terrain as this one shows it.
  painted_view_ =
      pick_view{viewport_,     kFov,     aspect,       kNear,           kFar, camera_.pan_x,
                camera_.pan_y, distance, camera_.tilt, camera_.heading, c};

  if ((tool_ == kToolOnePoint || tool_ == kToolSlope) && selected_.size() == 1) {
    gl::line_width(2);
    gl::color(0, 0, 1);
    gl::begin(gl::kLineLoop);
    for (const terrain_point& p : triangles_under_) gl::vertex(p.x, p.y, p.z + 1);
    gl::end();
  }
  if (tool_ > 0 && !selected_.empty()) DrawMarkers();

  const model_box& b = model_.box();
  if (model_.model_loaded()) {
    gl::disable(gl::kLighting);
    gl::color(0, 0.2f, 0);
    gl::begin(gl::kQuads);
    gl::vertex(b.min_x, b.min_y, b.min_z - 5);
    gl::vertex(b.max_x, b.min_y, b.min_z - 5);
    gl::vertex(b.max_x, b.max_y, b.min_z - 5);
    gl::vertex(b.min_x, b.max_y, b.min_z - 5);
    gl::end();
  }
  DrawTerrain();

  current_ = PickPoint(mouse_.x, int32_t(float(mouse_.y) - letterbox_));

  if (texture_display_ != 1 && parcel_highlight_)
    DrawPrism(rgb(155, 0, 0), model_.parcel(), model_.prism_bottom(), model_.prism_top(),
              rgb(0, 0, 155));
  if (tool_ == kToolVolume && selected_.size() >= 3) {
    float low = selected_[0].z, high = selected_[0].z;
    for (const terrain_point& p : selected_) {
      low = std::min(low, p.z);
      high = std::max(high, p.z);
    }
    DrawPrism(rgb(0, 0, 255), selected_, low, high, rgb(0, 0, 150));
  }
  if (!model_.model_loaded()) {
    DrawNoTerrain(client_w_, client_h_);
    gl::viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  }
}

void Win3D::DrawTerrain() {
  const std::vector<terrain_point>& v = model_.vertices();
  if (v.empty()) return;
  const model_box& b = model_.box();
  gl::color(1, 1, 1);
  const size_t n = v.size() / 3 * 3;
  if (texture_display_ == 1) {
    const gl_image& image = parcel_highlight_ ? masked_ : texture_;
    if (!image.has_pixels()) return;
    gl::disable(gl::kLighting);
    gl::enable(gl::kTexture2D);
    gl::bind_texture(image.texture);
    for (size_t i = 0; i < n; i += 3) {
      gl::begin(gl::kTriangleStrip);
      for (size_t k = i; k < i + 3; ++k) {
        gl::tex_coord((v[k].x - b.min_x) / (b.max_x - b.min_x),
                      (v[k].y - b.min_y) / (b.max_y - b.min_y));
        gl::vertex(v[k].x, v[k].y, v[k].z);
      }
      gl::end();
    }
    gl::disable(gl::kTexture2D);
    return;
  }
  gl::disable(gl::kLighting);
  const float range = b.max_z - b.min_z;
  for (size_t i = 0; i < n; i += 3) {
    gl::begin(gl::kTriangleStrip);
    for (size_t k = i; k < i + 3; ++k) {
      // A level model is drawn at its brightest.
      const float g = range != 0 ? (v[k].z - b.min_z) / range * 0.8f + 0.2f : 1.0f;
      gl::color(0, g, 0);
      gl::vertex(v[k].x, v[k].y, v[k].z);
    }
    gl::end();
  }
  gl::color(1, 1, 1);
}

void Win3D::DrawMarkers() {
  gl::enable(gl::kPointSmooth);
  gl::enable(gl::kLineSmooth);
  gl::enable(gl::kPolygonSmooth);
  gl::hint(gl::kPointSmoothHint, gl::kDontCare);
  gl::hint(gl::kLineSmoothHint, gl::kDontCare);
  gl::hint(gl::kPolygonSmoothHint, gl::kDontCare);
  for (const terrain_point& p : selected_) {
    for (int k = 0; k < 8; ++k) {
      if (k % 2 == 0) gl::color(1, 1, 0, marker_alpha_);
      else gl::color(1, 0, 0, marker_alpha_);
      DrawMarker(p.x, p.y, p.z + float(k) * 3.75f, 1.5f, 3.75f);
    }
    if (labels_shown_) {
      std::ostringstream label;
      label << "x=" << int32_t(p.x) << " y=" << int32_t(p.y) << " z=" << int32_t(p.z);
      DrawText3D(p.x, p.y, p.z + 35, label.str());
    }
  }
  if (tool_ != kToolVolume) {
    gl::line_width(1);
    gl::color(0, 0, 1);
    gl::begin(gl::kLineLoop);
    for (const terrain_point& p : selected_) gl::vertex(p.x, p.y, p.z + 30);
    gl::end();
  }
  if (tool_ == kToolSlope && selected_.size() == 1) {
    const terrain_point& p = selected_[0];
    const plane_slope_result& n = slope_plane_;
    const float u = std::fabs(n.nz) / 30.0f;
    if (u != 0) {
      gl::color(0, 0, 1);
      gl::line_width(3);
      gl::begin(gl::kLines);
      gl::vertex(p.x - n.nx / u, p.y - n.ny / u, p.z - n.nz / u);
      gl::vertex(p.x + n.nx / u, p.y + n.ny / u, p.z + n.nz / u);
      gl::end();
    }
  }
  gl::disable(gl::kPointSmooth);
  gl::disable(gl::kLineSmooth);
  gl::disable(gl::kPolygonSmooth);
}

void Win3D::DrawMarker(float x, float y, float z, float r, float h) {
  constexpr float kPi = 3.14159265358979f;
  float rim_x[11], rim_y[11];
  for (int k = 0; k <= 10; ++k) {
    const float a = float(k % 10) * -36.0f * kPi / 180.0f;
    rim_x[k] = x + r * std::cos(a);
    rim_y[k] = y + r * std::sin(a);
  }
  gl::begin(gl::kTriangleFan);
  gl::vertex(x, y, z);
  for (int k = 0; k <= 10; ++k) gl::vertex(rim_x[k], rim_y[k], z);
  gl::end();
  gl::begin(gl::kTriangleFan);
  gl::vertex(x, y, z + h);
  for (int k = 10; k >= 0; --k) gl::vertex(rim_x[k], rim_y[k], z + h);
  gl::end();
  for (int s = 0; s < 10; ++s) {
    const float z0 = z + h * float(s) / 10.0f;
    const float z1 = s == 9 ? z + h : z + h * float(s + 1) / 10.0f;
    gl::begin(gl::kQuadStrip);
    for (int k = 0; k <= 10; ++k) {
      gl::vertex(rim_x[k], rim_y[k], z0);
      gl::vertex(rim_x[k], rim_y[k], z1);
    }
    gl::end();
  }
}

void Win3D::DrawPrism(int32_t fill, const std::vector<terrain_point>& polygon, float bottom,
                      float top, int32_t outline) {
  if (polygon.empty()) return;
  gl::enable(gl::kBlend);
  gl::blend_func(gl_blend_factors[blend_source_], gl_blend_factors[blend_destination_]);
  gl::color(float(fill & 0xFF) / 255.0f, float((fill >> 8) & 0xFF) / 255.0f,
            float((fill >> 16) & 0xFF) / 255.0f, 0.5f);
  FillPolygonAt(polygon, bottom);
  FillPolygonAt(polygon, top);
  gl::begin(gl::kQuadStrip);
  for (const terrain_point& p : polygon) {
    gl::vertex(p.x, p.y, bottom);
    gl::vertex(p.x, p.y, top);
  }
  gl::vertex(polygon[0].x, polygon[0].y, bottom);
  gl::vertex(polygon[0].x, polygon[0].y, top);
  gl::end();
  gl::disable(gl::kBlend);
  set_colour(outline);
  gl::line_width(3);
  for (float z : {bottom, top}) {
    gl::begin(gl::kLineStrip);
    for (const terrain_point& p : polygon) gl::vertex(p.x, p.y, z);
    gl::vertex(polygon[0].x, polygon[0].y, z);
    gl::end();
  }
  gl::begin(gl::kLines);
  for (const terrain_point& p : polygon) {
    gl::vertex(p.x, p.y, bottom);
    gl::vertex(p.x, p.y, top);
  }
  gl::end();
  gl::color(1, 1, 1);
}

void Win3D::DrawNoTerrain(int32_t W, int32_t H) {
  if (W <= 0 || H <= 0) return;
  // Both matrices plain; the mode stays the projection's, as the scene
  // left it, for the next frame's overlays.
  gl::viewport(0, 0, W, H);
  gl::matrix_mode(gl::kModelview);
  gl::load_identity();
  gl::matrix_mode(gl::kProjection);
  gl::load_identity();
  gl::disable(gl::kDepthTest);
  gl::disable(gl::kLighting);
  // 420 x 60 pixels, or the client less a margin when smaller.
  const float bw = std::min(420.0f, float(W) - 20) / float(W),
              bh = std::min(60.0f, float(H) - 20) / float(H);
  auto colour = [](const std::array<uint8_t, 3>& c) {
    gl::color(float(c[0]) / 255.0f, float(c[1]) / 255.0f, float(c[2]) / 255.0f);
  };
  colour(kNoTerrainFill);
  gl::begin(gl::kQuads);
  gl::vertex(-bw, -bh);
  gl::vertex(bw, -bh);
  gl::vertex(bw, bh);
  gl::vertex(-bw, bh);
  gl::end();
  colour(kNoTerrainBorder);
  gl::line_width(2);
  gl::begin(gl::kLineLoop);
  gl::vertex(-bw, -bh);
  gl::vertex(bw, -bh);
  gl::vertex(bw, bh);
  gl::vertex(-bw, bh);
  gl::end();
  gl::line_width(1);
  // Helvetica 12 is about 5.5 pixels a character.
  const float text_w = 5.5f * float(std::string_view(kNoTerrainText).size()) / float(W);
  gl::raster_pos(-text_w, -5.0f / float(H));
  gl::draw_bitmap_text(gl::kHelvetica12, kNoTerrainText);
  gl::color(1, 1, 1);
  gl::enable(gl::kDepthTest);
}

void Win3D::FillPolygonAt(const std::vector<terrain_point>& polygon, float z) {
  std::vector<std::array<double, 3>> contour;
  contour.reserve(polygon.size());
  for (const terrain_point& p : polygon) contour.push_back({double(p.x), double(p.y), double(z)});
  gl::fill_polygon(contour);
}

void Win3D::DrawText2D(int32_t colour, float x, float y, const std::string& text, int32_t font) {
  gl::load_identity();
  set_colour(colour);
  gl::raster_pos(x, y);
  gl::draw_bitmap_text(font, text);
  gl::color(1, 1, 1);
}

void Win3D::DrawText3D(float x, float y, float z, const std::string& text) {
  gl::color(200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f);
  gl::raster_pos(x, y, z);
  gl::draw_bitmap_text(gl::kHelvetica10, text);
}

void Win3D::DrawImageQuad(const gl_image& image, const std::array<std::array<float, 2>, 4>& corners,
                          const std::array<std::array<float, 2>, 4>& tex) {
  gl::light(gl::kLight0, gl::kDiffuse, light_diffuse_);
  gl::light(gl::kLight0, gl::kPosition, light_position_);
  gl::enable(gl::kLight0);
  gl::enable(gl::kLighting);
  gl::enable(gl::kTexture2D);
  gl::bind_texture(image.texture);
  gl::begin(gl::kQuads);
  for (int i = 0; i < 4; ++i) {
    gl::tex_coord(tex[i][0], tex[i][1]);
    gl::vertex(corners[i][0], corners[i][1], kOverlayDepth);
  }
  gl::end();
  gl::disable(gl::kTexture2D);
  gl::disable(gl::kLighting);
}

void Win3D::DrawOverlays(int32_t W, int32_t H) {
  if (W <= 0 || H <= 0) return;
  const float fw = float(W), fh = float(H);
  const int32_t mx = mouse_.x, my = mouse_.y;
  constexpr std::array<std::array<float, 2>, 4> kTexCorners = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

  if (toolbar_.has_pixels()) {
    const float w = float(toolbar_.width), h = float(toolbar_.height);
    gl::viewport(0, 0, W, H);
    gl::load_identity();
    DrawImageQuad(
        toolbar_,
        {{{-1, 1}, {2 * w / fw - 1, 1}, {2 * w / fw - 1, 1 - 2 * h / fh}, {-1, 1 - 2 * h / fh}}},
        kTexCorners);
    const int32_t bh = toolbar_.height;
    for (int32_t k = 0; k < 6; ++k) {
      if (k * bh < mx && mx < (k + 1) * bh && 0 < my && my < bh) {
        DrawText2D(kTooltipColour, -1, 1 - 4 * h / fh, kToolbarTips[k], gl::kHelvetica18);
        red_bar(2 * float(k) * h / fw - 1, 2 * float(k + 1) * h / fw - 1, 1 - 2.4f * h / fh);
      }
    }
  }
  if (texture_buttons_.has_pixels()) {
    const float w = float(texture_buttons_.width), h = float(texture_buttons_.height);
    gl::viewport(0, 0, W, H);
    gl::load_identity();
    const float left = 1 - 2 * w / fw;
    DrawImageQuad(texture_buttons_,
                  {{{1, 1}, {left, 1}, {left, 1 - 2 * h / fh}, {1, 1 - 2 * h / fh}}},
                  {{{0, 0}, {-1, 0}, {-1, 1}, {0, 1}}});
    const int32_t bh = texture_buttons_.height;
    for (int32_t k = 0; k < 3; ++k) {
      if (!(W - (3 - k) * bh < mx && mx < W - (2 - k) * bh && 0 < my && my < bh)) continue;
      std::string tip;
      float x = 1 - 7 * w / fw;
      if (textures_.size() < size_t(k + 1)) {
        tip = std::string("La ") + kOrdinals[k] + " texture non e' stata caricata";
      } else if (file_exists(textures_[size_t(k)])) {
        tip = std::string("Applica la ") + kOrdinals[k] + " texture";
        x = 1 - 5 * w / fw;
      } else {
        tip = std::string("La ") + kOrdinals[k] + " texture non esiste o non e' stata trovata";
      }
      DrawText2D(kTooltipColour, x, 1 - 4 * h / fh, tip, gl::kHelvetica18);
      red_bar(left + 2 * float(k) * h / fw, left + 2 * float(k + 1) * h / fw, 1 - 2.4f * h / fh);
    }
  }
  if (compass_.has_pixels()) {
    gl::viewport(W - compass_.width, 0, compass_.width, compass_.height);
    gl::load_identity();
    gl::rotate(180, 0, 0, 1);
    gl::translate(-0.25f, 0.25f, 0);
    gl::rotate(camera_.heading, 0, 0, 1);
    gl::translate(-0.25f, 0.25f, 0);
    DrawImageQuad(compass_, {{{1, -1}, {-0.5f, -1}, {-0.5f, 0.5f}, {1, 0.5f}}}, kTexCorners);
  }
  if (inclinometer_.has_pixels()) {
    gl::viewport(0, 0, inclinometer_.width, inclinometer_.height);
    gl::load_identity();
    gl::rotate(180, 0, 0, 1);
    gl::rotate(90 - camera_.tilt, 0, 0, 1);
    DrawImageQuad(inclinometer_, {{{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}}, kTexCorners);
    const int32_t v = int32_t(std::fabs(camera_.tilt + 90));
    DrawText2D(rgb(255, 255, 255), -1, -1,
               "Pendenza: " + std::to_string(v <= 180 ? v : 360 - v) + " gradi", gl::kHelvetica10);
  }
}

void Win3D::DrawInfo(int32_t W, int32_t H) {
  if (!info_shown_) return;
  info_text_.clear();
  if (!model_.model_loaded()) return;
  gl::viewport(0, H - 600, W, 600);
  for (const info_line& line : InfoLines()) {
    DrawText2D(line.tool ? rgb(255, 255, 0) : rgb(200, 200, 200), -0.2f, line.y, line.text,
               gl::kHelvetica10);
    if (line.copied) info_text_ += line.text + "\n";
  }
}

namespace {

// Integers in the stream's default float format.
std::string measure(float v) {
  std::ostringstream s;
  s << std::trunc(v);
  return s.str();
}

std::string xyz(const char* x, const terrain_point& p) {
  return std::string(x) + "X=" + std::to_string(int32_t(p.x)) +
         " Y=" + std::to_string(int32_t(p.y)) + " Z=" + std::to_string(int32_t(p.z));
}

}  // namespace

std::vector<info_line> Win3D::InfoLines() const {
  std::vector<info_line> lines;
  if (!model_.model_loaded()) return lines;
  const model_box& b = model_.box();
  const ring_measures& t = model_.terrain_measures();
  auto i = [](float v) { return std::to_string(int32_t(v)); };
  lines.push_back({0.96f, "XYZ minime del terreno = (" + i(b.min_x) + "," + i(b.min_y) + "," +
                              i(b.min_z) + ")"});
  lines.push_back({0.92f, "XYZ massime del terreno = (" + i(b.max_x) + "," + i(b.max_y) + "," +
                              i(b.max_z) + ")"});
  lines.push_back({0.86f, "Perimetro 2D del terreno: " + measure(t.perimeter_2d) + " metri"});
  lines.push_back({0.82f, "Perimetro 3D del terreno: " + measure(t.perimeter_3d) + " metri"});
  lines.push_back({0.78f, "Superficie 2D del terreno: " + measure(t.area_2d) + " metri quadri"});
  float k = 0.72f;
  if (model_.parcel_loaded()) {
    const ring_measures& p = model_.parcel_measures();
    lines.push_back(
        {0.72f, "Perimetro 2D della particella: " + measure(p.perimeter_2d) + " metri"});
    lines.push_back(
        {0.68f, "Perimetro 3D della particella: " + measure(p.perimeter_3d) + " metri"});
    lines.push_back(
        {0.64f, "Superficie 2D della particella: " + measure(p.area_2d) + " metri quadri"});
    k = 0.58f;
  }
  const terrain_point& c = current_;
  lines.push_back({k,
                   c.valid ? "Posizione corrente XYZ=(" + i(c.x) + "," + i(c.y) + "," + i(c.z) + ")"
                           : std::string("Posizione corrente non definita"),
                   false, false});
  k -= 0.06f;
  auto tool_line = [&](std::string text) {
    lines.push_back({k, std::move(text), true, true});
    k -= 0.04f;
  };
  const size_t n = selected_.size();
  const std::string d2 = measure(polyline_length_2d(selected_)),
                    d3 = measure(polyline_length_3d(selected_));
  if ((tool_ == kToolOnePoint || tool_ == kToolSlope) && n == 1) {
    tool_line(xyz("Coordinate punto selezionato:  ", selected_[0]));
  } else if (tool_ == kToolTwoPoints && n == 2) {
    tool_line(xyz("Coordinate primo punto:  ", selected_[0]));
    tool_line(xyz("Coordinate secondo punto:  ", selected_[1]));
    tool_line("Dislivello:  " + std::to_string(int32_t(selected_[1].z - selected_[0].z)) +
              " metri");
    tool_line("Distanza 2D: " + d2 + " metri");
    tool_line("Distanza 3D: " + d3 + " metri");
  } else if ((tool_ == kToolArea || tool_ == kToolVolume) && n >= 2) {
    tool_line("Perimetro 2D: " + d2 + " metri");
    tool_line("Perimetro 3D: " + d3 + " metri");
    if (n >= 3) tool_line("Superficie 2D: " + measure(points_area_2d(selected_)) + " metri quadri");
    if (tool_ == kToolVolume)
      tool_line("Volume: " + measure(points_volume(selected_)) + " metri cubi");
  }
  return lines;
}

terrain_point Win3D::PickPoint(int32_t x, int32_t y) {
  terrain_point p;
  if (!painted_view_) return p;
  // Through the centre of pixel (x, viewport height - y) of GL's window.
  const auto ray =
      ray_through(*painted_view_, double(x) + 0.5, double(painted_view_->viewport[3] - y) - 0.5);
  if (!ray) return p;
  p = first_hit(model_, *ray);
  if (!p.valid) return p;
  // On a triangle the height lies within the model's by itself; only the
  // box's sides are left out, so that a level model can be picked too.
  const model_box& b = model_.box();
  p.valid = b.min_x < p.x && p.x < b.max_x && b.min_y < p.y && p.y < b.max_y && b.min_z <= p.z &&
            p.z <= b.max_z;
  return p;
}

}  // namespace terrain3d
