// A write transaction of the server's database taken at its start (BEGIN
// IMMEDIATE), so that what it reads cannot change before it writes, whoever
// else holds the file; rolled back unless committed. Inside a transaction
// already it nests as a savepoint of that one, so an action can call
// another that takes its own (the save releases its lock this way).
//
// One per call on the database's thread (see gisserver/database.h).
#pragma once

#include <sqlite3.h>

#include "gisserver/database.h"

namespace gisserver {

class write_transaction {
 public:
  explicit write_transaction(gis_database& db) : db_(db) {
    outer_ = sqlite3_get_autocommit(db_.handle()) != 0;
    ok_ = db_.exec(outer_ ? "BEGIN IMMEDIATE" : "SAVEPOINT edit_lock");
  }
  ~write_transaction() {
    if (ok_ && !done_) db_.exec(outer_ ? "ROLLBACK" : "ROLLBACK TO edit_lock; RELEASE edit_lock");
  }
  write_transaction(const write_transaction&) = delete;
  write_transaction& operator=(const write_transaction&) = delete;
  bool ok() const { return ok_; }
  bool commit() { return done_ = db_.exec(outer_ ? "COMMIT" : "RELEASE edit_lock"); }

 private:
  gis_database& db_;
  bool outer_ = true;
  bool ok_ = false;
  bool done_ = false;
};

}  // namespace gisserver
