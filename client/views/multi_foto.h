// CMultiFoto: dialog 212 "Ortofoto multiple", the same part of the map
// under up to four orthophotos side by side. It shows the snapshots
// "screen0.jpg" to "screen3.jpg" of its folder that exist, in slot order,
// in the four panes (statics 1057 to 1060) from the first on, so a missing
// snapshot leaves no gap; the panes after the last snapshot stay empty.
//
// The dialog opens maximised and cuts its maximised client area into the
// four panes, 5 pixels either side of the middle lines; a resize of the
// restored dialog moves nothing. It has no button: the close box or Escape ends it. The panes
// free their pictures with the dialog. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/controls/image_preview.h"
#include "platform/ui/dialog.h"

namespace velmo {

inline constexpr int32_t IDD_MULTI_FOTO = 212;
inline constexpr int32_t IDC_MULTI_FOTO_1 = 1057;  // to 1060

class CMultiFoto : public platform::ui::Dialog {
 public:
  // `folder` holds the snapshots (Windows-1252, with or without a final
  // separator).
  CMultiFoto(platform::ui::Wnd* parent, std::string folder);

  std::array<CImagePreviewStatic, 4> panes;
  std::string folder;

 protected:
  bool OnInitDialog() override;
  // The maximised size may come after OnInitDialog: the panes follow it
  // while the dialog is maximised.
  void OnSize(int32_t cx, int32_t cy) override;

 private:
  void CutPanes();
};

// The snapshot of a slot (0 to 3): folder + "screen" + slot + ".jpg"; the
// folder with or without a final separator.
std::string multi_foto_snapshot(const std::string& folder, int32_t slot);

// The pane rectangles of a client rectangle, panes 1 to 4.
std::array<platform::ui::Rect, 4> multi_foto_panes(const platform::ui::Rect& client);

}  // namespace velmo
