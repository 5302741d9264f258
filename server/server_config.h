// server_config: one GIS server as the programs know it: the parsed server
// record text of the login road and one "<server>" block of a repository
// server list. Fields in the order the server lists give them; a new record
// is named "server", listens on port 80 and has every other field empty.
// parse_server_record (core/text_utils.h) fills the first four from
// "address;name;resource;port".
//
// A plain value, copied member by member; safe to share once built.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace velmo {

struct server_config {
  std::string address;  // host name or IP address
  std::string name = "server";
  std::string resource;  // the path requests are posted to
  int32_t port = 80;
  std::string default_user_name;
  std::map<std::string, std::string> connection_auth;
  std::set<std::string> applications;
  std::string source;  // the file that defined the server
};

// "address;name;resource;port", the port in decimal.
std::string server_record_text(const server_config& config);

}  // namespace velmo
