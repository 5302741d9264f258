// CGISView: the map view, the right pane of the main frame. It fills itself
// with the map host of its document's map control. At its first update it
// has the document look for plug-ins and tells the main frame
// (WM_PLUGINS_LOADED); its commands 32798-32802 run plug-in functions.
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
  // Plug-in commands 32798-32802: the document runs the function.
  void OnPlugin(int32_t command);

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
