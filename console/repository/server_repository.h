// The repository server lists: the GIS servers the programs may log in to,
// described in the "*.config" text files of the repository folder. No
// program writes them.
//
// Folder (repository_folder): TARNO_REPOSITORY when it names an existing
// folder; else "repository" under the current folder, when it exists (given
// as an absolute path, so a later change of the current folder does not
// move it); else <data>/tarno/repository, unchecked.
//
// File format, read line by line, each line trimmed (tag notation of
// console/repository/tag_readers.h):
//
//   <server>                       opens a block (the line must begin so)
//     <name>Demo</name>            one-value tags, any order, values may
//     <ip>127.0.0.1</ip>           run over several lines:
//     <resource>gis</resource>       name, ip, resource, default_username
//     <port>8080</port>              and connection_auth: the first wins;
//     <application>tvlt</application>  port: the first other than 80;
//     <default_username>demo</default_username>  application: all, a set
//     <connection_auth>a=1;b:2</connection_auth>
//   </server>                      closes it; the server is listed
//
// connection_auth is split at ";", tab and line ends into items, each at
// ":" and "=" into key and value (the first of a key wins; an item without
// both is skipped). A port value not beginning with a digit (after blanks)
// changes nothing. A block that a new "<server>" line cuts, or that its
// file does not close, is dropped; text outside blocks is ignored. Field
// tags are tried only while a block is open, before the line is tested for
// "<server>", so "<server><name>x</name>" opens a block without a name.
//
// Files are read in name order, blocks in file order. A missing folder or
// an unreadable file gives fewer servers; nothing is reported. A plain
// value once built; safe to share.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "server/server_config.h"

namespace velmo {

std::string repository_folder();

// Appends the servers of one file's text; `source` becomes each one's
// source.
void read_server_list(std::istream& in, const std::string& source,
                      std::vector<server_config>& servers);

class server_repository {
 public:
  // Reads repository_folder().
  server_repository();
  // Reads the given folder.
  explicit server_repository(std::string folder);

  const std::string& folder() const { return folder_; }
  const std::vector<server_config>& servers() const { return servers_; }
  size_t count() const { return servers_.size(); }
  const server_config& at(size_t index) const { return servers_.at(index); }

 private:
  void load();

  std::string folder_;
  std::vector<server_config> servers_;
};

}  // namespace velmo
