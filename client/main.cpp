// TolmviewV2, the main program: one application object, run to its end.
#include "client/tolmview_app.h"

int main(int argc, char** argv) {
  velmo::CTolmviewV2App app;
  return app.Run(argc, argv);
}
