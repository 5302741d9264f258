#include "console/repository/server_repository.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "console/repository/tag_readers.h"
#include "core/files.h"
#include "core/text_utils.h"
#include "platform/base/folders.h"

namespace velmo {

namespace {

void read_auth(const std::string& text, std::map<std::string, std::string>& auth) {
  for (const std::string& item : split(text, ";\t\r\n")) {
    const std::vector<std::string> pieces = split(item, ":=");
    if (pieces.size() >= 2) auth.emplace(pieces[0], pieces[1]);
  }
}

// The field tags of an open block, in the order they are tried; true when
// one took the line.
bool read_field(std::string& line, std::istream& in, server_config& s) {
  std::string value;
  if (s.name.empty() && read_tag_value("<name>", line, in, "</name>", s.name)) return true;
  if (s.address.empty() && read_tag_value("<ip>", line, in, "</ip>", s.address)) return true;
  if (s.resource.empty() && read_tag_value("<resource>", line, in, "</resource>", s.resource))
    return true;
  if (s.port == 80 && read_tag_value("<port>", line, in, "</port>", value)) {
    const std::string digits = trim(value);
    if (!digits.empty() && digits[0] >= '0' && digits[0] <= '9') s.port = string_to_int(digits);
    return true;
  }
  if (read_tag_value("<application>", line, in, "</application>", value)) {
    s.applications.insert(value);
    return true;
  }
  if (s.default_user_name.empty() &&
      read_tag_value("<default_username>", line, in, "</default_username>", s.default_user_name))
    return true;
  if (s.connection_auth.empty() &&
      read_tag_value("<connection_auth>", line, in, "</connection_auth>", value)) {
    read_auth(value, s.connection_auth);
    return true;
  }
  return false;
}

}  // namespace

std::string repository_folder() {
  const std::string named = env_get("TARNO_REPOSITORY");
  if (!named.empty() && is_directory(named)) return named;
  if (is_directory("repository")) {
    const std::string here = current_folder();
    return here.empty() ? std::string("repository") : add_trailing_backslash(here) + "repository";
  }
  return platform::data_path_for("c:\\tarno\\repository");
}

void read_server_list(std::istream& in, const std::string& source,
                      std::vector<server_config>& servers) {
  std::optional<server_config> open;
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (open) read_field(line, in, *open);
    if (starts_with(line, "<server>")) {
      open.emplace();
      open->name.clear();  // a block names nothing until its <name>
      open->source = source;
    }
    if (open && starts_with(line, "</server>")) {
      servers.push_back(std::move(*open));
      open.reset();
    }
  }
}

server_repository::server_repository() : server_repository(repository_folder()) {}

server_repository::server_repository(std::string folder) : folder_(std::move(folder)) { load(); }

void server_repository::load() {
  std::vector<std::string> files;
  find_files(nullptr, files, folder_, "*.config", false);
  std::sort(files.begin(), files.end());
  for (const std::string& path : files) {
    std::ifstream in(path, std::ios::binary);
    if (in) read_server_list(in, path, servers_);
  }
}

}  // namespace velmo
