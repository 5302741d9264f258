// CUnarDettaglio: dialog 202, "Dettagli unità arborea", in which the user
// reads and edits one tree unit: the current record of layer "tolmunar",
// its coded characteristics from "tolmunar_deco" (client/unar/tree_units.h)
// and its link to one soil polygon of "tolmunar_suolo", beside the plant
// groups of "tolmunar_piante". It calls no service: storing the unit on the
// server is its opener's business.
//
// Values mode (on by default) shows and stores the surface and the plant
// counts and lists the soil and plant links; off (a unit made for several
// parcels), edits 1003, 1005 and 1006 are disabled and empty, the lists
// stay empty and the counts are not written. Choosing a soil line puts its
// "area_colt" into the surface and highlights it (tolmunar_suolo_picked);
// choosing a plant line puts its trees into both counts and moves the
// highlight to it (tolmunar_piante_picked).
//
// A coded value that its list has no entry for (a code missing from the
// decode table) is shown as an item of its bare code, chosen, so that the
// user sees it and OK keeps it.
//
// OK stores: refused with error_edit/err_esci while a graphic editing phase
// is open. The link L is the chosen soil polygon's prog_poligono (0
// without one); with L = 0 the question error_edit/err_no_collegamento is
// asked first, and No leaves the dialog open and the record as it was.
// Then what the user changed is written: an edit whose text, a list whose
// choice, the check box whose tick differs from how the dialog opened; the
// surface rule ("area" takes the polygon's area_colt when it is larger
// than the typed surface, else the typed text when there is one) runs only
// when the surface or the soil line was changed; "gruppo" = L, a newly
// chosen code ("" when the choice was taken away). When anything was
// written, or the unit is new (no "campagna"), "campagna" becomes the
// campaign year and "COD_TIPO_VARI" 8 during a field survey, else 9; the
// key indexes are refreshed and the dialog ends with OK. An OK that
// changed nothing writes nothing and ends as Cancel. Cancel writes
// nothing. The destructor empties the three selection layers of the
// tree-unit layers and repaints the map.
//
// The soil-buffer commands are not offered: button 1074 stays hidden.
//
// The map control and the catalogue are the opener's and outlive the
// dialog. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

namespace velmo {

class map_control;
class settings_store;

inline constexpr int32_t IDD_UNAR_DETTAGLIO = 202;
inline constexpr int32_t IDC_UNAR_AREA_SERV = 1002;
inline constexpr int32_t IDC_UNAR_AREA = 1003;
inline constexpr int32_t IDC_UNAR_ANNO = 1004;
inline constexpr int32_t IDC_UNAR_CEPPI = 1005;
inline constexpr int32_t IDC_UNAR_PROD = 1006;
inline constexpr int32_t IDC_UNAR_SESTO_SU = 1007;
inline constexpr int32_t IDC_UNAR_SESTO_TRA = 1008;
inline constexpr int32_t IDC_UNAR_IDEN_REGI = 1009;
inline constexpr int32_t IDC_UNAR_FORMA = 1013;
inline constexpr int32_t IDC_UNAR_DEST = 1014;
inline constexpr int32_t IDC_UNAR_VARIETA = 1015;
inline constexpr int32_t IDC_UNAR_TIPO_IMPI = 1049;
inline constexpr int32_t IDC_UNAR_TIPO_VIGN = 1050;
inline constexpr int32_t IDC_UNAR_SUPPL = 1051;
inline constexpr int32_t IDC_UNAR_SUOLO = 1052;
inline constexpr int32_t IDC_UNAR_NUMERO = 1053;
inline constexpr int32_t IDC_UNAR_TIPO = 1054;
inline constexpr int32_t IDC_UNAR_CAMPAGNA = 1055;
inline constexpr int32_t IDC_UNAR_TIPO_VARI = 1056;
inline constexpr int32_t IDC_UNAR_PIANTE = 1057;
inline constexpr int32_t IDC_UNAR_BUFFER = 1074;
inline constexpr int32_t IDC_UNAR_EDITING = 1078;

// What the dialog reads of its opener (the main program's document, or the
// field viewer's sheet).
struct unar_detail_context {
  map_control* map = nullptr;
  const settings_store* catalogue = nullptr;  // message texts; null: the built-in ones
  bool graphic_editing = false;               // an editing phase is open
  int32_t campaign_year = 0;
  std::string field_survey_technician;  // not empty while a field survey runs
  // The field viewer's use: a unit links to a soil record by its id in
  // "tolmunar_suolo" and takes that polygon's area, truncated; storing
  // never refuses nor asks and leaves "campagna"; no service area.
  bool field_viewer = false;
};

class CUnarDettaglio : public platform::ui::Dialog {
 public:
  explicit CUnarDettaglio(unar_detail_context context, platform::ui::Wnd* parent = nullptr);
  ~CUnarDettaglio() override;

  bool values_mode = true;
  int32_t soil_line = -1;  // the line chosen in list 1052

  // Exchanged with the controls.
  std::u16string unar_text, type_text, campaign_text, variation_text;
  std::u16string year, area, service_area, plants, productive, along_row, between_rows, region_code;
  bool supplementary = false;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnSoilChosen();
  void OnPlantChosen();
  void OnDestinationChosen();
  void FillVarieties(int32_t type, std::string_view destination_code);
  void FillCoded(int32_t id, int32_t type, std::string_view field, std::string_view flag,
                 std::string_view current);
  int64_t ChosenData(int32_t id);
  std::string ChosenCode(int32_t id, std::string_view kept);
  void FillLinks(int32_t group);
  std::u16string Text(std::string_view section, std::string_view key,
                      std::u16string_view def) const;

  unar_detail_context context_;
  int32_t unit_id_ = 0;  // the unit's record in "tolmunar"
  int32_t unit_type_ = 0;
  // How the dialog opened, to tell what the user changed.
  struct opened_state {
    std::u16string year, area, plants, productive, along_row, between_rows, region_code;
    bool supplementary = false;
    int32_t soil_line = -1;
    int64_t chosen[5] = {-1, -1, -1, -1, -1};  // item data of the coded lists' choices
  } opened_;
};

}  // namespace velmo
