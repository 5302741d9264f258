// TvViewer, the field viewer: one application object run to its end.
#include "fieldviewer/app/tvviewer_app.h"

int main(int argc, char** argv) {
  velmo::CTvViewerApp app;
  return app.Run(argc, argv);
}
