// CGISView: the map view, the right pane of the main frame. It fills itself
// with the map host of its document's map control. Its commands (login,
// plug-ins, parcel search, themes and labels) come with the login road and
// the plug-ins.
//
// Owned by the main frame. UI thread only.
#pragma once

#include <memory>

#include "client/views/map_host.h"
#include "platform/ui/frame.h"

namespace velmo {

class CTolmviewV2Doc;

class CGISView : public platform::ui::View {
 public:
  CGISView();
  ~CGISView() override;

  CTolmviewV2Doc* document() const;
  // The map host; null before the first update.
  MapHost* host() const { return host_.get(); }

  void OnInitialUpdate() override;

  // File/Login (32771): the document's login road, then, unless the job
  // chosen is 0, the island theme "isola_lavorata" and the island labels
  // by TIPO_ISOLA.
  void OnLogin();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  void OnSize(int32_t cx, int32_t cy) override;

 private:
  std::unique_ptr<MapHost> host_;
};

}  // namespace velmo
