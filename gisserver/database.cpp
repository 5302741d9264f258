#include "gisserver/database.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

const char* const kSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
INSERT INTO meta VALUES('schema', '1');
CREATE TABLE users(
  name TEXT PRIMARY KEY,
  md5_hex TEXT NOT NULL,
  method1_secret TEXT NOT NULL DEFAULT '',
  rights INTEGER NOT NULL DEFAULT 0);
CREATE TABLE applications(
  name TEXT PRIMARY KEY,
  level INTEGER NOT NULL DEFAULT 0,
  login_method INTEGER NOT NULL DEFAULT 0);
CREATE TABLE services(
  id INTEGER PRIMARY KEY,
  application TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL,
  title TEXT NOT NULL DEFAULT '',
  kind INTEGER NOT NULL DEFAULT 1,
  flags INTEGER NOT NULL DEFAULT 0,
  columns TEXT NOT NULL DEFAULT '',
  parameters TEXT NOT NULL DEFAULT '',
  sql TEXT NOT NULL DEFAULT '',
  handler TEXT NOT NULL DEFAULT '',
  delay_polls INTEGER NOT NULL DEFAULT 0,
  fail_code INTEGER NOT NULL DEFAULT 0,
  fail_text TEXT NOT NULL DEFAULT '',
  reply_form TEXT NOT NULL DEFAULT 'rows',
  rights INTEGER NOT NULL DEFAULT 0,
  UNIQUE(application, name));
CREATE TABLE service_groups(
  application TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL,
  title TEXT NOT NULL DEFAULT '',
  number INTEGER NOT NULL DEFAULT 0,
  services TEXT NOT NULL DEFAULT '',
  PRIMARY KEY(application, name));
)sql";

// Added after the first databases were made: created by every open.
const char* const kAnnouncements =
    "CREATE TABLE IF NOT EXISTS announcements("
    "application TEXT PRIMARY KEY, group_name TEXT NOT NULL)";

// The catalogue generation and the triggers that raise it.
std::string catalogue_marks() {
  std::string sql = "INSERT OR IGNORE INTO meta VALUES('catalogue', '0');\n";
  for (const char* table : {"applications", "services", "service_groups"})
    for (const char* change : {"INSERT", "UPDATE", "DELETE"})
      sql += std::string("CREATE TRIGGER IF NOT EXISTS catalogue_") + table + "_" + change +
             " AFTER " + change + " ON " + table +
             " BEGIN UPDATE meta SET value = CAST(value AS INTEGER) + 1 "
             "WHERE key = 'catalogue'; END;\n";
  return sql;
}

// How long a statement waits for another connection's write lock.
constexpr int kBusyMs = 5000;
constexpr int kBusyStepMs = 5;

// SQLite's codes for a file it cannot read as a database.
bool is_damage(int code) {
  code &= 0xFF;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

std::vector<std::string> split_names(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text + ",") {
    if (c == ',') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c != ' ') {
      cur += c;
    }
  }
  return out;
}

}  // namespace

gis_database::~gis_database() {
  if (db_ != nullptr) sqlite3_close(db_);
}

bool gis_database::fail() {
  error_ = db_ ? sqlite3_errmsg(db_) : "no database";
  return false;
}

bool gis_database::open(const std::string& path, bool create) {
  std::error_code ec;
  bool exists = std::filesystem::exists(path, ec);
  if (create && exists) {
    error_ = "the database already exists: " + path;
    return false;
  }
  if (!create && !exists) {
    error_ = "no such database: " + path;
    return false;
  }
  if (create && path != ":memory:") {
    // Its users' digests log in without the password: the file is its
    // owner's alone from the first byte (SQLite gives its side files the
    // same mode).
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ec);
    if (ec) {
      error_ = "cannot make " + path + " private: " + ec.message();
      return false;
    }
  }
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  path_ = path;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) return fail();
  sqlite3_busy_timeout(db_, kBusyMs);
  if (create) return exec(kSchema) && exec(catalogue_marks()) && exec(kAnnouncements);
  statement st(db_, "SELECT value FROM meta WHERE key = 'schema'");
  const int rc = st.ok() ? st.step() : sqlite3_errcode(db_);
  if (rc == SQLITE_ROW) return exec(kAnnouncements);
  if (is_damage(rc) || is_damage(sqlite3_extended_errcode(db_)))
    error_ = "damaged database " + path + ": " + sqlite3_errmsg(db_);
  else error_ = "not a gisserver database: " + path;
  return false;
}

bool gis_database::share_between_connections() {
  statement st(db_, "PRAGMA journal_mode = WAL");
  return st.step() == SQLITE_ROW && st.text(0) == "wal";
}

bool gis_database::mark_catalogue_changes() { return exec(catalogue_marks()); }

int64_t gis_database::catalogue_generation() {
  statement st(db_, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'catalogue'");
  return st.step() == SQLITE_ROW ? st.integer(0) : -1;
}

std::pair<int64_t, int64_t> gis_database::change_mark() {
  statement st(db_, "PRAGMA data_version");
  return {st.step() == SQLITE_ROW ? st.integer(0) : -1, sqlite3_total_changes64(db_)};
}

void gis_database::interrupt() {
  if (db_ != nullptr) sqlite3_interrupt(db_);
}

void gis_database::stop_when(const std::atomic<bool>* flag) {
  if (db_ == nullptr) return;
  void* f = const_cast<std::atomic<bool>*>(flag);
  if (flag == nullptr) {
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    sqlite3_busy_timeout(db_, kBusyMs);
    return;
  }
  // Checked every thousand virtual machine steps: a long query ends soon
  // after the flag turns, whatever statement it is in.
  sqlite3_progress_handler(
      db_, 1000,
      [](void* f) -> int { return static_cast<const std::atomic<bool>*>(f)->load() ? 1 : 0; }, f);
  // A wait for another writer's lock ends on the flag too.
  sqlite3_busy_handler(
      db_,
      [](void* f, int tries) -> int {
        if (static_cast<const std::atomic<bool>*>(f)->load() || tries * kBusyStepMs >= kBusyMs)
          return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(kBusyStepMs));
        return 1;
      },
      f);
}

bool gis_database::exec(const std::string& sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    error_ = msg ? msg : "SQL error";
    sqlite3_free(msg);
    return false;
  }
  return true;
}

bool gis_database::put_user(const user_row& u) {
  statement st(db_,
               "INSERT INTO users(name, md5_hex, method1_secret, rights) VALUES(?1, ?2, ?3, ?4) "
               "ON CONFLICT(name) DO UPDATE SET md5_hex = ?2, method1_secret = ?3, rights = ?4");
  st.bind(1, u.name).bind(2, u.md5_hex).bind(3, u.method1_secret).bind(4, u.rights);
  return st.step() == SQLITE_DONE || fail();
}

std::optional<user_row> gis_database::find_user(const std::string& name) {
  statement st(db_, "SELECT name, md5_hex, method1_secret, rights FROM users WHERE name = ?1");
  st.bind(1, name);
  if (st.step() != SQLITE_ROW) return std::nullopt;
  return user_row{st.text(0), st.text(1), st.text(2), static_cast<int32_t>(st.integer(3))};
}

bool gis_database::put_application(const application_row& a) {
  statement st(db_,
               "INSERT INTO applications(name, level, login_method) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(name) DO UPDATE SET level = ?2, login_method = ?3");
  st.bind(1, a.name).bind(2, a.level).bind(3, a.login_method);
  return st.step() == SQLITE_DONE || fail();
}

std::vector<application_row> gis_database::applications() {
  std::vector<application_row> out;
  statement st(db_, "SELECT name, level, login_method FROM applications ORDER BY name");
  while (st.step() == SQLITE_ROW)
    out.push_back({st.text(0), static_cast<int32_t>(st.integer(1)),
                   static_cast<int32_t>(st.integer(2))});
  return out;
}

bool gis_database::put_service(const service_row& s) {
  statement st(db_,
               "INSERT INTO services(application, name, title, kind, flags, columns, parameters, "
               "sql, handler, delay_polls, fail_code, fail_text, reply_form, rights) "
               "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14) "
               "ON CONFLICT(application, name) DO UPDATE SET title = ?3, kind = ?4, flags = ?5, "
               "columns = ?6, parameters = ?7, sql = ?8, handler = ?9, delay_polls = ?10, "
               "fail_code = ?11, fail_text = ?12, reply_form = ?13, rights = ?14");
  st.bind(1, s.application).bind(2, s.name).bind(3, s.title).bind(4, s.kind);
  st.bind(5, static_cast<int64_t>(s.flags)).bind(6, s.columns).bind(7, s.parameters);
  st.bind(8, s.sql).bind(9, s.handler).bind(10, s.delay_polls).bind(11, s.fail_code);
  st.bind(12, s.fail_text).bind(13, s.reply_form).bind(14, s.rights);
  return st.step() == SQLITE_DONE || fail();
}

bool gis_database::remove_service(const std::string& application, const std::string& name) {
  statement st(db_, "DELETE FROM services WHERE application = ?1 AND name = ?2");
  st.bind(1, application).bind(2, name);
  if (st.step() != SQLITE_DONE) return fail();
  if (sqlite3_changes(db_) != 0) return true;
  error_ = "no service " + name;
  return false;
}

bool gis_database::set_service_failure(const std::string& application, const std::string& name,
                                       int32_t code, const std::string& text) {
  statement st(db_,
               "UPDATE services SET fail_code = ?3, fail_text = ?4 "
               "WHERE application = ?1 AND name = ?2");
  st.bind(1, application).bind(2, name).bind(3, code).bind(4, text);
  if (st.step() != SQLITE_DONE) return fail();
  if (sqlite3_changes(db_) != 0) return true;
  error_ = "no service " + name;
  return false;
}

std::vector<service_row> gis_database::services_of(const std::string& application) {
  std::vector<service_row> out;
  statement st(db_,
               "SELECT id, application, name, title, kind, flags, columns, parameters, sql, "
               "handler, delay_polls, fail_code, fail_text, reply_form, rights FROM services "
               "WHERE application = ?1 OR application = '' ORDER BY id");
  st.bind(1, application);
  while (st.step() == SQLITE_ROW) {
    service_row s;
    s.id = st.integer(0);
    s.application = st.text(1);
    s.name = st.text(2);
    s.title = st.text(3);
    s.kind = static_cast<int32_t>(st.integer(4));
    s.flags = static_cast<uint32_t>(st.integer(5));
    s.columns = st.text(6);
    s.parameters = st.text(7);
    s.sql = st.text(8);
    s.handler = st.text(9);
    s.delay_polls = static_cast<int32_t>(st.integer(10));
    s.fail_code = static_cast<int32_t>(st.integer(11));
    s.fail_text = st.text(12);
    s.reply_form = st.text(13);
    s.rights = static_cast<int32_t>(st.integer(14));
    out.push_back(std::move(s));
  }
  return out;
}

bool gis_database::put_group(const group_row& g) {
  std::string names;
  for (const auto& n : g.services) names += (names.empty() ? "" : ",") + n;
  statement st(db_,
               "INSERT INTO service_groups(application, name, title, number, services) "
               "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(application, name) DO UPDATE SET "
               "title = ?3, number = ?4, services = ?5");
  st.bind(1, g.application).bind(2, g.name).bind(3, g.title).bind(4, g.number).bind(5, names);
  return st.step() == SQLITE_DONE || fail();
}

bool gis_database::set_announcement(const std::string& application, const std::string& group) {
  statement st(db_, group.empty() ? "DELETE FROM announcements WHERE application = ?1"
                                  : "INSERT INTO announcements(application, group_name) "
                                    "VALUES(?1, ?2) ON CONFLICT(application) DO UPDATE SET "
                                    "group_name = ?2");
  st.bind(1, application);
  if (!group.empty()) st.bind(2, group);
  return st.step() == SQLITE_DONE || fail();
}

std::vector<std::pair<std::string, std::string>> gis_database::announcements() {
  std::vector<std::pair<std::string, std::string>> out;
  statement st(db_, "SELECT group_name, application FROM announcements ORDER BY application");
  while (st.step() == SQLITE_ROW) out.emplace_back(st.text(0), st.text(1));
  return out;
}

std::vector<group_row> gis_database::groups_of(const std::string& application) {
  std::vector<group_row> out;
  statement st(db_,
               "SELECT application, name, title, number, services FROM service_groups "
               "WHERE application = ?1 OR application = '' ORDER BY rowid");
  st.bind(1, application);
  while (st.step() == SQLITE_ROW)
    out.push_back({st.text(0), st.text(1), st.text(2), static_cast<int32_t>(st.integer(3)),
                   split_names(st.text(4))});
  return out;
}

}  // namespace gisserver
