// The server's side of the service catalogue: the column and parameter
// texts of the database and the catalogue bytes sent for a capability level.
//
// Column list text: entries separated by ",", each NAME:TYPE[:SIZE[:FLAGS]]
// (TYPE a value type code 0..15). Parameter lists text: lists separated by
// "|", each a column list text. Example: "id:2,name:3:30,shape:6".
//
// Catalogue bytes (before zlib; little-endian; counted text = u16 + bytes):
//   level >= 3: s16 n, n counted texts; s16 m, m counted field names
//   u32 number of services, then per service:
//     counted name; level >= 1: counted title; level >= 3: s16 number + 1;
//     s16 kind; u32 flags; u16 columns + entries;
//     u16 lists, per list u16 entries + entries
//   level >= 1: u32 groups, per group: counted name, counted title,
//     s16 number, u16 count, count counted service names
//   u8 login method
//   entry: u8 type, u32 size, then the name (level < 3: counted text;
//     level >= 3: u32 index into the field names), level >= 2: u8 flags
// Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gisserver/database.h"

namespace gisserver {

struct field_entry {
  std::string name;  // UTF-8
  uint8_t type = 0;
  uint32_t size = 0;
  uint8_t flags = 0;
};

// Parses a column list text; false on a malformed entry.
bool parse_fields(const std::string& text, std::vector<field_entry>& out);
bool parse_parameter_lists(const std::string& text, std::vector<std::vector<field_entry>>& out);

// The flags a value type has by default (date 4; 11, 12, 14: 8).
uint8_t default_flags(uint8_t type);

struct catalogue_input {
  std::vector<service_row> services;
  std::vector<group_row> groups;
  int32_t login_method = 0;
  std::vector<std::string> texts;  // catalogue texts of level 3 and up
};

// The unpacked catalogue for a level 0..4; false when a service's column or
// parameter text is malformed.
bool encode_catalogue(const catalogue_input& in, int level, std::string& out);

}  // namespace gisserver
