// Win3D's input: navigation, keys, toolbar and texture buttons, menus,
// measuring tools and picking.
#include <cmath>

#include "core/text_utils.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"
#include "terrain3d/terrain_files.h"
#include "terrain3d/win3d.h"
#include "terrain3d/window2d.h"

namespace terrain3d {

using platform::ui::Point;

namespace {

constexpr int32_t kBorder = 5;

void register_view_menu() {
  using namespace platform::ui;
  if (resources::menu(kViewMenu)) return;
  resources::add_menu(
      kViewMenu,
      MenuDef{
          {menu_popup(u"File", {menu_item(u"Carica prima texture", kCmdLoadTexture1),
                                menu_item(u"Carica seconda texture", kCmdLoadTexture2),
                                menu_item(u"Carica terza texture", kCmdLoadTexture3),
                                menu_item(u"Carica particella", kCmdLoadParcel)}),
           menu_popup(u"Strumenti", {menu_item(u"Misura 1 punto", kCmdOnePoint),
                                     menu_item(u"Misura 2 punti", kCmdTwoPoints),
                                     menu_item(u"Inclinazione terreno", kCmdSlope),
                                     menu_item(u"Profilo altimetrico", kCmdProfile),
                                     menu_item(u"Calcola area", kCmdArea),
                                     menu_item(u"Calcola volume", kCmdVolume),
                                     menu_item(u"Annulla selezione punti", kCmdClearSelection)})}});
}

}  // namespace

platform::ui::Wnd* Win3D::FrameWnd() {
  platform::ui::Wnd* parent = GetParent();
  return parent ? parent : this;
}

void Win3D::OnLButtonDown(uint32_t, Point p) {
  const int32_t W = client_w_, H = client_h_;
  last_ = p;
  const int32_t hi = inclinometer_.height, wc = compass_.width, hc = compass_.height;
  if (0 < p.x && p.x < hi && 0 < H - p.y && H - p.y < hi) drag_ = kDragInclinometer;
  else if (0 < W - p.x && W - p.x < wc && 0 < H - p.y && H - p.y < hc) drag_ = kDragCompass;
  else drag_ = kDragRotate;
  Invalidate();
}

void Win3D::OnMouseMove(uint32_t, Point p) {
  const int32_t W = client_w_, H = client_h_;
  mouse_ = p;
  if (p.x < kBorder || p.x >= W - kBorder || p.y < kBorder || p.y >= H - kBorder) drag_ = kDragNone;
  if (model_.model_loaded()) {
    const int32_t lx = last_.x, ly = last_.y;
    if (drag_ == kDragRotate) {
      camera_.tilt += float(p.y - ly) / 10.0f;
      camera_.heading += float(p.x - lx) / 10.0f;
      last_ = p;
    } else if (drag_ == kDragInclinometer) {
      const int32_t hi = inclinometer_.height;
      if (0 < p.x && p.x < hi / 2 && 0 < H - p.y && H - p.y < hi) {
        camera_.tilt += 2.0f * float(ly - p.y);
        last_ = p;
      } else if (hi / 2 < p.x && p.x < hi && 0 < H - p.y && H - p.y < hi) {
        camera_.tilt -= 2.0f * float(ly - p.y);
        last_ = p;
      }
    } else if (drag_ == kDragCompass) {
      const int32_t wc = compass_.width, hc = compass_.height;
      const float dx = float(p.x - lx), dy = float(p.y - ly);
      auto in = [&](int32_t x_lo, int32_t x_hi, int32_t y_lo, int32_t y_hi) {
        return x_lo < W - last_.x && W - last_.x < x_hi && y_lo < H - last_.y && H - last_.y < y_hi;
      };
      if (in(0, wc / 2, 0, hc)) {
        camera_.heading -= 2 * dy;
        last_ = p;
      }
      if (in(wc / 2, wc, 0, hc)) {
        camera_.heading += 2 * dy;
        last_ = p;
      }
      if (in(0, wc, 0, hc / 2)) {
        camera_.heading += 2 * dx;
        last_ = p;
      }
      if (in(0, wc, hc / 2, hc)) {
        camera_.heading -= 2 * dx;
        last_ = p;
      }
    }
  }
  Invalidate();
}

bool Win3D::OnMouseWheel(uint32_t, int16_t delta, Point) {
  if (!model_.model_loaded()) return true;
  const model_box& b = model_.box();
  const float step = 0.25f * std::fabs(b.max_z - b.min_z);
  camera_.wheel += delta < 0 ? -step : step;
  Invalidate();
  return true;
}

void Win3D::OnKeyDown(int vk, uint32_t) {
  // The view takes every key, so the frame's Escape comes from here.
  if (vk == platform::ui::VK_ESCAPE) {
    if (on_escape) on_escape();
    return;
  }
  if (!model_.model_loaded()) return;
  const model_box& b = model_.box();
  const float dx = std::fabs(b.max_x - b.min_x) / 100, dy = std::fabs(b.max_y - b.min_y) / 100,
              dz = std::fabs(b.max_z - b.min_z) / 50;
  using namespace platform::ui;
  switch (vk) {
    case VK_PRIOR:
      camera_.pan_y -= dz;
      break;
    case VK_NEXT:
      camera_.pan_y += dz;
      break;
    case VK_UP:
      camera_.zoom += dy;
      break;
    case VK_DOWN:
      camera_.zoom -= dy;
      break;
    case VK_LEFT:
      camera_.pan_x += dx;
      break;
    case VK_RIGHT:
      camera_.pan_x -= dx;
      break;
    case 'C':
      CopyInfo();
      break;
    case 'S':
      SaveScreenshotAs();
      break;
    case 'L':
      labels_shown_ = !labels_shown_;
      break;
    case 'I':
      info_shown_ = !info_shown_;
      break;
    case 'P':
      parcel_highlight_ = !parcel_highlight_;
      break;
    case 'R':
      GotoInitPos();
      break;
    case 'T':
      if (texture_.has_pixels()) texture_display_ = texture_display_ == 0 ? 1 : 0;
      break;
    default:
      break;
  }
  Invalidate();
}

void Win3D::OnLButtonUp(uint32_t, Point p) {
  last_ = p;
  drag_ = kDragNone;
  const int32_t b = toolbar_.height, t = texture_buttons_.height, W = client_w_;
  const int32_t x = p.x, y = p.y;
  const bool loaded = model_.model_loaded();
  auto button = [&](int32_t k) { return k * b < x && x < (k + 1) * b && 0 < y && y < b; };
  if (button(0)) {
    if (loaded) GotoInitPos();
  } else if (button(1)) {
    parcel_highlight_ = !parcel_highlight_;
  } else if (button(2)) {
    if (texture_.has_pixels()) texture_display_ = texture_display_ == 0 ? 1 : 0;
  } else if (button(3)) {
    SaveScreenshotAs();
  } else if (button(4)) {
    if (loaded) ShowMenu(1);
  } else if (button(5)) {
    if (loaded) info_shown_ = !info_shown_;
  } else {
    for (int32_t k = 0; k < 3; ++k) {
      if (!(W - (3 - k) * t < x && x < W - (2 - k) * t && 0 < y && y < t)) continue;
      if (loaded && textures_.size() >= size_t(k + 1) && file_exists(textures_[size_t(k)]) &&
          applied_texture_ != k)
        ApplyTexture(textures_[size_t(k)], k);
      break;
    }
  }
  Invalidate();
}

void Win3D::OnRButtonDown(uint32_t, Point) { drag_ = kDragNone; }

void Win3D::OnRButtonUp(uint32_t, Point) { ShowMenu(0); }

void Win3D::ShowMenu(int32_t submenu) {
  register_view_menu();
  platform::ui::Menu menu;
  if (!menu.LoadMenu(kViewMenu)) return;
  platform::ui::Menu* popup = menu.GetSubMenu(submenu);
  if (!popup) return;
  const Point at = platform::ui::GetCursorPos();
  const int32_t id = popup->TrackPopupMenu(platform::ui::TPM_RETURNCMD, at.x, at.y, this);
  if (id != 0) OnCommand(id);
}

void Win3D::OnCommand(int32_t id) {
  switch (id) {
    case kCmdLoadTexture1:
      OnLoadTexture(0);
      break;
    case kCmdLoadTexture2:
      OnLoadTexture(1);
      break;
    case kCmdLoadTexture3:
      OnLoadTexture(2);
      break;
    case kCmdLoadParcel:
      OnLoadParcel();
      break;
    case kCmdOnePoint:
      SetTool(kToolOnePoint);
      break;
    case kCmdTwoPoints:
      SetTool(kToolTwoPoints);
      break;
    case kCmdSlope:
      SetTool(kToolSlope);
      break;
    case kCmdProfile:
      SetTool(kToolProfile);
      break;
    case kCmdArea:
      SetTool(kToolArea);
      break;
    case kCmdVolume:
      SetTool(kToolVolume);
      break;
    case kCmdClearSelection:
      ClearSelection();
      break;
    default:
      return;
  }
  Invalidate();
}

void Win3D::OnLoadTexture(int32_t k) {
  platform::ui::FileDialogOptions o;
  o.filter = u"jpeg image (*.jpg)|*.jpg|bitmap image (*.bmp)|*.bmp|png image (*.png)|*.png||";
  const auto path = platform::ui::ChooseOpenFile(FrameWnd(), o);
  if (!path) return;
  LoadTexture(k, *path);
  ApplyTexture(*path, k);
}

void Win3D::OnLoadParcel() {
  platform::ui::FileDialogOptions o;
  o.filter = u"Other points (*.pts)|*.pts||";
  const auto path = platform::ui::ChooseOpenFile(FrameWnd(), o);
  if (!path) return;
  if (!LoadParcel(*path))
    platform::ui::MessageBox(this, u"La particella caricata non interseca il modello 3D", u"",
                             platform::ui::MB_OK);
}

void Win3D::CopyInfo() {
  platform::ui::WaitCursor wait;
  if (!platform::ui::SetClipboardText(info_text_)) return;
  platform::ui::MessageBox(this, u"Informazioni copiate negli appunti", u"", platform::ui::MB_OK);
}

void Win3D::SaveScreenshotAs() {
  platform::ui::FileDialogOptions o;
  o.default_ext = u"png";
  o.initial = velmo::to_wide(screenshot_folder_ + "screenshot");
  o.filter = u"png (*.png)|*.png|bitmap (*.bmp)|*.bmp||";
  o.overwrite_prompt = true;
  const auto path = platform::ui::ChooseSaveFile(FrameWnd(), o);
  if (!path) return;
  screenshot_folder_ = folder_of_path(velmo::to_narrow(*path));
  SaveImage(*path);
}

void Win3D::SetTool(int32_t tool) {
  CloseChartWindows();
  tool_ = tool;
  selected_.clear();
  if (tool == kToolSlope) OpenChartWindow(kChartSlope);
  else if (tool == kToolProfile) OpenChartWindow(kChartProfile);
}

void Win3D::OpenChartWindow(int32_t kind) {
  const Point origin = ClientToScreen({0, 0});
  const bool slope = kind == kChartSlope;
  auto w =
      std::make_unique<Window2D>(slope ? u"Inclinazione Terreno" : u"Profilo Altimetrico", origin.x,
                                 origin.y, slope ? kSlopeWindowSize : kProfileWindowSize, kind);
  // Owned by the 3D frame: the desktop keeps the chart above it.
  if (!w->Open(this)) return;
  w->SetInitialContent();
  (slope ? slope_window_ : profile_window_) = std::move(w);
}

void Win3D::ClearSelection() {
  selected_.clear();
  if (tool_ == kToolSlope && slope_window_) slope_window_->SetInitialContent();
  if (tool_ == kToolProfile && profile_window_) profile_window_->SetInitialContent();
}

void Win3D::CloseChartWindows() {
  profile_window_.reset();
  slope_window_.reset();
}

void Win3D::FollowFrame(int32_t x, int32_t y) {
  if (profile_window_) {
    if (profile_window_->IsWindowVisible()) profile_window_->SetPosition({x, y});
  } else if (slope_window_ && slope_window_->IsWindowVisible()) {
    slope_window_->SetPosition({x, y});
  }
}

void Win3D::OnLButtonDblClk(uint32_t, Point p) {
  drag_ = kDragNone;
  const terrain_point picked = PickPoint(p.x, int32_t(float(p.y) - letterbox_));
  if (!picked.valid) return;
  SelectPoint(picked);
  Invalidate();
}

void Win3D::SelectPoint(const terrain_point& p) {
  switch (tool_) {
    case kToolOnePoint:
    case kToolSlope:
      selected_.assign(1, p);
      break;
    case kToolTwoPoints:
      if (selected_.size() == 2) selected_[1] = p;
      else selected_.push_back(p);
      break;
    case kToolProfile:
    case kToolArea:
    case kToolVolume:
      selected_.push_back(p);
      break;
    default:
      break;
  }
  if ((tool_ == kToolOnePoint || tool_ == kToolSlope) && selected_.size() == 1) {
    triangles_under_ = model_.TrianglesAt(p);
    // Off every triangle the slope reads as level.
    slope_plane_ = triangles_under_.size() >= 3
                       ? plane_slope(triangles_under_[0], triangles_under_[1], triangles_under_[2])
                       : plane_slope_result{};
  }
  if (selected_.size() == 1 && tool_ == kToolSlope && slope_window_) {
    slope_window_->SetParams(kNoCoordinate, kNoCoordinate, int32_t(p.z),
                             int32_t(slope_plane_.slope), int32_t(slope_plane_.direction));
  } else if (selected_.size() >= 2 && tool_ == kToolProfile && profile_window_) {
    profile_window_->SetPoints(selected_);
  }
}

}  // namespace terrain3d
