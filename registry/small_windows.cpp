#include "registry/small_windows.h"

#include "core/files.h"
#include "platform/base/codepage.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/shell.h"
#include "registry/peoplebook_resources.h"
#include "registry/profile_context.h"

namespace velmo {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr ui::Size kImageMinimum{400, 400};

}  // namespace

image_place fit_image(int32_t w, int32_t h, double aspect) {
  if (w <= 0 || h <= 0 || !(aspect > 0)) return {};
  const double ratio = double(w) / double(h);
  image_place p;
  if (aspect < ratio) {
    p.height = h;
    p.width = h * aspect;
  } else {
    p.width = w;
    p.height = w / aspect;
  }
  p.x = (w - p.width) * 0.5;
  p.y = (h - p.height) * 0.5;
  return p;
}

// ---------------------------------------------------------------- wait

FinestraAttesa::FinestraAttesa() : Dialog(IDD_FINESTRA_ATTESA) {}

bool FinestraAttesa::CreateWait() { return Create(nullptr, true); }

bool FinestraAttesa::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  return true;
}

void FinestraAttesa::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_ATTESA_LABEL, label_);
}

void FinestraAttesa::SetMessage(const std::string& text_cp1252) {
  label_.SetPointSize(15).SetCaption(text_cp1252);
}

// ---------------------------------------------------------------- viewer

ImgViewerCtrl::ImgViewerCtrl() = default;
ImgViewerCtrl::~ImgViewerCtrl() = default;

bool ImgViewerCtrl::Create(const ui::Rect& r, ui::Wnd* parent, const std::u16string& path) {
  image_ = gfx::Bitmap::from_file(path);
  aspect_ = image_ && image_->height() > 0 ? double(image_->width()) / image_->height() : 0;
  return CustomWnd::Create(parent, IDC_IMG_VIEWER, r);
}

void ImgViewerCtrl::OnPaint(gfx::Graphics& g) {
  const ui::Rect c = GetClientRect();
  const ui::Colour face = ui::GetSysColor(ui::COLOR_BTNFACE);
  g.clear(gfx::Color(face.r, face.g, face.b));
  const image_place p = fit_image(c.Width(), c.Height(), aspect_);
  if (!image_ || p.width <= 0) return;
  // Drawn off screen first, then shown whole.
  gfx::Bitmap frame(c.Width(), c.Height(), gfx::PixelFormat::kArgb32);
  {
    gfx::Graphics off(frame);
    off.draw_image(*image_, gfx::RectF{p.x, p.y, p.width, p.height});
  }
  g.draw_image(frame, 0, 0);
}

// ---------------------------------------------------------------- image

FinestraImmagine::FinestraImmagine(profile_context& context, ui::Wnd* parent)
    : Dialog(IDD_FINESTRA_IMMAGINE, parent), context_(context) {}

bool FinestraImmagine::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  SetMinTrackSize(kImageMinimum);
  if (!file_exists(file_path)) {
    context_.show_message("img_non_trovata", ui::MB_ICONWARNING);
    EndDialog(ui::IDCANCEL);
    return true;
  }
  viewer_.Create(GetClientRect(), this, platform::cp1252_to_utf16(file_path));
  Invalidate();
  UpdateWindow();
  return true;
}

void FinestraImmagine::OnSize(int32_t, int32_t) {
  if (!viewer_.IsWindow()) return;
  viewer_.MoveWindow(GetClientRect());
  viewer_.Invalidate();
}

// ---------------------------------------------------------------- info

FinestraInfo::FinestraInfo(ui::Wnd* parent) : Dialog(IDD_FINESTRA_INFO, parent) {}

bool FinestraInfo::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  label_.SetCaption(text);
  return true;
}

void FinestraInfo::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_INFO_LABEL, label_);
}

}  // namespace velmo
