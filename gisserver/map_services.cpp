#include "gisserver/map_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/text_utils.h"
#include "gisserver/ortho_services.h"
#include "gisserver/raster_services.h"
#include "gisserver/services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/wire.h"

namespace gisserver {

namespace {

constexpr uint32_t kBadRequest = 22;
constexpr uint32_t kSqlFailed = 5;
constexpr uint32_t kMissingFile = 102;

constexpr const char* kArchiveTable =
    "CREATE TABLE IF NOT EXISTS archive_files (archive TEXT NOT NULL, id INTEGER NOT NULL, "
    "name TEXT, stored TEXT, origin TEXT, text1 BLOB, content BLOB, block2 BLOB, "
    "PRIMARY KEY (archive, id))";

service_result fail(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

std::string column_bytes(sqlite3_stmt* st, int i) {
  const void* p = sqlite3_column_blob(st, i);
  return std::string(static_cast<const char*>(p ? p : ""),
                     static_cast<size_t>(sqlite3_column_bytes(st, i)));
}

void bind_blob(sqlite3_stmt* st, int at, std::string_view b) {
  sqlite3_bind_blob(st, at, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

std::string text16(velmo::bin_store& in) {
  const char* t = in.get_string();
  return t ? std::string(t, in.text_length()) : std::string();
}

// Names are keys of plain parts joined by "/" or "\\".
bool is_safe_name(std::string_view name) {
  if (name.find(':') != std::string_view::npos) return false;
  size_t from = 0;
  while (true) {
    const size_t cut = name.find_first_of("/\\", from);
    const std::string_view part = name.substr(from, cut - from);
    if (part.empty() || part == "." || part == "..") return false;
    if (cut == std::string_view::npos) return true;
    from = cut + 1;
  }
}

service_result archive_store_file(gis_database& db, const service_row& s, std::string_view params,
                                  const service_call& call) {
  // Presence bytes are read by hand: the request's markers sit before
  // values whose own layout has none.
  velmo::bin_store in(0);
  in.attach(params.data(), static_cast<uint32_t>(params.size()));
  if (in.get_byte() != 1) return fail(kBadRequest, "Nome del file mancante");
  const std::string name = text16(in);
  if (!is_safe_name(name)) return fail(kBadRequest, "Nome del file non valido: " + name);
  const uint8_t* content = nullptr;
  uint32_t content_length = 0;
  if (in.get_byte() == 1) in.get_blob(&content, &content_length);
  if (content == nullptr) return fail(kBadRequest, "Contenuto del file mancante");
  std::string text1;
  if (in.get_byte() == 1) text1 = text16(in);
  const uint8_t* block = nullptr;
  uint32_t block_length = 0;
  if (in.get_byte() == 1) in.get_blob(&block, &block_length);
  const uint64_t file_bytes = uint64_t(content_length) + block_length + text1.size() + name.size();
  if (file_bytes > uint64_t(std::max<int64_t>(0, call.settings.archive_file_bytes)))
    return fail(kBadRequest, "File troppo grande: " + std::to_string(file_bytes) +
                                 " byte, al massimo " +
                                 std::to_string(call.settings.archive_file_bytes));

  // The next number and the row in one statement: two workers storing at
  // once never take the same id.
  statement put(db.handle(),
                "INSERT INTO archive_files SELECT ?1, COALESCE(MAX(id), 0) + 1, ?3, ?4, ?5, ?6, "
                "?7, ?8 FROM archive_files WHERE archive = ?1 RETURNING id");
  put.bind(1, s.name).bind(3, name).bind(4, velmo::current_datetime_text());
  put.bind(5, std::string("gisserver"));
  bind_blob(put.get(), 6, text1);
  bind_blob(put.get(), 7, std::string_view(reinterpret_cast<const char*>(content), content_length));
  bind_blob(put.get(), 8, std::string_view(reinterpret_cast<const char*>(block), block_length));
  if (put.step() != SQLITE_ROW) return fail(kSqlFailed, sqlite3_errmsg(db.handle()));
  const int64_t id = put.integer(0);
  if (put.step() != SQLITE_DONE) return fail(kSqlFailed, sqlite3_errmsg(db.handle()));
  velmo::bin_store row(0);
  row.put_int(static_cast<int32_t>(id));
  return pack_rows(row, 1);
}

service_result archive_fetch_file(gis_database& db, const service_row& s, std::string_view params) {
  velmo::bin_store in(0);
  in.attach(params.data(), static_cast<uint32_t>(params.size()));
  const int32_t id = in.get_byte() == 1 ? in.get_int() : 0;
  const std::string requested = in.get_byte() == 1 ? text16(in) : std::string();
  statement get(db.handle(),
                "SELECT stored, origin, text1, content, block2, id FROM archive_files "
                "WHERE archive = ?1 AND (id = ?2 OR (?2 = 0 AND name = ?3))");
  get.bind(1, s.name).bind(2, int64_t(id)).bind(3, requested);
  if (get.step() != SQLITE_ROW) return fail(kMissingFile, "Requested file does not exists");
  velmo::bin_store row(0);
  row.put_int(static_cast<int32_t>(get.integer(5)));
  row.put_string(requested);
  row.put_string(get.text(0));
  row.put_string(get.text(1));
  row.put_string(column_bytes(get.get(), 2));
  const std::string content = column_bytes(get.get(), 3);
  row.put_blob(content.data(), static_cast<uint32_t>(content.size()));
  const std::string block2 = column_bytes(get.get(), 4);
  row.put_blob(block2.data(), static_cast<uint32_t>(block2.size()));
  return pack_rows(row, 1);
}

// The rights bits an "archive:N" handler asks of stores (0 for "archive").
int32_t store_rights(std::string_view handler) {
  const size_t colon = handler.find(':');
  return colon == std::string_view::npos ? 0 : velmo::string_to_int(handler.substr(colon + 1));
}

service_result archive_handler(gis_database& db, const service_row& s, int32_t kind,
                               std::string_view params, const service_call& call) {
  if (kind != 10) {
    const int32_t needed = store_rights(s.handler);
    if ((call.rights & needed) != needed) return fail(kNoRights, kNoRightsText);
  }
  if (!create_archive_table(db)) return fail(kSqlFailed, db.error());
  return kind == 10 ? archive_fetch_file(db, s, params) : archive_store_file(db, s, params, call);
}

// The kind as the server received it, then the parameters as expanded.
service_result echo_kind_handler(gis_database&, const service_row&, int32_t kind,
                                 std::string_view params, const service_call&) {
  answer_writer w;
  w.u8(0)
      .u32(static_cast<uint32_t>(params.size() + 4))
      .u32(static_cast<uint32_t>(kind))
      .raw(params);
  return {1, w.str()};
}

}  // namespace

bool create_archive_table(gis_database& db) { return db.exec(kArchiveTable); }

map_handler find_map_handler(std::string_view name) {
  if (name == "archive" || velmo::starts_with(name, "archive:")) return &archive_handler;
  if (name == "echo_kind") return &echo_kind_handler;
  if (name == "coverages") return &coverages_handler;
  if (velmo::starts_with(name, "ortho_image:")) return &ortho_image_handler;
  if (name == "foto_tile") return &foto_tile_handler;
  if (name == "shift_particella") return &shift_particella_handler;
  return nullptr;
}

}  // namespace gisserver
