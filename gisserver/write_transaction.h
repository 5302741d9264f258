// A write transaction taken at its start (BEGIN IMMEDIATE), so that what
// it reads cannot change before it writes, whoever else holds the file;
// rolled back unless committed. Inside a transaction already it nests as a
// savepoint of that one. Internal to gisserver/, for the services that
// check and write in one step.
//
// Borrows the database; one thread at a time, as the connection.
#pragma once

#include <sqlite3.h>

#include "gisserver/database.h"

namespace gisserver {

class write_transaction {
 public:
  explicit write_transaction(gis_database& db) : db_(db) {
    outer_ = sqlite3_get_autocommit(db_.handle()) != 0;
    ok_ = db_.exec(outer_ ? "BEGIN IMMEDIATE" : "SAVEPOINT write_step");
  }
  ~write_transaction() {
    if (ok_ && !done_) db_.exec(outer_ ? "ROLLBACK" : "ROLLBACK TO write_step; RELEASE write_step");
  }
  write_transaction(const write_transaction&) = delete;
  write_transaction& operator=(const write_transaction&) = delete;

  bool ok() const { return ok_; }
  bool commit() { return done_ = db_.exec(outer_ ? "COMMIT" : "RELEASE write_step"); }

 private:
  gis_database& db_;
  bool outer_ = true;
  bool ok_ = false;
  bool done_ = false;
};

}  // namespace gisserver
