// CUnarIsola: dialog 221 "Unità arboree su più particelle", the tree units
// of every parcel of one farm island at once (client/unar/tree_units.h
// loads them parcel by parcel). It gathers them in three island-wide
// layers, made on opening and removed by the destructor (their "_picked"
// layers with them): "tot_tolmunar" (no geometry, columns of "tolmunar"),
// "tot_tolmunar_suolo" (polygons) and "tot_tolmunar_piante" (multipoints),
// drawn with the document's tree-unit styles. Lists: 1007 the parcels
// (hidden id, description; data the parcel id), 1008 the units by type
// (description, area, plants; data tipo_unar), 1009 soil by variety (code,
// area_colt) and 1010 plants by variety (code, nume_pian), data
// cod_varieta. Every total reads its values with the integer getter into
// 32-bit sums, keys ascending.
//
// "Edit Unar" opens the tree-unit list of the first selected parcel
// through the document's show_unars and refreshes after OK; "Centra"
// centres the map on that parcel and makes it the selected one;
// "Cancella" asks, then sends cancella_unar_isola (kind 2: text time, text
// user, s32 id_ilo, s32 tipo_unar, marked) for the first selected type.
// "Crea unar su suolo/piante selezionati" (OnCreaUnar) makes one unit of
// the chosen type on every soil polygon of the chosen variety, numbered
// per parcel after its highest unar, its plants counted from the chosen
// plant variety's points inside the polygon, the common attributes taken
// from a template edited in CUnarDettaglio, all in one inserisci_unar
// (kind 4); the layout of its parameters is written at OnCreaUnar.
//
// The document is the opener's and outlives the dialog. UI thread only;
// every service call blocks until its replies are handled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/controls/report_ctrl.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace velmo {

class CTolmviewV2Doc;
class map_control;

inline constexpr int32_t IDD_UNAR_ISOLA = 221;
inline constexpr int32_t IDC_UNAR_ISOLA_PARTICELLE = 1007;
inline constexpr int32_t IDC_UNAR_ISOLA_UNAR = 1008;
inline constexpr int32_t IDC_UNAR_ISOLA_SUOLO = 1009;
inline constexpr int32_t IDC_UNAR_ISOLA_PIANTE = 1010;
inline constexpr int32_t IDC_UNAR_ISOLA_TIPO = 1049;
inline constexpr int32_t IDC_UNAR_ISOLA_EDIT = 1069;
inline constexpr int32_t IDC_UNAR_ISOLA_CREA = 1070;
inline constexpr int32_t IDC_UNAR_ISOLA_CENTRA = 1071;
inline constexpr int32_t IDC_UNAR_ISOLA_CANCELLA = 1072;

inline constexpr std::string_view kIslandUnarLayer = "tot_tolmunar";
inline constexpr std::string_view kIslandSoilLayer = "tot_tolmunar_suolo";
inline constexpr std::string_view kIslandPlantLayer = "tot_tolmunar_piante";

class CUnarIsola : public platform::ui::Dialog {
 public:
  CUnarIsola(CTolmviewV2Doc* doc, int32_t id_ilo);
  ~CUnarIsola() override;

  // Reloads the island-wide layers parcel by parcel (a parcel whose load
  // fails is skipped) and refills lists 1008 to 1010.
  void RefreshTotals();
  // The decode entries of `field` for every type, as UnarFillDecodeBox.
  static void FillDecodeCombo(platform::ui::ComboBox& combo, map_control& map,
                              std::string_view field, std::string_view flag,
                              std::string_view current);
  // The points of the plant groups of `parcel` ("tot_tolmunar_piante") of
  // variety `plant_code` inside the soil polygon `soil_id` of
  // "tot_tolmunar_suolo"; leaves the counted groups in "tolmunar_piante",
  // the polygon and the parcel's groups selected.
  static int32_t CountPlants(map_control& map, int32_t soil_id, int32_t parcel, int32_t plant_code);

  std::vector<int32_t> m_idParticelle;
  std::vector<std::string> m_descParticelle;
  CReportCtrl m_listParticelle;
  CReportCtrl m_listUnar;
  CReportCtrl m_listSuolo;
  CReportCtrl m_listPiante;
  platform::ui::ComboBox m_comboTipo;

  void OnEditUnar();
  void OnCreaUnar();
  void OnCentra();
  void OnCancella();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  std::u16string Text(std::string_view section, std::string_view key) const;
  bool Ask(std::string_view section, std::string_view key);

  CTolmviewV2Doc* m_pDoc;
  int32_t m_idIlo;

  VELMO_DECLARE_MESSAGE_MAP()
};

}  // namespace velmo
