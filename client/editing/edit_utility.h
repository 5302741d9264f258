// CEditUtility: the edit palette "Edit attivo" (dialog 215), a small
// modeless window beside the map whose one button "Undo vertice" (1059)
// takes back the last point of the polygon or line being drawn. The
// document makes it once (CTolmviewV2Doc::ShowEditUtility) and gives it
// its map control; the palette stays open after each undo.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "platform/ui/dialog.h"

namespace velmo {

class map_control;

inline constexpr int32_t IDD_EDIT_UTILITY = 215;
inline constexpr int32_t IDC_UNDO_VERTEX = 1059;

// Registers dialog 215; again replaces it.
void register_edit_utility();

class CEditUtility : public platform::ui::Dialog {
 public:
  CEditUtility();
  ~CEditUtility() override;

  // Removes the last point of the drawing in progress (none: nothing) and
  // redraws.
  void OnUndoVertex();

  map_control* map = nullptr;  // the document's, set after creation

  VELMO_DECLARE_MESSAGE_MAP()
};

}  // namespace velmo
