#include "console/repository/command_catalogue.h"

#include <fstream>
#include <sstream>

#include "console/repository/tag_readers.h"
#include "core/files.h"
#include "core/text_utils.h"

namespace velmo {

namespace {

// The first value of `tag` in a block, looked for line by line.
std::string first_value(const std::string& block, const std::string& tag) {
  const std::string closing = "</" + tag.substr(1);
  std::istringstream in(block);
  std::string line, value;
  while (std::getline(in, line))
    if (read_tag_value(tag, line, in, closing, value)) return value;
  return {};
}

void parse_group(const std::string& block, command_catalogue& c) {
  catalogue_group g;
  g.name = first_value(block, "<name>");
  g.description = to_wide(first_value(block, "<description>"));
  c.groups.push_back(std::move(g));
}

void parse_client(const std::string& block, command_catalogue& c) {
  catalogue_client k;
  k.name = first_value(block, "<name>");
  k.description = to_wide(first_value(block, "<description>"));
  k.file = first_value(block, "<file>");
  c.clients.push_back(std::move(k));
}

// A value that begins with a number (after blanks, an optional sign).
bool starts_numeric(const std::string& text) {
  const std::string t = trim(text);
  size_t at = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  return at < t.size() && t[at] >= '0' && t[at] <= '9';
}

void parse_command(const std::string& block, command_catalogue& c) {
  catalogue_command cmd;
  int32_t found_group = -1;
  std::istringstream in(block);
  std::string line, value;
  while (std::getline(in, line)) {
    if (cmd.name.empty() && read_tag_value("<name>", line, in, "</name>", cmd.name)) continue;
    if (cmd.description.empty() &&
        read_tag_value("<description>", line, in, "</description>", value)) {
      cmd.description = to_wide(value);
      continue;
    }
    if (cmd.function.empty() && read_tag_value("<function>", line, in, "</function>", cmd.function))
      continue;
    if (cmd.fid == -1 && read_tag_value("<fid>", line, in, "</fid>", value)) {
      if (starts_numeric(value)) cmd.fid = string_to_int(value);
      continue;
    }
    if (cmd.group == 0 && read_tag_value("<group>", line, in, "</group>", value)) {
      for (size_t i = 0; found_group < 0 && i < c.groups.size(); ++i)
        if (c.groups[i].name == value) found_group = cmd.group = int32_t(i);
      continue;
    }
    if (cmd.client == 0 && read_tag_value("<client>", line, in, "</client>", value)) {
      for (size_t i = 0; i < c.clients.size(); ++i)
        if (c.clients[i].name == value) cmd.client = int32_t(i);
      continue;
    }
    if (read_tag_block("<step>", line, in, "</step>", value)) {
      cmd.steps.push_back(first_value(value, "<name>"));
      continue;
    }
    if (read_tag_block("<req>", line, in, "</req>", value)) {
      cmd.requirements.push_back(
          {to_lower(first_value(value, "<type>")), to_lower(first_value(value, "<description>"))});
      continue;
    }
  }
  c.commands.push_back(std::move(cmd));
  if (found_group >= 0)
    c.groups[size_t(found_group)].commands.push_back(uint32_t(c.commands.size() - 1));
}

}  // namespace

void read_command_catalogue(std::istream& in, command_catalogue& catalogue) {
  std::string line, block;
  while (std::getline(in, line)) {
    if (read_tag_block("<group>", line, in, "</group>", block)) {
      parse_group(block, catalogue);
    } else if (read_tag_block("<client>", line, in, "</client>", block)) {
      parse_client(block, catalogue);
    } else {
      read_tag_block("<command>", line, in, "</command>", block);
    }
  }
  in.clear();
  in.seekg(0);
  while (std::getline(in, line))
    if (read_tag_block("<command>", line, in, "</command>", block)) parse_command(block, catalogue);
}

catalogue_store::catalogue_store(std::string folder) : folder_(add_trailing_backslash(folder)) {}

void catalogue_store::read(const std::string& application) {
  command_catalogue& entry = catalogue(application);
  if (application.find_first_of("/\\") != std::string::npos) return;
  std::ifstream in(folder_ + "client." + application + ".config", std::ios::binary);
  if (in) read_command_catalogue(in, entry);
}

command_catalogue& catalogue_store::catalogue(const std::string& application) {
  return catalogues_[application];
}

}  // namespace velmo
