// CEditTools: the floating "Editing" window of an editing phase (dialog
// 166), with four tabs "Particelle", "Suolo", "Overlay" and "Piante", each
// with its own toolbar (167, 171, 186, 205) above the tab strip, the
// current layer's description (1048), the clickable labels 1044 to 1047
// and, on the last three tabs, the summary of the tab layer's selection
// (1038 count, 1039 common code, 1040 area or plants, 1042 second field).
// The window opens on the Suolo tab. Commands whose handlers are not built
// yet show disabled.
//
// The document owns it (CTolmviewV2Doc::edit_tools); its destructor also
// destroys the document's edit palette. The view, the document and the
// host's cursor field outlive it. UI thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "client/controls/label.h"
#include "client/document/edit_tools_window.h"
#include "client/views/custom_tab_ctrl.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"

namespace velmo {

class CGISView;
class CTolmviewV2Doc;
class entitaBase;
class map_layer;

inline constexpr int32_t IDD_EDIT_TOOLS = 166;
inline constexpr int32_t IDC_EDIT_TABS = 1030;
inline constexpr int32_t IDC_SEL_COUNT_CAPTION = 1035;
inline constexpr int32_t IDC_SEL_CODE_CAPTION = 1036;
inline constexpr int32_t IDC_SEL_MEASURE_CAPTION = 1037;
inline constexpr int32_t IDC_SEL_COUNT = 1038;
inline constexpr int32_t IDC_SEL_CODE = 1039;
inline constexpr int32_t IDC_SEL_MEASURE = 1040;
inline constexpr int32_t IDC_SEL_SECOND_CAPTION = 1041;
inline constexpr int32_t IDC_SEL_SECOND = 1042;
inline constexpr int32_t IDC_LBL_CODICE = 1044;
inline constexpr int32_t IDC_LBL_SET_LAYER = 1045;
inline constexpr int32_t IDC_LBL_DETTAGLIO = 1046;
inline constexpr int32_t IDC_LBL_CLEAR = 1047;
inline constexpr int32_t IDC_CURRENT_LAYER = 1048;
// The line between the tabs and the selection summary; no id of its own
// in the resource, one here so that the window can place it.
inline constexpr int32_t IDC_TOOLS_LINE = 1049;
inline constexpr int32_t IDR_TB_PARTICELLE = 167;
inline constexpr int32_t IDR_TB_SUOLO = 171;
inline constexpr int32_t IDR_TB_OVERLAY = 186;
inline constexpr int32_t IDR_TB_PIANTE = 205;

// Registers dialog 166, the four toolbars, their images (169/170,
// 174/175, 188/189, 207/208) and the command strings; again replaces them.
void register_edit_tools_resources();

// The selection summary of the records of a selection layer (computed by
// CEditTools::UpdateSelectionInfo): count, the first record's value of
// each field or "+" once one differs ignoring case, and the total measure.
// Inserts the field's value, read as a long, of every record of the
// layer (the picked ones of a selection) and puts the current record back;
// the number of records visited, 0 (the set untouched) for an empty layer.
int32_t CollectLongValues(map_layer& layer, std::string_view field, std::set<int32_t>& values);

struct selection_summary {
  int32_t count = 0;
  std::u16string code, second;
  double total = 0.0;
};

class CEditTools : public platform::ui::Dialog, public edit_tools_window {
 public:
  CEditTools(CGISView* view, CTolmviewV2Doc* doc, int32_t& view_cursor);
  ~CEditTools() override;

  // Shows the tab the tab control has selected; `result`, when given,
  // receives 0. Ends by making the tab's layer current (label 1045).
  void OnSelchangeTab(int64_t* result = nullptr);
  void OnSelchangeTabNotify() { OnSelchangeTab(nullptr); }
  // The selection summary of the current tab from the map's selection.
  void UpdateSelectionInfo() override;
  // Label 1045: the tab's layer, once loaded, becomes the current layer.
  void OnSetCurrentLayer();
  void OnPolyFromLineStart() { m_bPolyFromLine = true; }
  void OnPolyFromLineStop() { m_bPolyFromLine = false; }
  void OnUpdateUnbound(platform::ui::CmdUI& ui);
  // The geometry commands of the Particelle and Suolo tabs
  // (edit_tools_soil.cpp): the vertex tools and the two cleanings, the
  // import buttons' menus (193 soil, 196 overlay) and their items.
  void OnVertexEdit();
  void OnVertexSnap();
  void OnCleanParticelle();
  void OnCleanSuolo();
  void OnImportMenu(int32_t button);
  void OnImportCommand(int32_t id);
  // The plant-tab and tree-unit commands (edit_tools_trees.cpp;
  // client/editing/tree_commands.h, client/editing/unar_commands.h).
  void OnRicavaPianteDaOrtofoto();
  void OnDrawPuntinaturaPiante();
  void OnSuoloDaPiante();
  void OnDeletePianteInPolygon();
  void OnUnarOfSuolo();
  void OnUnarOfParticella();
  void OnSplitSuoloOnBuffer();

  // Drawing and cutting (edit_tools_drawing.cpp): a polygon on the soil
  // or the current overlay, trimmed as `cut` says; a cutting line on
  // either; the parcel commands; the overlay union.
  enum class polygon_cut { drawn, existing };
  void OnDrawSuoloCutDrawn();
  void OnDrawSuoloCutExisting();
  void OnDrawCutDrawn();
  void OnDrawCutExisting();
  void StartPolygonDrawing(polygon_cut cut, const std::string& layer);
  void OnCutSuolo();
  void OnCutOverlay();
  void OnDrawNewParticella();
  void OnCutParticella();
  void OnUnionParticelle();
  void OnAssignNumeroParticella();
  void OnUnionOverlay();
  // Deletion and tree groups, codes and soil unions (edit_tools_codes.cpp).
  void OnDeleteSuolo();
  void OnDeleteOverlay();
  void OnDeletePiante();
  void OnDividePiante();
  void OnMergePiante();
  void OnImpiantoRegolare();
  void OnSelectCodice();
  static void OnCodiceChosen(void* user, int32_t code);
  void SetCodVarieta(int32_t code);
  void SetFieldOnSelection(const std::string& value, const std::string& layer,
                           const std::string& field);
  void OnUnionSuolo();
  void OnUnionSuoloByCodice();
  // Labels 1046 and 1047 and the popup buttons (edit_tools_labels.cpp).
  void OnSelectCodiceDettaglio();
  void OnClearSelection();
  void OnMenuUnisci();
  void OnMenuUnar();

  // ---- edit_tools_window ----
  // "resolve_intersections" on the soil, then a repaint.
  void OnResolveSuoloOverlaps() override;
  void RunCommand(int32_t command_id) override;
  void ShowPickLayer(const std::u16string& description) override;

  platform::ui::ToolBar& toolbar(int tab);
  CCustomTabCtrl& tabs() { return m_tabCtrl; }

  CGISView* m_pView;
  CTolmviewV2Doc* m_pDoc;
  int32_t* m_pViewCursor;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  // Keys released over the window are the document's shortcuts (S, D, F
  // and the map's keys) as over the map.
  void OnKeyUp(int vk, uint32_t repeat) override;

 private:
  // The tab's layer name ("" for Particelle or Overlay without a current
  // overlay).
  std::string tab_layer(int tab) const;
  // The current overlay entity, null without one.
  entitaBase* current_overlay() const;
  // The tool window hidden for a map input: the right click that ends it
  // keeps the selection.
  void hide_for_map_input();
  // The drawing commands once their entity is known (null: nothing).
  void draw_on(entitaBase* entity, polygon_cut cut);
  // The layer's cut option and the cursor set, the drawing mode entered
  // unless the map is in it already, the palette shown.
  void begin_drawing(const std::string& layer, std::string_view cut_text, int32_t cursor);
  // Cutting mode on the layer, the palette shown, the window hidden.
  void begin_cut(const std::string& layer, bool decompose_soil);
  // Deletes the selection of `layer` or shows the layer's message.
  void delete_selection(const std::string& layer);
  // The message box of the commands: (error_edit, key) under (GLOBAL,
  // caption_key).
  void tell(std::string_view key, std::u16string_view text, std::string_view caption_key,
            std::u16string_view caption, uint32_t icon);
  void place_controls();

  CCustomTabCtrl m_tabCtrl;
  platform::ui::ToolBar m_tbParticelle, m_tbSuolo, m_tbOverlay, m_tbPiante;
  CLabel m_lblCodice, m_lblSetLayer, m_lblDettaglio, m_lblClear;
  bool bars_ready_ = false;
};

}  // namespace velmo
