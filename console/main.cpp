// tolmconsolle, the data console: one application object, run to its end.
#include "console/console_app.h"

int main(int argc, char** argv) {
  velmo::CtolmconsolleApp app;
  return app.Run(argc, argv);
}
