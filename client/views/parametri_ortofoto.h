// CDeltaFoto: the modeless dialog 209 "Parametri ortofoto", which shifts
// the orthophoto behind the map by up to 10 metres each way and sets its
// brightness, contrast and saturation. Every slider move is written at once
// as an environment value of the raster layer "0ortofoto" (deltax, deltay,
// brightness_factor, contrast_factor, saturation_factor) and the map is
// invalidated; a value the layer holds already writes nothing.
//
//   slider  value written from the setting P   setting from the value V
//   1054    deltax P                           V as an int, within -10..10
//   1055    deltay P                           as deltax
//   1058    brightness_factor (P - 100) / 100  V * 100 + 100, within 0..200
//   1059    contrast_factor P / 100            V * 100, within 0..200
//   1060    saturation_factor P / 100          V * 100, within 0..200
//
// Factors are floats written and read as a stream does in the "C" locale
// (six significant digits: 123 gives "1.23"); settings from them are cut
// toward zero. A shift applied is also stored in the slot's shift, which the
// view points the dialog at ("PointAtSlot"). "2 Punti" takes the shift from
// two clicks on the map (the view's point callback drives it through
// ortofoto_shift_points), "Leggi da lim. particella" from a parcel's
// recorded shift (CShiftPart), "Azzera" resets everything and "Chiudi" only
// hides the dialog and shows the orthophoto's caption again.
//
// Borrows the map link, which must outlive it. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "client/document/ortofoto_shift_points.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace velmo {

class map_link;

inline constexpr int32_t IDD_PARAMETRI_ORTOFOTO = 209;
inline constexpr int32_t IDC_DELTA_X = 1054;
inline constexpr int32_t IDC_DELTA_Y = 1055;
inline constexpr int32_t IDC_DELTA_X_VALUE = 1056;
inline constexpr int32_t IDC_DELTA_Y_VALUE = 1057;
inline constexpr int32_t IDC_BRIGHTNESS = 1058;
inline constexpr int32_t IDC_CONTRAST = 1059;
inline constexpr int32_t IDC_SATURATION = 1060;
inline constexpr int32_t IDC_DELTA_CLOSE = 1000;
inline constexpr int32_t IDC_DELTA_RESET = 1001;
inline constexpr int32_t IDC_DELTA_TWO_POINTS = 1012;
inline constexpr int32_t IDC_DELTA_FROM_PARCEL = 1121;

class CDeltaFoto : public platform::ui::Dialog, public ortofoto_shift_points {
 public:
  CDeltaFoto(map_link& map, int32_t connection, platform::ui::Wnd* parent = nullptr);
  ~CDeltaFoto() override;

  // The slot the shift is stored into; null pointers store nothing.
  void PointAtSlot(int32_t slot, int32_t* delta_x, int32_t* delta_y) override;
  // The five sliders from the layer's values; nothing is written.
  void RefreshFromLayer();
  bool ApplyDeltaX();
  bool ApplyDeltaY();
  bool ApplyBrightness();
  bool ApplyContrast();
  bool ApplySaturation();
  // Both within -10..10, applied, then the map invalidated.
  void SetDeltaSliders(int32_t dx, int32_t dy) override;
  // 0, 0, 100, 100, 100, each applied.
  void ResetSliders();

  void OnClose();
  void OnReset();
  void OnTwoPoints();
  void OnReadFromParticella();

  int32_t slot() const { return m_nSlot; }

  platform::ui::SliderCtrl m_sliderDeltaX;
  platform::ui::SliderCtrl m_sliderDeltaY;
  platform::ui::SliderCtrl m_sliderBrightness;
  platform::ui::SliderCtrl m_sliderContrast;
  platform::ui::SliderCtrl m_sliderSaturation;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  // Escape and the close box hide it as "Chiudi" does.
  void OnCancel() override;

 private:
  void OnHScroll(platform::ui::Notify& n);
  bool apply_delta(platform::ui::SliderCtrl& slider, int32_t label, const char* key,
                   int32_t* stored);
  bool apply_factor(platform::ui::SliderCtrl& slider, const char* key, float offset);
  int32_t setting_of(const char* key, float offset) const;

  map_link* m_pMapControl;
  [[maybe_unused]] int32_t m_nConnection;  // kept for the server's id
  int32_t m_nSlot = 0;
  int32_t* m_pDeltaX = nullptr;
  int32_t* m_pDeltaY = nullptr;

  VELMO_DECLARE_MESSAGE_MAP()
};

}  // namespace velmo
