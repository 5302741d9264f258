// What a recordset keeps for writing its records back to the server: the
// description of the server source it shows (the source's name and its
// reply columns, each with its name) and the setup of its two store
// fillers (a default field list and named constants). The map control's
// store filler (mapctl/store_filler.h) writes values from such a setup;
// core only keeps it, so it needs nothing of the map control or the server
// client.
//
// Ownership: a recordset shares its source description (the server's
// catalogue may be reloaded meanwhile) and owns its two setups.
// Thread-safety: plain values; the recordset's thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/typed_value.h"

namespace velmo {

// A server source as a recordset keeps it: its name and its reply columns
// in reply order, each a copy of the catalogue's typed value with its name.
struct source_description {
  std::string name;
  std::vector<filler_field> columns;
};

// The part of a store filler that lives with a recordset: the field list
// used when a fill is given none, and the constants that "c:" words name.
class filler_setup {
 public:
  // The default field list text (comma-separated field words).
  std::string field_list;

  // Appends the constant; its name now finds this one, also when an
  // earlier constant had the same name.
  void add_field(const typed_value& value, std::string name);
  // The constant of that exact name, or null.
  const filler_field* find(std::string_view name) const;
  const std::vector<filler_field>& fields() const { return fields_; }

 private:
  std::vector<filler_field> fields_;
  std::map<std::string, size_t, std::less<>> index_;
};

}  // namespace velmo
