// CSetupdeskApp: Setupdesk's application object. Before its start the
// tool writes its own VERSION and PATH (register_tool); the start runs the
// application chooser and the program ends when the chooser closes. It owns
// the state the dialogs share, with the repository's server list read once.
// One per process; UI thread only.
#pragma once

#include <memory>

#include "platform/ui/app.h"
#include "setupdesk/setupdesk_state.h"

namespace velmo {

class CSetupdeskApp : public platform::ui::WinApp {
 public:
  CSetupdeskApp();
  ~CSetupdeskApp() override;

  bool InitInstance() override;

  std::unique_ptr<setupdesk_state> state;
};

}  // namespace velmo
