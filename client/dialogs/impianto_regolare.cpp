#include "client/dialogs/impianto_regolare.h"

#include <algorithm>
#include <array>

#include "core/geometry_build.h"
#include "mapctl/map_control.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"
#include "platform/ui/types.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

// The seven edits in the order of their arrows, with the arrows' ranges.
struct field_row {
  int32_t edit;
  const char16_t* label;
  int32_t CImpiantoRegolare::*value;
  int32_t low, high;
};
using D = CImpiantoRegolare;
constexpr std::array<field_row, 7> kFields = {{
    {IDC_IMPIANTO_ROTAZIONE, u"Rotazione (\u00B0)", &D::m_nRotazione, 0, 359},
    {IDC_IMPIANTO_DELTA_X, u"Delta X (m)", &D::m_nDeltaX, -1000, 1000},
    {IDC_IMPIANTO_DELTA_Y, u"Delta Y (m)", &D::m_nDeltaY, -1000, 1000},
    {IDC_IMPIANTO_COLONNE, u"N Colonne", &D::m_nColonne, 0, 1000},
    {IDC_IMPIANTO_RIGHE, u"N Righe", &D::m_nRighe, 0, 1000},
    {IDC_IMPIANTO_SESTO_X, u"Sesto X (m)", &D::m_nSestoX, 0, 100},
    {IDC_IMPIANTO_SESTO_Y, u"Sesto Y (m)", &D::m_nSestoY, 0, 100},
}};

int32_t register_template() {
  ui::DialogTemplate t;
  t.caption = u"Impianto regolare";
  int row = 0;
  for (const field_row& f : kFields) {
    t.controls.push_back(ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, f.label).at(row, 0));
    t.controls.push_back(ui::ctl(ui::ControlKind::Edit, f.edit).at(row, 1).size(70));
    t.controls.push_back(ui::ctl(ui::ControlKind::Spin, IDC_IMPIANTO_SPIN_FIRST + row, u"",
                                 ui::UDS_AUTOBUDDY | ui::UDS_SETBUDDYINT)
                             .at(row, 2));
    ++row;
  }
  t.controls.push_back(
      ui::ctl(ui::ControlKind::Button, IDC_IMPIANTO_PREVIEW, u"Preview").at(row++, 0).span(1, 3));
  t.controls.push_back(
      ui::ctl(ui::ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(row, 0));
  t.controls.push_back(ui::ctl(ui::ControlKind::Button, ui::IDCANCEL, u"Annulla").at(row, 1));
  ui::resources::add_dialog(IDD_IMPIANTO_REGOLARE, std::move(t));
  return IDD_IMPIANTO_REGOLARE;
}

}  // namespace

CImpiantoRegolare::CImpiantoRegolare(map_control* map, point_grid* grid, ui::Wnd* parent)
    : Dialog(register_template(), parent), map_(map), grid_(grid) {}

CImpiantoRegolare::~CImpiantoRegolare() {
  if (map_ != nullptr) {
    map_->preview_points = nullptr;
    map_->invalidate();
  }
}

void CImpiantoRegolare::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  for (const field_row& f : kFields) ui::DDX_Text(dx, f.edit, this->*f.value);
}

bool CImpiantoRegolare::OnInitDialog() {
  Dialog::OnInitDialog();
  for (size_t i = 0; i < kFields.size(); ++i)
    if (auto* spin = Item<ui::SpinButtonCtrl>(IDC_IMPIANTO_SPIN_FIRST + int32_t(i)))
      spin->SetRange(kFields[i].low, kFields[i].high);
  if (grid_ != nullptr) {
    m_nBaseX = static_cast<int32_t>(grid_->origin_x);
    m_nBaseY = static_cast<int32_t>(grid_->origin_y);
  }
  Recompute(true);
  m_bInitialised = true;
  return true;
}

void CImpiantoRegolare::Recompute(bool initial) {
  if (!initial && !UpdateData(true)) return;
  for (const field_row& f : kFields) this->*f.value = std::clamp(this->*f.value, f.low, f.high);
  if (grid_ == nullptr) return;
  grid_->origin_x = double(m_nBaseX) + m_nDeltaX;
  grid_->origin_y = double(m_nBaseY) + m_nDeltaY;
  grid_->angle = m_nRotazione;
  grid_->count_x = m_nColonne;
  grid_->count_y = m_nRighe;
  grid_->step_x = m_nSestoX;
  grid_->step_y = -double(m_nSestoY);
  point_grid_rotated(*grid_);
  if (map_ != nullptr) {
    map_->preview_points = &grid_->points.points;
    map_->repaint_now();
  }
}

void CImpiantoRegolare::OnPreview() { Recompute(false); }

void CImpiantoRegolare::OnEditChange() {
  if (m_bInitialised) Recompute(false);
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CImpiantoRegolare, Dialog)
  on_command(IDC_IMPIANTO_PREVIEW, &CImpiantoRegolare::OnPreview),
  on_en_change(IDC_IMPIANTO_ROTAZIONE, &CImpiantoRegolare::OnEditChange),
  on_en_change(IDC_IMPIANTO_DELTA_X, &CImpiantoRegolare::OnEditChange),
  on_en_change(IDC_IMPIANTO_DELTA_Y, &CImpiantoRegolare::OnEditChange),
  on_en_change(IDC_IMPIANTO_COLONNE, &CImpiantoRegolare::OnEditChange),
  on_en_change(IDC_IMPIANTO_RIGHE, &CImpiantoRegolare::OnEditChange),
  on_en_change(IDC_IMPIANTO_SESTO_X, &CImpiantoRegolare::OnEditChange),
  on_en_change(IDC_IMPIANTO_SESTO_Y, &CImpiantoRegolare::OnEditChange),
VELMO_END_MESSAGE_MAP()
// clang-format on

}  // namespace velmo
