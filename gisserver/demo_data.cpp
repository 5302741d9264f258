#include "gisserver/demo_data.h"

#include "gisserver/demo_console.h"
#include "gisserver/demo_map.h"
#include "gisserver/demo_map_sheets.h"
#include "gisserver/demo_municipality.h"
#include "gisserver/demo_peoplebook.h"
#include "gisserver/demo_unar_island.h"
#include "gisserver/demo_wine_lists.h"
#include "gisserver/field_work_services.h"
#include "gisserver/lock_services.h"
#include "gisserver/ortho_services.h"
#include "gisserver/raster_services.h"
#include "gisserver/save_services.h"
#include "gisserver/table_indexes.h"
#include "gisserver/terrain_services.h"
#include "gisserver/unar_services.h"
#include "gisserver/vino_services.h"
#include "gisserver/worklist_services.h"

namespace gisserver {

bool build_demo(gis_database& db, std::string& why) {
  // The municipality makes the application and its users; the map layer,
  // note, photo and archive services of the map control join them, and
  // the editing lock's services with the second technician, the save's,
  // the tree units and the code picker's lists.
  if (!db.put_application({kMainApplication, 0, 2})) {
    why = db.error();
    return false;
  }
  return build_demo_municipality(db, why) && put_lock_demo(db, kMainApplication, why) &&
         put_save_services(db, kMainApplication, why) && put_unar_demo(db, kMainApplication, why) &&
         put_unar_island_demo(db, why) && put_field_work_demo(db, kMainApplication, why) &&
         put_vino_demo(db, kMainApplication, why) && build_demo_map(db, kMainApplication, why) &&
         build_ortho_services(db, kMainApplication, why) && put_map_sheet_demo(db, why) &&
         build_raster_services(db, why) && put_terrain_demo(db, kMainApplication, why) &&
         build_demo_console(db, why) && put_peoplebook_demo(db, kRegistryApplication, why) &&
         put_wine_list_demo(db, kMainApplication, why) &&
         put_worklist_demo(db, kMainApplication, why) && add_table_indexes(db, why);
}

}  // namespace gisserver
