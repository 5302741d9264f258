// Vineloader, the wine list loader: one application object, run to its end.
#include "winelists/vineloader/vineloader_dlg.h"

int main(int argc, char** argv) {
  velmo::CVineloaderApp app;
  return app.Run(argc, argv);
}
