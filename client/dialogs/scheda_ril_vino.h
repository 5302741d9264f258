// CSchedaRilVino: dialog 234, "Scheda rilievo VINO", the field-survey card
// of one vineyard polygon of layer "rili_sche_vino": dates, technician,
// coded lists (fixed ones and the decode lists FLAG_IRRI, VERA_FORM_ALLE,
// COD_VARI_UNI, GIACITURA of "tolmunar_deco", the pruning list FORMA_ALL
// of the chosen training form), spacings, density and the application and
// plot chosen in CBrowseDomande.
//
// A card id 0 is a new card on the polygon record `record_id`; "Salva"
// sends it with "inserisci_rili_sche_vino_new" together with its polygon
// and two bands grown from it (temporary layers "ll_tmp" and "ll_tmp2",
// removed again on every path). An existing card is loaded with
// "load_rili_sche_vino_new", stored with "aggiorna_rili_sche_vino_new"
// (no geometry) and archived with "scadi_rili_sche_vino". While the
// document holds an editing-area lock "Salva" and "Archivia" are hidden.
//
// Storing stops, sending nothing, when the data exchange refuses a field
// (the platform's message), when the technician is empty or the spacing
// between rows is 0 or less (the catalogue's warnings). An empty band (a
// spacing between rows of 600 or more) is sent as a polygon blob without
// contours and area 0; a plot text that does not begin with a digit as a
// null. The density follows the two spacings as they are typed.
//
// The map control and the catalogue are the opener's and outlive the
// dialog. UI thread only; every request blocks it until its reply.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/types.h"

namespace velmo {

class bin_store;
class map_control;
class settings_store;

inline constexpr int32_t IDD_SCHEDA_RIL_VINO = 234;
inline constexpr int32_t IDC_VINO_STATO = 1087;
inline constexpr int32_t IDC_VINO_SESTO_TRA = 1088;
inline constexpr int32_t IDC_VINO_SESTO_SU = 1089;
inline constexpr int32_t IDC_VINO_PALI_TEST = 1090;
inline constexpr int32_t IDC_VINO_PALI_TESS = 1091;
inline constexpr int32_t IDC_VINO_DIST_PALI = 1092;
inline constexpr int32_t IDC_VINO_FILI = 1093;
inline constexpr int32_t IDC_VINO_ANCORAGGI = 1094;
inline constexpr int32_t IDC_VINO_DATA_IMPIANTO = 1095;
inline constexpr int32_t IDC_VINO_DATA_CAMPO = 1096;
inline constexpr int32_t IDC_VINO_IRRIGAZIONE = 1097;
inline constexpr int32_t IDC_VINO_TIPO_COLT = 1098;
inline constexpr int32_t IDC_VINO_POTATURA = 1099;
inline constexpr int32_t IDC_VINO_VARIETA = 1100;
inline constexpr int32_t IDC_VINO_GIACITURA = 1101;
inline constexpr int32_t IDC_VINO_LAVORO = 1102;
inline constexpr int32_t IDC_VINO_ARCHIVIA = 1103;
inline constexpr int32_t IDC_VINO_PALI_USATI = 1104;
inline constexpr int32_t IDC_VINO_FILI_USATI = 1105;
inline constexpr int32_t IDC_VINO_DENSITA = 1106;
inline constexpr int32_t IDC_VINO_ACCESSORIE = 1107;
inline constexpr int32_t IDC_VINO_TECNICO = 1108;
inline constexpr int32_t IDC_VINO_ENTE = 1109;
inline constexpr int32_t IDC_VINO_FORMA = 1111;
inline constexpr int32_t IDC_VINO_IMPOSTA = 1113;
inline constexpr int32_t IDC_VINO_SVUOTA = 1114;
inline constexpr int32_t IDC_VINO_DOMANDA = 1115;
inline constexpr int32_t IDC_VINO_APPEZZAMENTO = 1116;
inline constexpr int32_t IDC_VINO_RISTRUTTURAZIONE = 1118;

// What the card and its browser read of the main program's document.
struct rilievo_context {
  map_control* map = nullptr;
  int32_t server_id = 0;                      // the main server
  const settings_store* catalogue = nullptr;  // message texts; null: the built-in ones
  std::string survey_date;                    // field survey: YYYYMMDD, or ""
  std::string survey_technician;              // field survey: the technician, or ""
  int32_t lock_id = 0;                        // the editing-area lock; 0 none
};

// The density of vines per hectare for the spacings in centimetres, a half
// going up; 0 when either is 0 or less.
int32_t VineDensity(int32_t between_rows, int32_t along_row);
// The index of the pruning item the training form selects among `count`
// items (forms 1, 3, 4 the second, 2 the last, others the first); -1 when
// the list is too short.
int PruningIndex(int32_t training_form, int count);

class CSchedaRilVino : public platform::ui::Dialog {
 public:
  CSchedaRilVino(rilievo_context context, int32_t card_id, int32_t record_id);

  // Exchanged with the controls.
  platform::ui::Date field_date, planting_date;
  std::u16string technician;
  int32_t pole_distance = 0, along_row = 0, between_rows = 0, density = 0;
  std::u16string application_code, plot;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void FillLists();
  void FillPruning();
  void LoadCard();
  void OnTrainingChanged();
  void OnSpacingChanged();
  void OnImposta();
  void OnSvuota();
  void OnArchivia();
  // The 22 card values, in the services' order.
  void PutCardValues(bin_store& params);
  // Of a new card: its polygon (`polygon_only`), else the band and the
  // half-spacing polygon with their areas; false when the polygon record
  // is missing.
  bool PutNewCardShapes(bin_store& params, bool polygon_only);
  // Sends a change service and waits; true when it was stored.
  bool Send(std::string_view service, const bin_store& params);
  int32_t Code(int32_t id) const;
  void Warn(std::string_view key, std::u16string_view def);
  std::u16string Text(std::string_view section, std::string_view key,
                      std::u16string_view def) const;

  rilievo_context context_;
  int32_t card_id_ = 0;
  int32_t record_id_ = 0;
  bool writing_ = false;  // the dialog itself is filling the controls
};

}  // namespace velmo
