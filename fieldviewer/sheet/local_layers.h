// The field viewer's local layer catalogue: every column definition,
// layer, key, style, filter, theme and layer option of the offline sheet,
// defined once in the main dialog's map control, and the orthophoto year
// settings. The names and texts are the vocabulary of the sheet work files
// (sheet_files.h), the open-sheet dialog (input_co_fo_dlg.h) and the main
// dialog's commands; the tables themselves are in local_layer_tables.h.
//
// UI thread only; the map control is the caller's.
#pragma once

#include "fieldviewer/sheet/sheet_workspace.h"

namespace velmo {

class map_control;
class settings_store;

// The prompt the map shows until a sheet is opened (message kind 3).
inline constexpr const char* kOpenSheetPrompt = "Apri - per aprire un foglio";

// Keeps the map in the workspace, then defines everything in a fixed order:
// prompt and its colours, column definitions, layers with their keys,
// styles, bindings, filters and themes, layer options, picking mode and the
// control's right-click option. A second run changes nothing the first set
// (definitions and layers that exist are kept).
void setup_local_layers(sheet_workspace& ws, map_control* map);

// The twelve texts of section BACKGROUND (empty when missing): orto_cov_1
// to _4, then orto_ecw_1 to _4, then orto_des_1 to _4.
void read_background_settings(const settings_store& settings, sheet_workspace& ws);

}  // namespace velmo
