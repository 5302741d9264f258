#include "client/views/parametri_ortofoto.h"

#include <algorithm>

#include "client/tolmview_app.h"
#include "client/views/map_link.h"
#include "client/views/shift_part.h"
#include "core/text_utils.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char* kLayer = "0ortofoto";
constexpr int32_t kDeltaLimit = 10;
constexpr int32_t kFactorMax = 200;
constexpr int32_t kNeutral = 100;
constexpr int32_t kPointMode = 1;

int32_t register_template() {
  using K = ui::ControlKind;
  ui::DialogTemplate t;
  t.caption = u"Parametri ortofoto";
  t.style = ui::DS_TOOLWINDOW;
  t.controls = {
      ui::ctl(K::Static, ui::IDC_STATIC, u"Delta X mt").at(0, 0),
      ui::ctl(K::Slider, IDC_DELTA_X, u"", ui::TBS_AUTOTICKS).at(0, 1).size(200),
      ui::ctl(K::Static, IDC_DELTA_X_VALUE, u"0", ui::SS_CENTER).at(0, 2).size(30),
      ui::ctl(K::Static, ui::IDC_STATIC, u"Delta Y mt").at(1, 0),
      ui::ctl(K::Slider, IDC_DELTA_Y, u"", ui::TBS_AUTOTICKS).at(1, 1).size(200),
      ui::ctl(K::Static, IDC_DELTA_Y_VALUE, u"0", ui::SS_CENTER).at(1, 2).size(30),
      ui::ctl(K::Static, ui::IDC_STATIC, u"Luminosit\u00E0").at(2, 0),
      ui::ctl(K::Slider, IDC_BRIGHTNESS).at(2, 1).size(200),
      ui::ctl(K::Static, ui::IDC_STATIC, u"Contrasto").at(3, 0),
      ui::ctl(K::Slider, IDC_CONTRAST).at(3, 1).size(200),
      ui::ctl(K::Static, ui::IDC_STATIC, u"Saturazione").at(4, 0),
      ui::ctl(K::Slider, IDC_SATURATION).at(4, 1).size(200),
      ui::ctl(K::Button, IDC_DELTA_TWO_POINTS, u"2 Punti").at(5, 0),
      ui::ctl(K::Button, IDC_DELTA_FROM_PARCEL, u"Leggi da lim. particella").at(5, 1),
      ui::ctl(K::Button, IDC_DELTA_RESET, u"Azzera").at(6, 0),
      ui::ctl(K::Button, IDC_DELTA_CLOSE, u"Chiudi").at(6, 1),
  };
  ui::resources::add_dialog(IDD_PARAMETRI_ORTOFOTO, std::move(t));
  return IDD_PARAMETRI_ORTOFOTO;
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

CDeltaFoto::CDeltaFoto(map_link& map, int32_t connection, ui::Wnd* parent)
    : Dialog(register_template(), parent), m_pMapControl(&map), m_nConnection(connection) {}

CDeltaFoto::~CDeltaFoto() = default;

void CDeltaFoto::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_DELTA_X, m_sliderDeltaX);
  ui::DDX_Control(dx, IDC_DELTA_Y, m_sliderDeltaY);
  ui::DDX_Control(dx, IDC_BRIGHTNESS, m_sliderBrightness);
  ui::DDX_Control(dx, IDC_CONTRAST, m_sliderContrast);
  ui::DDX_Control(dx, IDC_SATURATION, m_sliderSaturation);
}

bool CDeltaFoto::OnInitDialog() {
  Dialog::OnInitDialog();
  m_sliderDeltaX.SetRange(-kDeltaLimit, kDeltaLimit);
  m_sliderDeltaY.SetRange(-kDeltaLimit, kDeltaLimit);
  m_sliderContrast.SetRange(0, kFactorMax);
  m_sliderBrightness.SetRange(0, kFactorMax);
  m_sliderSaturation.SetRange(0, kFactorMax);
  RefreshFromLayer();
  return true;
}

void CDeltaFoto::PointAtSlot(int32_t slot, int32_t* delta_x, int32_t* delta_y) {
  m_nSlot = slot;
  m_pDeltaX = delta_x;
  m_pDeltaY = delta_y;
}

// The setting a factor of the layer gives: V * 100 + offset, cut toward
// zero, within the slider's range.
int32_t CDeltaFoto::setting_of(const char* key, float offset) const {
  const float v = string_to_float(m_pMapControl->map().get_env(kLayer, key));
  return clamp(static_cast<int32_t>(v * 100.0f + offset), 0, kFactorMax);
}

void CDeltaFoto::RefreshFromLayer() {
  if (!IsWindow()) return;
  const map_control& map = m_pMapControl->map();
  m_sliderDeltaX.SetPos(
      clamp(string_to_int(map.get_env(kLayer, "deltax")), -kDeltaLimit, kDeltaLimit));
  m_sliderDeltaY.SetPos(
      clamp(string_to_int(map.get_env(kLayer, "deltay")), -kDeltaLimit, kDeltaLimit));
  m_sliderContrast.SetPos(setting_of("contrast_factor", 0));
  m_sliderBrightness.SetPos(setting_of("brightness_factor", float(kNeutral)));
  m_sliderSaturation.SetPos(setting_of("saturation_factor", 0));
}

bool CDeltaFoto::apply_delta(ui::SliderCtrl& slider, int32_t label, const char* key,
                             int32_t* stored) {
  if (!IsWindow()) return false;
  const int32_t p = slider.GetPos();
  SetDlgItemText(label, std::to_string(p));
  map_control& map = m_pMapControl->map();
  if (p == string_to_int(map.get_env(kLayer, key))) return false;
  map.set_env(kLayer, std::string(key) + ":" + std::to_string(p));
  if (stored != nullptr) *stored = p;
  return true;
}

bool CDeltaFoto::apply_factor(ui::SliderCtrl& slider, const char* key, float offset) {
  if (!IsWindow()) return false;
  const int32_t p = slider.GetPos();
  const float v = string_to_float(m_pMapControl->map().get_env(kLayer, key));
  if (p == static_cast<int32_t>(v * 100.0f + offset)) return false;
  const float factor = (static_cast<float>(p) - offset) / 100.0f;
  m_pMapControl->map().set_env(kLayer, std::string(key) + ":" + float_to_string(factor));
  return true;
}

bool CDeltaFoto::ApplyDeltaX() {
  return apply_delta(m_sliderDeltaX, IDC_DELTA_X_VALUE, "deltax", m_pDeltaX);
}
bool CDeltaFoto::ApplyDeltaY() {
  return apply_delta(m_sliderDeltaY, IDC_DELTA_Y_VALUE, "deltay", m_pDeltaY);
}
bool CDeltaFoto::ApplyBrightness() {
  return apply_factor(m_sliderBrightness, "brightness_factor", float(kNeutral));
}
bool CDeltaFoto::ApplyContrast() { return apply_factor(m_sliderContrast, "contrast_factor", 0); }
bool CDeltaFoto::ApplySaturation() {
  return apply_factor(m_sliderSaturation, "saturation_factor", 0);
}

void CDeltaFoto::SetDeltaSliders(int32_t dx, int32_t dy) {
  if (IsWindow()) {
    m_sliderDeltaX.SetPos(clamp(dx, -kDeltaLimit, kDeltaLimit));
    m_sliderDeltaY.SetPos(clamp(dy, -kDeltaLimit, kDeltaLimit));
    ApplyDeltaX();
    ApplyDeltaY();
  }
  m_pMapControl->map().invalidate();
}

void CDeltaFoto::ResetSliders() {
  if (!IsWindow()) return;
  m_sliderDeltaX.SetPos(0);
  ApplyDeltaX();
  m_sliderDeltaY.SetPos(0);
  ApplyDeltaY();
  m_sliderContrast.SetPos(kNeutral);
  ApplyContrast();
  m_sliderBrightness.SetPos(kNeutral);
  ApplyBrightness();
  m_sliderSaturation.SetPos(kNeutral);
  ApplySaturation();
}

void CDeltaFoto::OnHScroll(ui::Notify& n) {
  bool wrote = false;
  switch (n.id) {
    case IDC_DELTA_X:
      wrote = ApplyDeltaX();
      break;
    case IDC_DELTA_Y:
      wrote = ApplyDeltaY();
      break;
    case IDC_BRIGHTNESS:
      wrote = ApplyBrightness();
      break;
    case IDC_CONTRAST:
      wrote = ApplyContrast();
      break;
    case IDC_SATURATION:
      wrote = ApplySaturation();
      break;
    default:
      break;
  }
  if (wrote) m_pMapControl->map().invalidate();
}

void CDeltaFoto::OnReset() {
  ResetSliders();
  m_pMapControl->map().invalidate();
}

void CDeltaFoto::OnTwoPoints() {
  ResetSliders();
  m_pMapControl->map().invalidate();
  m_pMapControl->set_mode(kPointMode, 1);
  m_pMapControl->show_message(theApp().message_catalogue.get("shift_foto_1", "error_edit",
                                                             "Primo punto sulla foto da shiftare"),
                              0);
  point_counter = 1;
}

void CDeltaFoto::OnReadFromParticella() {
  CShiftPart chooser(this);
  chooser.map = &m_pMapControl->map();
  chooser.ortofoto_id = theApp().ortho_id;
  if (chooser.DoModal() != ui::IDOK) return;
  SetDeltaSliders(static_cast<int32_t>(chooser.shift_x), static_cast<int32_t>(chooser.shift_y));
}

void CDeltaFoto::OnClose() {
  ShowWindow(false);
  theApp().ApplyOrtofotoShift(*m_pMapControl, "", false);
}

void CDeltaFoto::OnCancel() { OnClose(); }

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CDeltaFoto, Dialog)
  on_bn_clicked(IDC_DELTA_CLOSE, &CDeltaFoto::OnClose),
  on_bn_clicked(IDC_DELTA_RESET, &CDeltaFoto::OnReset),
  on_bn_clicked(IDC_DELTA_TWO_POINTS, &CDeltaFoto::OnTwoPoints),
  on_bn_clicked(IDC_DELTA_FROM_PARCEL, &CDeltaFoto::OnReadFromParticella),
  on_notify_range(ui::TB_POSCHANGED, IDC_DELTA_X, IDC_SATURATION, &CDeltaFoto::OnHScroll),
VELMO_END_MESSAGE_MAP()
// clang-format on

}  // namespace velmo
