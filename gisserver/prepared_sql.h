// Every SQL text the server prepares passes through note_prepared_sql(), so
// that a test can keep those its services prepare and check how SQLite
// plans to run them.
//
// Keeping is off unless a test turns it on; then the texts prepared while a
// service runs on the thread (a prepared_sql_scope lives) are kept once
// each, in memory, until taken. Any thread may call these.
#pragma once

#include <string>
#include <vector>

namespace gisserver {

// Marks the thread as running a service while it lives.
class prepared_sql_scope {
 public:
  prepared_sql_scope();
  ~prepared_sql_scope();
  prepared_sql_scope(const prepared_sql_scope&) = delete;
  prepared_sql_scope& operator=(const prepared_sql_scope&) = delete;
};

void note_prepared_sql(const char* sql);
void keep_prepared_sql(bool on);
// The texts kept since keeping began or the last call, sorted; the store
// is emptied.
std::vector<std::string> take_prepared_sql();

}  // namespace gisserver
