// The comparison of the orthophoto year slots: a snapshot of the map as
// shown, its year's caption included, under each slot that names an
// orthophoto ("screen" + slot + ".jpg" in the
// program's data folder), then dialog 212 side by side. A slot without one
// keeps no snapshot of an earlier run, so the dialog never shows a stale
// year.
#include <string>

#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/multi_foto.h"
#include "platform/base/fs.h"

namespace velmo {

void CGISView::OnMultiFinestraOrtofoto() {
  CTolmviewV2Doc* doc = document();
  if (doc == nullptr) return;
  const std::string folder = theApp().work_folder;
  const int32_t shown = doc->current_ortofoto_slot;
  for (int32_t slot = 0; slot < int32_t(doc->ortofoto_slots.size()); ++slot) {
    const std::string snapshot = multi_foto_snapshot(folder, slot);
    platform::remove_file(snapshot);
    const ortofoto_slot& s = doc->ortofoto_slots[size_t(slot)];
    if (s.raster_id <= 0 && s.folder.empty()) continue;
    // The capture mode: the year's caption in bold, no scale bar. What
    // reaches the screen is kept, the caption with it, so that each pane
    // says its year.
    doc->LoadOrtofoto(slot, true);
    map_host_.capture_file = snapshot;
    map_host_.Invalidate();
    map_host_.UpdateWindow();
    map_host_.capture_file.clear();
  }
  doc->LoadOrtofoto(shown, false);
  CMultiFoto dialog(this, folder);
  dialog.DoModal();
}

}  // namespace velmo
