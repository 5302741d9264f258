// Setupdesk, the configuration tool: one application object, run to its end.
#include "setupdesk/setupdesk_app.h"

int main(int argc, char** argv) {
  velmo::CSetupdeskApp app;
  return app.Run(argc, argv);
}
