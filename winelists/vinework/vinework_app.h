// CVineworkApp: the wine list manager's application object; its start runs
// the login dialog, and the program ends when that dialog closes. One per
// process; UI thread only.
#pragma once

#include "platform/ui/app.h"

namespace velmo {

class CVineworkApp : public platform::ui::WinApp {
 public:
  CVineworkApp();
  bool InitInstance() override;
};

}  // namespace velmo
