// The import's view of one CSV line of a registry table: its checks by the
// table's field layout, and its record in the import service's stream.
//
// Stream (a value store with presence markers, little-endian):
//   01 01                   list start
//   01 <s32 mode>           0 append, 1 replace
//   01 00                   end of the header list
//   per line: 01 01, the key texts, every field, the user, as texts
//             (01, u16 length, bytes)
//   01 00                   end of the records
// Key fields (from 1): soggetti 3 and 25; schede utente 1; profili utente
// 1 and 2; comuni 1, 5 and 7; cap 1 to 4; vie 1 to 3. A field a short line
// lacks is an empty text for its checks and its key: nothing is read past
// the line's own fields. Pure functions on Windows-1252 texts.
#pragma once

#include <string>
#include <vector>

namespace velmo {

class bin_store;

// Trims the fields in place, checks them by table name ("soggetti",
// "schede utente", "profili utente", "comuni", "cap", "vie"; another name
// checks nothing), puts "01/01/0001" into an empty date of "comuni" and
// appends the user as one more field. The messages, each after a line
// feed; "" for a valid line.
std::string check_registry_record(const std::string& table, std::vector<std::string>& fields,
                                  const std::string& user);

// The stream's header: list start, the mode, end of the list.
void put_import_header(bin_store& stream, int32_t mode);
// One line's record: its keys, then every field as checked (the user
// last).
void put_import_record(bin_store& stream, const std::string& table,
                       const std::vector<std::string>& fields);

}  // namespace velmo
