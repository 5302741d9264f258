#include "gisserver/demo_upload.h"

#include <sqlite3.h>

#include "gisserver/demo_municipality.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/upload_services.h"

namespace gisserver {

bool build_demo_upload(gis_database& db, const std::string& application, std::string& why) {
  if (!put_upload_services(db, application, kMainApplication, why)) return false;
  statement overlay(db.handle(),
                    "INSERT OR IGNORE INTO tvlt_overlay_condiz VALUES(?1, 'Condizionalita 2008')");
  overlay.bind(1, kDemoConditionOverlay);
  if (overlay.step() != SQLITE_DONE ||
      !db.exec("INSERT OR IGNORE INTO sequences VALUES('CAMPO_SEQ', 30000);"
               "INSERT OR IGNORE INTO sequences VALUES('POCKET_GPSPOINTS_SEQ', 40000);")) {
    why = sqlite3_errmsg(db.handle());
    return false;
  }
  return true;
}

std::string demo_upload_catalogue() {
  return "<group>\n  <name>Carico</name>\n  <description>Carico</description>\n</group>\n"
         "<client>\n  <name>tvlt_carica</name>\n  <description>Carico dei dati di "
         "campo</description>\n  <file>tvlt_carica.dll</file>\n</client>\n"
         "<command>\n  <name>carica</name>\n  <description>Carico dei dati di campo"
         "</description>\n  <function>carica</function>\n  <fid>3</fid>\n"
         "  <group>Carico</group>\n  <client>tvlt_carica</client>\n"
         "  <step>\n    <name>get_folder</name>\n  </step>\n"
         "  <step>\n    <name>carica_dati</name>\n  </step>\n"
         "  <step>\n    <name>operazione_terminata</name>\n  </step>\n"
         "  <req>\n    <type>path</type>\n    <description>Cartella di scarico</description>\n"
         "  </req>\n</command>\n";
}

}  // namespace gisserver
