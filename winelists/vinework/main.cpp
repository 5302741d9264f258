// Vinework, the wine list manager: one application object, run to its end.
#include "winelists/vinework/vinework_app.h"

int main(int argc, char** argv) {
  velmo::CVineworkApp app;
  return app.Run(argc, argv);
}
