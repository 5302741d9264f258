#include "gisserver/demo_console.h"

#include <filesystem>
#include <fstream>
#include <iterator>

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

namespace {

std::string repository_text(int32_t port) {
  return std::string(
             "<server>\n"
             "  <name>Demo</name>\n"
             "  <ip>127.0.0.1</ip>\n"
             "  <port>") +
         std::to_string(port) +
         "</port>\n"
         "  <resource></resource>\n"
         "  <application>" +
         kMainApplication +
         "</application>\n"
         "  <application>" +
         kConsoleApplication +
         "</application>\n"
         "  <application>" +
         kRegistryApplication +
         "</application>\n"
         "  <default_username>demo</default_username>\n"
         "</server>\n";
}

}  // namespace

bool keep_demo_repository_port(const std::string& db_path, int32_t port, std::string& why) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(db_path).parent_path() / "repository" / "demo.config";
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // no demo list beside this database
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const size_t at = text.find("<port>"), end = text.find("</port>");
  if (at == std::string::npos || end == std::string::npos || end < at) return true;
  const std::string written = text.substr(at + 6, end - at - 6);
  if (written.empty() || written.size() > 5 ||
      written.find_first_not_of("0123456789") != std::string::npos)
    return true;
  // Only the list as the demo wrote it: one a person edited stays theirs.
  if (text != repository_text(std::stoi(written)) || std::stoi(written) == port) return true;
  const fs::path next = file.string() + ".new";
  std::ofstream out(next, std::ios::binary | std::ios::trunc);
  out << repository_text(port);
  out.close();
  std::error_code ec;
  if (out) fs::rename(next, file, ec);
  if (!out || ec) {
    fs::remove(next, ec);
    why = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool write_demo_repository(const std::string& folder, std::string& why) {
  const std::filesystem::path dir = std::filesystem::path(folder) / "repository";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / "demo.config";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << repository_text(kDemoRepositoryPort);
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
