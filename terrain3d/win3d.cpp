// Win3D's state: reset, loading, textures, the viewport and screenshots.
#include "terrain3d/win3d.h"

#include <cmath>

#include "core/date_text.h"
#include "core/text_utils.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/gl/gl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"
#include "terrain3d/overlay_images.h"
#include "terrain3d/terrain_files.h"
#include "terrain3d/window2d.h"

namespace terrain3d {

namespace gl = platform::gl;

const uint32_t gl_blend_factors[11] = {gl::kZero,
                                       gl::kOne,
                                       gl::kSrcColor,
                                       gl::kOneMinusSrcColor,
                                       gl::kSrcAlpha,
                                       gl::kOneMinusSrcAlpha,
                                       gl::kDstAlpha,
                                       gl::kOneMinusDstAlpha,
                                       gl::kDstColor,
                                       gl::kOneMinusDstColor,
                                       gl::kSrcAlphaSaturate};
const char* const gl_blend_factor_names[11] = {"GL_ZERO",
                                               "GL_ONE",
                                               "GL_SRC_COLOR",
                                               "GL_ONE_MINUS_SRC_COLOR",
                                               "GL_SRC_ALPHA",
                                               "GL_ONE_MINUS_SRC_ALPHA",
                                               "GL_DST_ALPHA",
                                               "GL_ONE_MINUS_DST_ALPHA",
                                               "GL_DST_COLOR",
                                               "GL_ONE_MINUS_DST_COLOR",
                                               "GL_SRC_ALPHA_SATURATE"};

float normalize_tilt(float tilt) {
  const int32_t n = int32_t(std::fabs(tilt + 90.0f + 0.5f));
  return n >= 360 ? float(n % 360 - 90) : tilt;
}

Win3D::Win3D() {
  register_overlay_images();
  Reset();
}

Win3D::~Win3D() {
  ClearData();
  DestroyWindow();
}

void Win3D::Reset() {
  info_shown_ = true;
  parcel_highlight_ = true;
  labels_shown_ = false;
  texture_display_ = 0;
  applied_texture_ = -1;
  textures_.clear();
  current_ = {};
  painted_view_.reset();  // a frame of the model being dropped
  light_diffuse_ = {1, 1, 1, 1};
  light_position_ = {0, 0, 1, 0};
  tool_ = kToolNone;
  drag_ = kDragNone;
  marker_alpha_ = 0.5f;
  letterbox_ = 0;
  selected_.clear();
  triangles_under_.clear();
  model_.Clear();
  screenshot_name_ = "Terrain3d";
  screenshot_ext_ = "bmp";
  camera_ = {};
  saved_camera_ = {};
  blend_source_ = 1;
  blend_destination_ = 8;
  ClearData();
  screenshot_folder_ = module_folder();
}

void Win3D::ClearData() {
  CloseChartWindows();
  model_.Clear();
  for (gl_image* image : {&texture_, &masked_}) {
    image->free_pixels();
    if (image->texture) stale_textures_.push_back(image->texture);
    image->texture = 0;
  }
}

bool Win3D::LoadModel(const std::u16string& path) {
  platform::ui::WaitCursor wait;
  Reset();
  if (!model_.LoadModel(path)) return false;
  saved_camera_ = camera_;
  return true;
}

bool Win3D::LoadParcel(const std::u16string& path) {
  platform::ui::WaitCursor wait;
  const bool loaded = model_.LoadParcel(path);
  if (loaded) BuildMaskedTexture();
  return loaded;
}

void Win3D::GotoInitPos() { camera_ = saved_camera_; }

bool Win3D::LoadTexture(int32_t slot, const std::u16string& path) {
  if (slot > int32_t(textures_.size()) || !file_exists(path)) return false;
  if (slot == 0) textures_.clear();
  textures_.push_back(path);
  return true;
}

bool Win3D::ApplyTexture(const std::u16string& path, int32_t slot) {
  platform::ui::WaitCursor wait;
  if (int32_t(textures_.size()) < slot || !file_exists(path)) return false;
  texture_.free_pixels();
  if (texture_.texture) stale_textures_.push_back(texture_.texture);
  texture_.texture = 0;
  gl_image decoded = load_image_file(path);
  flip_rows(decoded);
  if (!decoded.has_pixels()) return false;
  texture_ = std::move(decoded);
  CreateTexture(texture_);
  BuildMaskedTexture();
  texture_display_ = 1;
  applied_texture_ = slot;
  return true;
}

void Win3D::BuildMaskedTexture() {
  if (!texture_.has_pixels()) return;
  if (masked_.texture) stale_textures_.push_back(masked_.texture);
  const model_box& b = model_.box();
  masked_ = mask_parcel(texture_, model_.parcel(), b.min_x, b.max_x, b.min_y, b.max_y);
  CreateTexture(masked_);
}

// Made on the window's context now when there is one, else at the next paint.
void Win3D::CreateTexture(gl_image& image) {
  image.texture = 0;
  if (!image.has_pixels() || !MakeCurrent()) return;
  for (uint32_t name : stale_textures_) gl::delete_texture(name);
  stale_textures_.clear();
  image.texture = gl::create_texture_bgr(image.width, image.height, image.pixels);
  DoneCurrent();
}

void Win3D::SetModelAspect(int32_t width, int32_t height) {
  aspect_w_ = width;
  aspect_h_ = height;
}

void Win3D::FitViewport(int32_t w, int32_t h) {
  const float a = aspect_h_ != 0 ? float(aspect_w_) / float(aspect_h_) : 1.0f;
  float fw, fh;
  if (h != 0 && a < float(w) / float(h)) {
    fw = float(h) * a;
    fh = float(h);
  } else {
    fw = float(w);
    fh = float(w) / a;
  }
  letterbox_ = float(h) - fh;
  viewport_ = {int32_t((float(w) - fw) * 0.5f), int32_t((float(h) - fh) * 0.5f), int32_t(fw),
               int32_t(fh)};
  gl::viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
}

void Win3D::OnSize(int32_t cx, int32_t cy) {
  client_w_ = cx;
  client_h_ = cy;
  if (MakeCurrent()) {
    FitViewport(cx, cy);
    DoneCurrent();
  }
  Invalidate();
}

void Win3D::SaveImage(const std::u16string& path) {
  platform::ui::WaitCursor wait;
  const platform::ui::Rect r = GetClientRect();
  const int32_t w = r.Width() / 4 * 4, h = r.Height() / 4 * 4;
  std::vector<uint8_t> rows;
  if (MakeCurrent()) {
    rows = gl::read_pixels_rgb(0, 0, w, h);
    const uint32_t error = gl::get_error();
    DoneCurrent();
    if (error != gl::kNoError)
      platform::ui::MessageBox(this, u"Errore OpenGL: " + velmo::to_wide(gl::error_text(error)),
                               u"", platform::ui::MB_OK);
  }
  if (rows.size() != size_t(w) * size_t(h) * 3) rows.assign(size_t(w) * size_t(h) * 3, 0);
  std::u16string target = path;
  if (target.empty()) {
    // The folder already ends in its separator.
    target = velmo::to_wide(screenshot_folder_ + screenshot_name_ + "_" +
                            velmo::current_datetime_text() + "." + screenshot_ext_);
  }
  // GL's rows run bottom up; the file's top down.
  platform::gfx::Bitmap image(w, h, platform::gfx::PixelFormat::kRgb32);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = rows.data() + size_t(h - 1 - y) * size_t(w) * 3;
    for (int32_t x = 0; x < w; ++x)
      image.set_pixel(x, y, platform::gfx::Color(src[3 * x], src[3 * x + 1], src[3 * x + 2]));
  }
  const std::u16string ext = target.size() >= 3 ? target.substr(target.size() - 3) : target;
  const std::string mime = "image/" + velmo::to_lower(velmo::to_narrow(ext));
  if (!platform::gfx::find_encoder(mime)) {
    platform::ui::MessageBox(this, u"Errore in fase di salvataggio dell'immagine", u"",
                             platform::ui::MB_OK | platform::ui::MB_ICONERROR);
    return;
  }
  platform::gfx::save_image(image, target, mime);
}

}  // namespace terrain3d
