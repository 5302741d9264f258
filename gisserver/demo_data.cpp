#include "gisserver/demo_data.h"

#include "gisserver/demo_map.h"
#include "gisserver/login_check.h"
#include "platform/base/env.h"

namespace gisserver {

bool build_demo(gis_database& db, std::string& why) {
  // The demo password is a setting, not a credential of the code.
  std::string password = platform::env_get("VELMO_DEMO_PASSWORD");
  if (password.empty()) password = "demo";
  bool ok = db.put_application({"TolmviewV2", 0, 2}) &&
            db.put_user({"demo", password_md5(password), "", 1}) &&
            db.put_service({0, "", "get_sequence", "Sequence", 1, 0, "value:2", "", "", "sequence",
                            0, 0, ""});
  if (!ok) {
    why = db.error();
    return false;
  }
  return build_demo_map(db, "TolmviewV2", why);
}

}  // namespace gisserver
