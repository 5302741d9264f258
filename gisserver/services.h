// Running a service: decoding its parameters, answering it by SQL or by a
// C++ handler, and packing the reply in the form the clients read.
//
// Parameters arrive as a value store in marker mode, one value per entry of
// the service's first parameter list (presence byte 0 = null). Requests of
// kinds 4, 9, 14 and 18 carry them compressed: u32 length of the zlib
// stream, then the stream; one that expands beyond the server's parameter
// limit is refused with code 27 before more is taken.
//
// SQL services bind the parameters as SQL parameters, never as text: by
// position (?1, ?2 ...) and by name (:NAME of the list entry); :user and
// :rights are the logged-in user's, :server the HTTP front's ADDRESS:PORT.
// Their rows become the reply rows.
//
// Reply forms (payload of a complete reply; little-endian):
//   rows   data block: u8 0, u32 row count, u32 packed size, zlib stream of
//          the rows. A row: when column 0 has type 6, a presence byte and
//          u32 n + n bytes of geometry blob; then per further column a
//          presence byte (0 null) and the value by its type code: 0 u8,
//          1 s16, 2 s32, 3 u16 n + bytes, 5 f64, 6 u32 n + bytes, 8 u16
//          year + month, day, hour, minute, second bytes, 9 u32 n + 2n bytes
//          UTF-16LE, 15 u32 n + bytes; codes 4, 11, 12, 14 carry nothing and
//          7, 10 and 13 are sent as null.
//   raw    u8 0, u32 n, n bytes: the first value of the first row.
//   value  u8 0, u32 n, u32 n, n bytes: the same as a value block.
// A failure is a status block: s8 1, u32 code, u16 n + n bytes of text.
// Rows are deflated at zlib's fastest level as they are read, a piece at a
// time, into the very buffer the poll answer goes out in: the packed rows
// follow kAnswerHead spare bytes that the engine fills with the answer's
// own head, so a reply is neither held unpacked whole nor copied again.
//
// Handlers: "sequence" (one row: the next number of the server's sequence),
// "echo" (the parameter bytes as they arrived, in the service's form),
// "strict:..." (strictly decoded parameters, see entity_services.h).
//
// A runner belongs to one thread with its connection (a service worker's).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/bin_store.h"
#include "core/zlib_buffer.h"
#include "gisserver/database.h"

struct sqlite3_stmt;  // declared by <sqlite3.h>

namespace gisserver {

class statement;  // gisserver/sqlite_statement.h

// Rights bits: consulting and changing; the rights error every runner gives.
inline constexpr int32_t kRightRead = 1;
inline constexpr int32_t kRightWrite = 2;
inline constexpr uint32_t kNoRights = 13;
inline constexpr const char* kNoRightsText = "Diritti insufficienti";

// Bytes before a packed reply for the poll answer's head ("tol", u8
// status, u32 n).
inline constexpr size_t kAnswerHead = 8;

struct service_result {
  uint8_t status = 1;   // 1 complete, 2 failed
  std::string payload;  // reply data, or a status block, after `head` spare bytes
  size_t head = 0;
  std::string_view bytes() const { return std::string_view(payload).substr(head); }
};

// What services may use of the server besides the database.
struct service_settings {
  int64_t archive_file_bytes = int64_t(64) << 20;  // largest file an archive store takes
  // Compressed parameters expand to at most this; more is refused (code 27).
  int64_t param_bytes = int64_t(64) << 20;
  std::string server_address;  // "ADDRESS:PORT" of the HTTP front; bound as :server
};

// The acting user of a request and the server's settings, for handlers.
struct service_call {
  const std::string& user;
  int32_t rights = 0;
  const service_settings& settings;
};

// A status block with a code and a text (UTF-8, sent in the wire's code page).
std::string status_block(uint32_t code, const std::string& text);

// The reply forms above, for every runner: one value of a row (column i of
// the statement's current row) by its type code, the data block of packed
// rows, and the raw or value form of one value.
void put_value(velmo::bin_store& out, int type, sqlite3_stmt* st, int i);
// Binds the caller's :user, :rights and :server where the statement has them.
void bind_caller(statement& st, const service_call& call);
service_result pack_rows(const velmo::bin_store& rows, uint32_t count);
std::string pack_single(const std::string& form, std::string_view bytes);

// A data block built row by row: values go into row(), end_row() counts the
// row and deflates what has gathered once it passes a piece.
class row_packer {
 public:
  row_packer();
  velmo::bin_store& row() { return piece_; }
  void end_row();
  uint32_t count() const { return count_; }
  // The data block after kAnswerHead spare bytes; a failure when zlib
  // refused.
  service_result finish();

 private:
  void flush();
  velmo::bin_store piece_;
  velmo::zlib_deflater deflater_;
  std::string out_;
  uint32_t count_ = 0;
  bool ok_ = true;
};

class service_runner {
 public:
  explicit service_runner(gis_database& db) : db_(db) {}
  // Runs a service for the acting user; `params` as they arrived (still
  // compressed for the compressing kinds).
  service_result run(const service_row& service, int32_t kind, std::string_view params,
                     const service_call& call);

 private:
  gis_database& db_;
};

}  // namespace gisserver
