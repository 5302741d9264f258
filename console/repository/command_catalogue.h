// The command catalogue of an application: the text file "client." +
// application + ".config" of the repository folder (server_repository.h),
// which lists groups of commands, clients (the step plug-in libraries that
// carry them out) and commands. Records refer to each other by index.
//
// File format, read line by line, every line trimmed, in the tag notation
// of console/repository/tag_readers.h. Three kinds of block, each opened by
// a line beginning with its tag and closed by a line ending with its
// closing tag; inside, one-value tags one per line in any order, the first
// occurrence of each winning:
//
//   <group> <name>g1</name> <description>Scarico</description> </group>
//   <client> <name>c1</name> <description>..</description>
//            <file>tvlt_scarica.dll</file> </client>
//   <command>
//     <name>n</name> <description>Scarico dati</description>
//     <function>scarica</function> <fid>1</fid>
//     <group>g1</group> <client>c1</client>
//     <step><name>Scelta cartella</name></step>         any number
//     <req><type>PATH</type><description>..</description></req>  any number
//   </command>
//
// Lines outside blocks are ignored. Two passes: every group and client is
// read first, then the commands, so a command may stand before the group
// and client it names. A command's group is the first group of that exact
// name (its index is appended to that group's command list; a name that
// matches no group files the command nowhere, group index 0); its client
// the last client of that exact name found by its first <client> tag that
// matches (index 0 when none does). A <fid> not beginning with a number
// leaves -1. Requirement types and descriptions are lower-cased; a step
// without a name counts as an empty name. Descriptions are converted from
// Windows-1252 to UTF-16.
//
// Memory grows with the text read. Plain values; one thread at a time.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace velmo {

struct catalogue_group {
  std::string name;
  std::u16string description;
  std::vector<uint32_t> commands;  // indexes into the commands, file order
};

struct catalogue_client {
  std::string name;
  std::u16string description;
  std::string file;  // the step plug-in library, as written
};

struct catalogue_requirement {
  std::string type;  // lower-cased: "path", "file", "logfile"
  std::string description;
};

struct catalogue_command {
  std::string name;
  std::u16string description;
  int32_t group = 0;
  int32_t client = 0;
  std::string function;
  int32_t fid = -1;
  std::vector<std::string> steps;
  std::vector<catalogue_requirement> requirements;
};

struct command_catalogue {
  std::vector<catalogue_group> groups;
  std::vector<catalogue_client> clients;
  std::vector<catalogue_command> commands;
};

// Appends the records of one catalogue text; `in` must be seekable (it is
// read twice).
void read_command_catalogue(std::istream& in, command_catalogue& catalogue);

// The catalogues of the applications, read from one repository folder.
class catalogue_store {
 public:
  explicit catalogue_store(std::string folder);

  const std::string& folder() const { return folder_; }
  // Reads the application's catalogue file into its entry (made empty when
  // missing), appending to what the entry holds. A missing file adds
  // nothing; so does an application name holding a folder separator, which
  // would name a file outside the folder.
  void read(const std::string& application);
  // The application's entry, made empty when missing.
  command_catalogue& catalogue(const std::string& application);

 private:
  std::string folder_;  // ends with a separator
  std::map<std::string, command_catalogue> catalogues_;
};

}  // namespace velmo
