#include "setupdesk/setupdesk_app.h"

#include "setupdesk/choose_app.h"
#include "setupdesk/server_settings.h"
#include "setupdesk/setupdesk_resources.h"

namespace velmo {

CSetupdeskApp::CSetupdeskApp() : WinApp(u"Setupdesk") {
  register_tool();  // its result is not looked at
  state = std::make_unique<setupdesk_state>();
}

CSetupdeskApp::~CSetupdeskApp() = default;

bool CSetupdeskApp::InitInstance() {
  register_setupdesk_resources();
  CChooseApp chooser(*state);
  chooser.DoModal();
  return false;
}

}  // namespace velmo
