// A prepared SQLite statement that finalises itself: internal to gisserver/,
// for its sources that run SQL on gis_database::handle().
//
// A statement that failed to prepare reports !ok() and steps as SQLITE_ERROR;
// binds on it do nothing. Texts are bound as copies (SQLITE_TRANSIENT). The
// text passes through note_prepared_sql() (gisserver/prepared_sql.h). The
// statement borrows the connection, which must outlive it; one thread at a
// time, as the connection.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "gisserver/prepared_sql.h"

namespace gisserver {

class statement {
 public:
  statement(sqlite3* db, const char* sql) {
    note_prepared_sql(sql);
    sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
  }
  ~statement() { sqlite3_finalize(st_); }
  statement(const statement&) = delete;
  statement& operator=(const statement&) = delete;

  bool ok() const { return st_ != nullptr; }
  sqlite3_stmt* get() { return st_; }  // for the column calls not wrapped here
  statement& bind(int i, const std::string& v) {
    sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  statement& bind(int i, int64_t v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  statement& bind_double(int i, double v) {
    sqlite3_bind_double(st_, i, v);
    return *this;
  }
  statement& bind_blob(int i, const std::string& v) {
    sqlite3_bind_blob(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  statement& bind_null(int i) {
    sqlite3_bind_null(st_, i);
    return *this;
  }
  // Parameter slots: their number, the name of slot i (null for a bare "?"),
  // the slot of a name (0 when none).
  int parameter_count() { return sqlite3_bind_parameter_count(st_); }
  const char* parameter_name(int i) { return sqlite3_bind_parameter_name(st_, i); }
  int parameter_index(const std::string& name) {
    return sqlite3_bind_parameter_index(st_, name.c_str());
  }
  int step() { return st_ ? sqlite3_step(st_) : SQLITE_ERROR; }
  std::string text(int i) {
    const unsigned char* p = sqlite3_column_text(st_, i);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_column_bytes(st_, i)))
             : std::string();
  }
  int64_t integer(int i) { return sqlite3_column_int64(st_, i); }

 private:
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace gisserver
