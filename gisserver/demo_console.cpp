#include "gisserver/demo_console.h"

#include <filesystem>
#include <fstream>

#include "gisserver/demo_download.h"
#include "gisserver/demo_municipality.h"
#include "gisserver/demo_upload.h"

namespace gisserver {

bool build_demo_console(gis_database& db, std::string& why) {
  for (const char* app : {kConsoleApplication, kRegistryApplication}) {
    if (!db.put_application({app, 0, 2})) {
      why = db.error();
      return false;
    }
  }
  for (const char* app : {kConsoleApplication, kMainApplication, kRegistryApplication}) {
    if (!db.set_announcement(app, app)) {
      why = db.error();
      return false;
    }
  }
  return build_demo_download(db, kConsoleApplication, why) &&
         build_demo_upload(db, kConsoleApplication, why);
}

bool write_demo_repository(const std::string& folder, std::string& why) {
  const std::filesystem::path dir = std::filesystem::path(folder) / "repository";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / "demo.config";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "<server>\n"
         "  <name>Demo</name>\n"
         "  <ip>127.0.0.1</ip>\n"
         "  <port>8080</port>\n"
         "  <resource></resource>\n"
         "  <application>"
      << kMainApplication
      << "</application>\n"
         "  <application>"
      << kConsoleApplication
      << "</application>\n"
         "  <application>"
      << kRegistryApplication
      << "</application>\n"
         "  <default_username>demo</default_username>\n"
         "</server>\n";
  out.close();
  if (!out) {
    why = "cannot write " + file.string();
    return false;
  }
  const std::filesystem::path catalogue =
      dir / (std::string("client.") + kConsoleApplication + ".config");
  std::ofstream commands(catalogue, std::ios::binary | std::ios::trunc);
  commands << demo_download_catalogue() << demo_upload_catalogue();
  commands.close();
  if (!commands) {
    why = "cannot write " + catalogue.string();
    return false;
  }
  return true;
}

}  // namespace gisserver
