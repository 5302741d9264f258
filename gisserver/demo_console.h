// The demo's part for the data console and its plug-ins: their application
// "tvlt", the connections the hello announces (tvlt, tolmviewv2 and
// vonk_manager, each under its own name) and the repository server list
// the programs read, "repository/demo.config" beside the database:
//
//   <server> "Demo", ip 127.0.0.1, port 8080, empty resource, the three
//   applications, default user "demo".
//
// `gisserver serve` puts the port it serves into that list, so the programs
// reach the demo on whatever port it runs (keep_demo_repository_port).
//
// and beside it the command catalogue of "tvlt", "client.tvlt.config"
// (demo_download.h), with the download plug-in's commands.
//
// Not thread-safe: one call at a time on the database.
#pragma once

#include <cstdint>
#include <string>

#include "gisserver/database.h"

namespace gisserver {

inline constexpr const char* kConsoleApplication = "tvlt";
inline constexpr const char* kRegistryApplication = "vonk_manager";

// The applications and announcements, and the download plug-in's services
// and data (demo_download.h); false with a reason.
bool build_demo_console(gis_database& db, std::string& why);
// Writes `folder`/repository/demo.config and client.tvlt.config ("" is the
// current folder); false with a reason.
bool write_demo_repository(const std::string& folder, std::string& why);
inline constexpr int32_t kDemoRepositoryPort = 8080;
// When "repository/demo.config" beside the database `db_path` is the list
// the demo wrote (for any port), names `port` in it, written whole; a list
// that is missing or was edited by hand is left alone. False with a reason
// when it could not be written.
bool keep_demo_repository_port(const std::string& db_path, int32_t port, std::string& why);

}  // namespace gisserver
