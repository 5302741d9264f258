#include "gisserver/demo_data.h"

#include "gisserver/demo_municipality.h"

namespace gisserver {

bool build_demo(gis_database& db, std::string& why) {
  if (!db.put_application({"TolmviewV2", 0, 2})) {
    why = db.error();
    return false;
  }
  return build_demo_municipality(db, why);
}

}  // namespace gisserver
