// The service catalogue of a connection: one descriptor per service the
// connection's application may call, service groups, and the login method.
//
// Catalogue bytes (after zlib; little-endian; counted text = u16 + bytes;
// "level" is the session's capability level when the request was made; the
// first field the bytes do not hold whole ends the decode as a cut
// catalogue: what was read so far stays (a service or group whose name is
// cut is left out), every field after it reads as 0 or empty, and no
// count is walked further):
//   level >= 3: s16 n, n counted texts (catalogue texts); s16 m, m counted
//               texts (field names); a count of 0 or less means none
//   u32 number of services; per service:
//     counted name; level >= 1: counted title; level >= 3: s16 number
//     (stored less one); s16 kind; u32 flags; u16 columns, column entries;
//     u16 parameter lists, per list u16 entries and the entries
//   level >= 1: u32 groups; per group: counted name, counted title, s16
//     number, u16 count, count counted service names
//   u8 login method
//   entry: u8 type code (normalised as typed_value does), u32 size (kept as
//     16 bits), name (level < 3: a counted text, its index in the field
//     names, new names appended; level >= 3: u32 index), level >= 2: u8
//     flags replacing the normalised ones
// A level-3 name index beyond the field names makes the catalogue invalid.
//
// Descriptors are shared: replies keep their descriptor alive across a
// catalogue reload. Plain data; one thread at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/typed_value.h"

namespace velmo {

class server_connection;

struct service_descriptor {
  std::string name;
  std::string title;
  int32_t number = -1;
  uint32_t name_hash = 0;
  server_connection* connection = nullptr;
  std::vector<typed_value> columns;
  std::vector<std::vector<typed_value>> parameter_lists;
  uint32_t flags = 0;
  int32_t kind = 0;
};

struct service_group {
  std::string name;
  std::string title;
  int32_t number = 0;
  std::vector<std::shared_ptr<service_descriptor>> services;
};

struct service_catalogue {
  std::map<std::string, std::shared_ptr<service_descriptor>> services;
  std::map<std::string, std::unique_ptr<service_group>> groups;
  std::vector<std::string> catalogue_texts;
  std::vector<std::string> field_names;
  int32_t login_method = 0;
};

// Decodes unpacked catalogue bytes of a level; false when they are invalid.
bool decode_catalogue(std::string_view bytes, int32_t level, server_connection* owner,
                      service_catalogue& out);

// The column specification text of a descriptor's columns: "id int,name
// string(30)"; columns of types 6, 7 and 10 to 14 are left out.
std::string schema_text(const service_descriptor& service,
                        const std::vector<std::string>& field_names);

}  // namespace velmo
