// Win3D: the OpenGL view of a 3D terrain window. It holds the terrain model
// and parcel, the textures, the camera and the measuring state, draws the
// whole scene on every paint (terrain coloured by height or draped with the
// applied texture, the parcel as a translucent prism, tool markers, the
// toolbar, texture buttons, compass, inclinometer and information lines) and
// answers the mouse, wheel, keyboard and its menus (win3d_input.cpp).
//
// Values the paint computes are kept for tests and for the handlers that
// use them: the information lines and text, the current position under the
// mouse. Everything runs on the UI thread that owns the window; the view
// owns its chart windows and closes them when cleared or destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gl/gl_wnd.h"
#include "terrain3d/gl_image.h"
#include "terrain3d/terrain_model.h"
#include "terrain3d/terrain_pick.h"
#include "terrain3d/terrain_point.h"
#include "terrain3d/terrain_queries.h"

namespace terrain3d {

class Window2D;

// Tool modes.
inline constexpr int32_t kToolNone = -1, kToolOnePoint = 1, kToolTwoPoints = 2, kToolSlope = 3,
                         kToolProfile = 4, kToolArea = 5, kToolVolume = 6;
// Drag modes.
inline constexpr int32_t kDragNone = -1, kDragRotate = 2, kDragCompass = 3, kDragInclinometer = 4;
// Menu resource and commands.
inline constexpr int32_t kViewMenu = 101;
inline constexpr int32_t kCmdLoadTexture1 = 40002, kCmdLoadTexture2 = 40013,
                         kCmdLoadTexture3 = 40014, kCmdLoadParcel = 40003, kCmdOnePoint = 40004,
                         kCmdTwoPoints = 40005, kCmdSlope = 40010, kCmdProfile = 40006,
                         kCmdArea = 40007, kCmdVolume = 40008, kCmdClearSelection = 40009;
inline constexpr int32_t kViewId = 1050;

// What the view says, in a box at its centre, while it holds no terrain
// (the area under the window had none, or no model was loaded).
inline constexpr const char* kNoTerrainText = "Nessun dato del terreno per l'area visualizzata";
// The box's fill and border.
inline constexpr std::array<uint8_t, 3> kNoTerrainFill{64, 64, 72}, kNoTerrainBorder{255, 255, 255};

// The eleven GL blend factors by index, with their names.
extern const uint32_t gl_blend_factors[11];
extern const char* const gl_blend_factor_names[11];

// A colour as the view's drawing helpers take it: red in the lowest byte,
// then green, then blue.
constexpr int32_t rgb(int32_t r, int32_t g, int32_t b) { return r | (g << 8) | (b << 16); }

// The tilt kept in range before drawing: n = int(|tilt + 90 + 0.5|); from
// n >= 360 the tilt becomes n mod 360 - 90.
float normalize_tilt(float tilt);

// One information line: where it is drawn (y, normalised), its text and
// whether it is a tool line (yellow) and part of the copied text.
struct info_line {
  float y = 0;
  std::string text;  // Windows-1252
  bool tool = false;
  bool copied = true;
};

class Win3D : public platform::gl::GlWnd {
 public:
  Win3D();
  ~Win3D() override;

  // The initial state; the context and overlay images stay.
  void Reset();
  // Closes the chart windows, empties model and parcel, frees the applied
  // texture and its masked copy.
  void ClearData();

  bool LoadModel(const std::u16string& path);
  bool LoadParcel(const std::u16string& path);
  bool LoadTexture(int32_t slot, const std::u16string& path);
  bool ApplyTexture(const std::u16string& path, int32_t slot);
  void GotoInitPos();
  void SaveImage(const std::u16string& path);
  void SaveScreenshotAs();

  // The model aspect (the size asked for the window).
  void SetModelAspect(int32_t width, int32_t height);
  void FitViewport(int32_t w, int32_t h);

  // The terrain point under window pixel (x, y - letterbox) as the last
  // frame showed it: the first model triangle the ray through the pixel
  // meets, whatever else was drawn in front of it (the parcel prism,
  // markers); valid only strictly inside the model box's sides. Invalid
  // before the first frame.
  terrain_point PickPoint(int32_t x, int32_t y);
  // A picked point as a double click adds it, by the tool mode.
  void SelectPoint(const terrain_point& p);
  void SetTool(int32_t tool);
  void ClearSelection();
  void CloseChartWindows();
  void FollowFrame(int32_t x, int32_t y);
  void OnCommand(int32_t id);

  // Called on Escape in the view (the frame closes itself with it).
  std::function<void()> on_escape;

  // The information lines for the current state (what the paint draws).
  std::vector<info_line> InfoLines() const;

  // State, for the frame and for tests.
  const TerrainModel& model() const { return model_; }
  const std::vector<std::u16string>& textures() const { return textures_; }
  int32_t applied_texture() const { return applied_texture_; }
  const gl_image& texture_image() const { return texture_; }
  const gl_image& masked_image() const { return masked_; }
  int32_t texture_display() const { return texture_display_; }
  bool info_shown() const { return info_shown_; }
  bool parcel_highlight() const { return parcel_highlight_; }
  bool labels_shown() const { return labels_shown_; }
  int32_t tool() const { return tool_; }
  int32_t drag() const { return drag_; }
  const std::vector<terrain_point>& selected() const { return selected_; }
  const std::vector<terrain_point>& triangles_under() const { return triangles_under_; }
  const plane_slope_result& slope_plane() const { return slope_plane_; }
  const terrain_point& current_position() const { return current_; }
  const std::string& info_text() const { return info_text_; }
  const std::string& screenshot_folder() const { return screenshot_folder_; }
  float letterbox() const { return letterbox_; }
  Window2D* profile_window() const { return profile_window_.get(); }
  Window2D* slope_window() const { return slope_window_.get(); }

  struct camera {
    float heading = 0, tilt = 0, pan_x = 0, pan_y = 0, zoom = 0, wheel = 0;
    friend bool operator==(const camera&, const camera&) = default;
  };
  const camera& view_camera() const { return camera_; }
  void set_camera(const camera& c) { camera_ = c; }

 protected:
  void OnPaintGL() override;
  void OnSize(int32_t cx, int32_t cy) override;
  void OnLButtonDown(uint32_t flags, platform::ui::Point p) override;
  void OnLButtonUp(uint32_t flags, platform::ui::Point p) override;
  void OnLButtonDblClk(uint32_t flags, platform::ui::Point p) override;
  void OnRButtonDown(uint32_t flags, platform::ui::Point p) override;
  void OnRButtonUp(uint32_t flags, platform::ui::Point p) override;
  void OnMouseMove(uint32_t flags, platform::ui::Point p) override;
  bool OnMouseWheel(uint32_t flags, int16_t delta, platform::ui::Point p) override;
  void OnKeyDown(int vk, uint32_t repeat) override;

 private:
  // Drawing (win3d_paint.cpp).
  void CreateTexture(gl_image& image);
  void BuildMaskedTexture();
  void DrawOverlays(int32_t w, int32_t h);
  void DrawInfo(int32_t w, int32_t h);
  void DrawNoTerrain(int32_t w, int32_t h);
  void DrawTerrain();
  void DrawMarkers();
  void DrawText2D(int32_t colour, float x, float y, const std::string& text, int32_t font);
  void DrawText3D(float x, float y, float z, const std::string& text);
  void DrawPrism(int32_t fill, const std::vector<terrain_point>& polygon, float bottom, float top,
                 int32_t outline);
  void FillPolygonAt(const std::vector<terrain_point>& polygon, float z);
  void DrawMarker(float x, float y, float z, float r, float h);
  void DrawImageQuad(const gl_image& image, const std::array<std::array<float, 2>, 4>& corners,
                     const std::array<std::array<float, 2>, 4>& tex);
  // Input (win3d_input.cpp).
  void OnLoadTexture(int32_t k);
  void OnLoadParcel();
  void CopyInfo();
  void ShowMenu(int32_t submenu);
  void OpenChartWindow(int32_t kind);
  platform::ui::Wnd* FrameWnd();

  TerrainModel model_;
  camera camera_, saved_camera_;
  static constexpr double kNear = kNearPlane, kFar = kFarPlane, kFov = kFieldOfView;
  int32_t aspect_w_ = 800, aspect_h_ = 500;
  int32_t client_w_ = 0, client_h_ = 0;
  float letterbox_ = 0;

  std::vector<std::u16string> textures_;
  int32_t applied_texture_ = -1;
  gl_image texture_, masked_, toolbar_, texture_buttons_, compass_, inclinometer_;
  bool resources_created_ = false;
  std::vector<uint32_t> stale_textures_;

  int32_t texture_display_ = 0;
  bool info_shown_ = true, parcel_highlight_ = true, labels_shown_ = false;
  float marker_alpha_ = 0.5f;
  int32_t blend_source_ = 1, blend_destination_ = 8;
  std::array<float, 4> light_diffuse_{1, 1, 1, 1}, light_position_{0, 0, 1, 0};

  int32_t tool_ = kToolNone;
  int32_t drag_ = kDragNone;
  std::vector<terrain_point> selected_;
  std::vector<terrain_point> triangles_under_;
  plane_slope_result slope_plane_;
  platform::ui::Point mouse_{}, last_{};
  terrain_point current_;
  std::array<int32_t, 4> viewport_{};      // as FitViewport set it
  std::optional<pick_view> painted_view_;  // the camera of the last frame

  std::string info_text_;
  std::string screenshot_name_ = "Terrain3d", screenshot_ext_ = "bmp", screenshot_folder_;
  std::unique_ptr<Window2D> profile_window_, slope_window_;
};

}  // namespace terrain3d
