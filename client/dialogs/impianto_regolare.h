// CImpiantoRegolare: dialog 218 "Impianto regolare", a regular grid of
// plants laid out from a clicked point with a live preview on the map. The
// grid's origin is the clicked point cut to whole metres plus the deltas;
// rows go southwards (step y is minus the row spacing); the rotation turns
// the grid counter-clockwise about its origin. The dialog starts from its
// own values (rotation 0, deltas 0, 10 x 10 points 5 m apart) whatever the
// grid held, and recomputes the grid at start, on "Preview" and on every
// change of an edit; a number typed outside its arrows' range is taken at
// the range's nearest end, so no typed value asks for millions of points.
// The grid keeps the last points computed, with OK or Cancel; the opener
// adds them as plants on OK. The preview lasts until the dialog object is
// destroyed, which takes it from the map and asks the map to repaint.
//
// The map control and the grid are the caller's and outlive the dialog. UI
// thread only.
#pragma once

#include <cstdint>

#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
struct point_grid;

inline constexpr int32_t IDD_IMPIANTO_REGOLARE = 218;
inline constexpr int32_t IDC_IMPIANTO_PREVIEW = 1000;
inline constexpr int32_t IDC_IMPIANTO_ROTAZIONE = 1003;
inline constexpr int32_t IDC_IMPIANTO_DELTA_X = 1004;
inline constexpr int32_t IDC_IMPIANTO_DELTA_Y = 1005;
inline constexpr int32_t IDC_IMPIANTO_COLONNE = 1006;
inline constexpr int32_t IDC_IMPIANTO_RIGHE = 1007;
inline constexpr int32_t IDC_IMPIANTO_SESTO_X = 1008;
inline constexpr int32_t IDC_IMPIANTO_SESTO_Y = 1009;
// The arrows beside the seven edits, in the same order.
inline constexpr int32_t IDC_IMPIANTO_SPIN_FIRST = 1060;

class CImpiantoRegolare : public platform::ui::Dialog {
 public:
  CImpiantoRegolare(map_control* map, point_grid* grid, platform::ui::Wnd* parent = nullptr);
  ~CImpiantoRegolare() override;

  int32_t m_nRotazione = 0;
  int32_t m_nDeltaX = 0;
  int32_t m_nDeltaY = 0;
  int32_t m_nColonne = 10;
  int32_t m_nRighe = 10;
  int32_t m_nSestoX = 5;
  int32_t m_nSestoY = 5;
  int32_t m_nBaseX = 0;
  int32_t m_nBaseY = 0;
  bool m_bInitialised = false;

  // The grid from the fields (read from the edits first unless `initial`),
  // then shown as the map's preview.
  void Recompute(bool initial);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void OnPreview();
  void OnEditChange();

  map_control* map_;
  point_grid* grid_;

  VELMO_DECLARE_MESSAGE_MAP()
};

}  // namespace velmo
