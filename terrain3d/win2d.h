// Win2D: the view of a chart window, drawing the altimetric profile (kind 1)
// or the slope panel (kind 2) from the values it was last given.
//
// Every paint draws the chart anew into an off-screen image of the view's
// own size, cleared first, and puts it on the window; a profile without
// points leaves that image clear. The drawing library is held started
// (InitGDIPlus) for the view's life. Owned by its Window2D frame; UI thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/gdiplus_startup.h"
#include "platform/ui/custom_wnd.h"
#include "terrain3d/chart_profile.h"
#include "terrain3d/chart_slope.h"
#include "terrain3d/terrain_point.h"

namespace platform::gfx {
class Bitmap;
}

namespace terrain3d {

inline constexpr int32_t kChartProfile = 1;
inline constexpr int32_t kChartSlope = 2;
// The profile's curve tension.
inline constexpr double kProfileTension = 0.2;

class Win2D : public platform::ui::CustomWnd {
 public:
  explicit Win2D(int32_t kind = kChartProfile);
  ~Win2D() override;

  int32_t kind() const { return kind_; }
  void set_kind(int32_t kind) { kind_ = kind; }

  // Texts in Windows-1252.
  void SetParams(std::string longitude, std::string latitude, int32_t altitude, int32_t slope,
                 int32_t direction);
  void SetPoints(std::span<const terrain_point> points);
  const std::vector<terrain_point>& points() const { return points_; }

  // What the chart shows at the given size.
  slope_panel SlopeValues() const;
  profile_chart ProfileValues(int32_t w, int32_t h) const;

  // Draws the chart as a paint does, into `target` (cleared first).
  void Render(platform::gfx::Bitmap& target) const;

  // Called on Escape in the chart (its frame hides itself with it).
  std::function<void()> on_escape;

 protected:
  void OnPaint(platform::gfx::Graphics& g) override;
  // The view takes every key, so the frame's Escape comes from here.
  void OnKeyDown(int vk, uint32_t repeat) override;

 private:
  velmo::InitGDIPlus gdiplus_;
  int32_t kind_;
  std::vector<terrain_point> points_;
  std::string longitude_, latitude_;
  int32_t altitude_ = 0, slope_ = 0, direction_ = 0;
};

}  // namespace terrain3d
