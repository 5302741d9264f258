// The library's exports over its three window registries.
#include <string>
#include <vector>

#include "terrain3d/registries.h"
#include "terrain3d/terrain3d.h"

namespace terrain3d {
namespace {

std::u16string text(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

Win3D* view(int32_t handle) {
  Window3D* w = windows_3d().get(handle);
  return w ? &w->view() : nullptr;
}

int32_t open_chart(window_registry<Window2D>& registry, const char16_t* title, int32_t x, int32_t y,
                   platform::ui::Size size, int32_t kind) {
  auto w = std::make_unique<Window2D>(text(title), x, y, size, kind);
  if (!w->Open()) return 0;
  w->SetInitialContent();
  return registry.add(std::move(w));
}

}  // namespace
}  // namespace terrain3d

using namespace terrain3d;

int32_t Create3D(const char16_t* title, int32_t x, int32_t y, int32_t width, int32_t height) {
  auto w = std::make_unique<Window3D>(text(title), x, y, width, height);
  if (!w->Open()) return 0;
  return windows_3d().add(std::move(w));
}

void Close3D(int32_t handle) { windows_3d().close(handle); }
int32_t GetWin3D() { return windows_3d().size(); }

bool LoadModel(int32_t handle, const char16_t* path) {
  Win3D* v = view(handle);
  return v && v->LoadModel(text(path));
}

bool LoadTexture(int32_t handle, const char16_t* path, int32_t slot) {
  Win3D* v = view(handle);
  return v && v->LoadTexture(slot, text(path));
}

bool ApplyTexture(int32_t handle, const char16_t* path, int32_t slot) {
  Win3D* v = view(handle);
  return v && v->ApplyTexture(text(path), slot);
}

int32_t GetTextureLoaded(int32_t handle) {
  Win3D* v = view(handle);
  return v ? int32_t(v->textures().size()) : 0;
}

bool LoadParcel(int32_t handle, const char16_t* path) {
  Win3D* v = view(handle);
  return v && v->LoadParcel(text(path));
}

void GotoInitPos(int32_t handle) {
  if (Win3D* v = view(handle)) v->GotoInitPos();
}

void SaveImage(int32_t handle, const char16_t* path) {
  if (Win3D* v = view(handle)) v->SaveImage(text(path));
}

int32_t OpenWinInclinazioneTerreno(const char16_t* title, int32_t x, int32_t y) {
  return open_chart(slope_windows(), title, x, y, kSlopeWindowSize, kChartSlope);
}

void SetParamsInclinazioneTerreno(int32_t handle, const char16_t* longitude,
                                  const char16_t* latitude, int32_t altitude, int32_t slope,
                                  int32_t direction) {
  if (Window2D* w = slope_windows().get(handle))
    w->SetParams(text(longitude), text(latitude), altitude, slope, direction);
}

void CloseWinInclinazioneTerreno(int32_t handle) { slope_windows().close(handle); }
int32_t GetWinInclinazioneTerreno() { return slope_windows().size(); }

int32_t OpenWinProfiloAltimetrico(const char16_t* title, int32_t x, int32_t y) {
  return open_chart(profile_windows(), title, x, y, kProfileWindowSize, kChartProfile);
}

void SetPuntiProfiloAltimetrico(int32_t handle, int32_t n, const float* x, const float* y,
                                const float* z) {
  Window2D* w = profile_windows().get(handle);
  if (!w) return;
  std::vector<terrain_point> points;
  if (n > 0 && x && y && z) {
    points.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) points.push_back({x[i], y[i], z[i], 0});
  }
  w->SetPoints(points);
}

void CloseWinProfiloAltimetrico(int32_t handle) { profile_windows().close(handle); }
int32_t GetWinProfiloAltimetrico() { return profile_windows().size(); }

void Reset_dll_3D() {
  windows_3d().clear();
  slope_windows().clear();
  profile_windows().clear();
}
