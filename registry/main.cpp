// Peoplebook, the registry program: one application object, run to its end.
#include "registry/peoplebook_startup.h"

int main(int argc, char** argv) {
  velmo::CPeoplebookApp app;
  app.set_argument_area(argc, argv);
  return app.Run(argc, argv);
}
