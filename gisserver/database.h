// The GIS server's data: one SQLite database holding users, applications,
// the services of each application's catalogue, service groups and the
// server's own tables for service data.
//
// Texts in the database are UTF-8; the protocol layer converts them to and
// from the wire's code page. Every statement binds its values as SQL
// parameters. A gis_database object owns its connection and is used by one
// thread at a time (the protocol engine under its lock, each service worker
// on a connection of its own); interrupt() alone may come from any thread.
//
// The catalogue (applications, services, service groups) carries a
// generation, meta key 'catalogue', that triggers raise on every change to
// those tables, whoever makes it: a server keeps the catalogue it read
// until the generation moves.
//
// The connection stays opaque here; the server's own sources that run SQL
// on it include gisserver/sqlite_statement.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;  // the SQLite connection, declared by <sqlite3.h>

namespace gisserver {

struct user_row {
  std::string name;
  std::string md5_hex;         // MD5 hex of the password
  std::string method1_secret;  // the password itself, kept only for users that log in
                               // with method 1 (empty otherwise)
  int32_t rights = 0;
};

struct application_row {
  std::string name;
  int32_t level = 0;         // lowest catalogue level the application is served at
  int32_t login_method = 0;  // last byte of its catalogue
};

struct service_row {
  int64_t id = 0;
  std::string application;  // "" serves every application
  std::string name;
  std::string title;
  int32_t kind = 1;
  uint32_t flags = 0;
  std::string columns;     // column list text (see catalogue_format.h)
  std::string parameters;  // parameter lists text
  std::string sql;         // SQL that answers the service, or ""
  std::string handler;     // name of a C++ handler, or ""
  int32_t delay_polls = 0; // polls answered "not complete" before the reply
  int32_t fail_code = 0;   // non-zero: the service fails with this code
  std::string fail_text;
  std::string reply_form = "rows";  // "rows", "raw" or "value" (see services.h)
  int32_t rights = 0;      // rights bits the acting user must hold
};

struct group_row {
  std::string application;
  std::string name;
  std::string title;
  int32_t number = 0;
  std::vector<std::string> services;
};

class gis_database {
 public:
  gis_database() = default;
  ~gis_database();
  gis_database(const gis_database&) = delete;
  gis_database& operator=(const gis_database&) = delete;

  // Opens an existing database (create = false) or creates an empty one
  // with the server's tables (create = true, refused when the file exists).
  // A file SQLite cannot read as a database is reported in SQLite's words
  // ("damaged database ...: file is not a database"); a database without
  // the server's tables as "not a gisserver database".
  bool open(const std::string& path, bool create);
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  sqlite3* handle() { return db_; }

  // Readers and one writer at a time across connections (write-ahead log);
  // false when the file cannot be switched (the old locking then holds).
  bool share_between_connections();
  // Puts the catalogue generation and its triggers into a database made
  // before they existed; false when it cannot be written.
  bool mark_catalogue_changes();
  // The catalogue generation, -1 when the database has none.
  int64_t catalogue_generation();
  // Moves whenever another connection has committed or this one changed
  // rows (SQLite's data version and this connection's change count).
  std::pair<int64_t, int64_t> change_mark();
  // Ends the statement running on this connection, from any thread.
  void interrupt();
  // Statements of this connection stop (as interrupted) while `flag` is
  // true; null removes the check. The flag must outlive the connection.
  void stop_when(const std::atomic<bool>* flag);

  bool put_user(const user_row& u);
  std::optional<user_row> find_user(const std::string& name);
  bool put_application(const application_row& a);
  std::vector<application_row> applications();
  bool put_service(const service_row& s);
  // The service of exactly that application ("" the one for every
  // application) leaves the catalogue, or fails from now on with the code
  // and text (code 0: answers again), keeping the rest of its row; false
  // when there is no such service.
  bool remove_service(const std::string& application, const std::string& name);
  bool set_service_failure(const std::string& application, const std::string& name,
                           int32_t code, const std::string& text);
  // The services of an application (its own and those for every application),
  // in id order.
  std::vector<service_row> services_of(const std::string& application);
  bool put_group(const group_row& g);
  std::vector<group_row> groups_of(const std::string& application);
  // The hello announces the application as the connection "conn:GROUP.NAME";
  // an empty group announces it no more.
  bool set_announcement(const std::string& application, const std::string& group);
  // (group, application) of every announced application, by application.
  std::vector<std::pair<std::string, std::string>> announcements();

  // Runs SQL text without results (schema and demo data); false on error.
  bool exec(const std::string& sql);

 private:
  bool fail();
  sqlite3* db_ = nullptr;
  std::string path_;
  std::string error_;
};

}  // namespace gisserver
