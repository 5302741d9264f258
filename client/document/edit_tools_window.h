// edit_tools_window: what the document, the map view and the shortcut keys
// ask of the editing tool window. The tool window derives from it; the
// document owns it while editing is active (CTolmviewV2Doc::edit_tools).
//
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

namespace velmo {

class edit_tools_window {
 public:
  virtual ~edit_tools_window() = default;

  // Polygons are drawn from a line (map mode 12) instead of point by
  // point (mode 7).
  bool m_bPolyFromLine = false;
  // The tab shown: 0 Particelle, 1 Suolo, 2 Overlay, 3 Piante.
  int32_t m_nTab = 0;
  // Set by the cutting commands: when the cut ends, the map view
  // decomposes the soil layer and clears it.
  bool m_bDecomposeAfterCut = false;

  // Removes the overlaps between the soil polygons being edited.
  virtual void OnResolveSuoloOverlaps() = 0;
  // Runs one of the window's own commands as its buttons do.
  virtual void RunCommand(int32_t command_id) = 0;
  // Shows the pick layer's description (its static 1048).
  virtual void ShowPickLayer(const std::u16string& description) = 0;
  // Refreshes the selection summary after the selection changed.
  virtual void UpdateSelectionInfo() {}
};

}  // namespace velmo
