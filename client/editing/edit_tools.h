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
#include <string>

#include "client/controls/label.h"
#include "client/document/edit_tools_window.h"
#include "client/views/custom_tab_ctrl.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"

namespace velmo {

class CGISView;
class CTolmviewV2Doc;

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
  void UpdateSelectionInfo();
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

  // ---- edit_tools_window ----
  // Soil overlaps come with the geometry commands; nothing yet.
  void OnResolveSuoloOverlaps() override {}
  void RunCommand(int32_t command_id) override;
  void ShowPickLayer(const std::u16string& description) override;

  platform::ui::ToolBar& toolbar(int tab);
  CCustomTabCtrl& tabs() { return m_tabCtrl; }

  CGISView* m_pView;
  CTolmviewV2Doc* m_pDoc;
  int32_t* m_pViewCursor;
  bool m_bDecomposeAfterCut = false;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  // The tab's layer name ("" for Particelle or Overlay without a current
  // overlay).
  std::string tab_layer(int tab) const;
  void place_controls();

  CCustomTabCtrl m_tabCtrl;
  platform::ui::ToolBar m_tbParticelle, m_tbSuolo, m_tbOverlay, m_tbPiante;
  CLabel m_lblCodice, m_lblSetLayer, m_lblDettaglio, m_lblClear;
  bool bars_ready_ = false;
};

}  // namespace velmo
