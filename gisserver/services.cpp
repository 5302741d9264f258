#include "gisserver/services.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/bin_store.h"
#include "core/coding.h"
#include "core/value_types.h"
#include "core/zlib_buffer.h"
#include "gisserver/catalogue_format.h"
#include "gisserver/entity_services.h"
#include "gisserver/map_services.h"
#include "gisserver/prepared_sql.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/wire.h"
#include "platform/base/codepage.h"

namespace gisserver {

namespace {

enum : uint32_t {
  kBadParameters = 22,
  kSqlFailed = 5,
  kNoHandler = 38,
  kTooLarge = 27,
};

struct param_value {
  const field_entry* entry = nullptr;
  bool null = true;
  int64_t integer = 0;
  double number = 0;
  std::string text;  // UTF-8 texts and dates, bytes of blocks
  bool is_blob = false;
};

bool is_compressed_kind(int32_t kind) { return kind == 4 || kind == 9 || kind == 14 || kind == 18; }

// Expands compressed parameters to at most `limit` bytes: 0 done, else
// the zlib result (kZlibOverLimit beyond the limit).
int expand(std::string_view in, std::string& out, size_t limit) {
  payload_reader r(in);
  uint32_t n;
  std::string_view stream;
  if (!r.u32(n) || !r.bytes(n, stream)) return -3;
  std::vector<uint8_t> plain;
  const int rc = velmo::zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(stream.data()),
                                            stream.size(), plain, 0, limit);
  if (rc != 0) return rc;
  out.assign(reinterpret_cast<const char*>(plain.data()), plain.size());
  return 0;
}

bool decode_parameters(std::string_view bytes, const std::vector<field_entry>& list,
                       std::vector<param_value>& out) {
  payload_reader r(bytes);
  for (const field_entry& e : list) {
    param_value v;
    v.entry = &e;
    uint8_t present;
    if (!r.u8(present)) return false;
    if (present != 0) {
      v.null = false;
      uint8_t b;
      uint16_t s;
      uint32_t i;
      std::string_view raw;
      switch (e.type) {
        case velmo::vt_byte: if (!r.u8(b)) return false; v.integer = b; break;
        case velmo::vt_short:
          if (!r.u16(s)) return false;
          v.integer = static_cast<int16_t>(s);
          break;
        case velmo::vt_int: if (!r.u32(i)) return false; v.integer = static_cast<int32_t>(i); break;
        case velmo::vt_text:
          if (!r.u16(s) || !r.bytes(s, raw)) return false;
          v.text = platform::cp1252_to_utf8(raw);
          break;
        case velmo::vt_double:
        case velmo::vt_bare_double:
          if (!r.bytes(8, raw)) return false;
          v.number = velmo::decode_double(raw.data());
          break;
        case velmo::vt_date: {
          uint16_t year;
          std::string_view rest;
          if (!r.u16(year) || !r.bytes(5, rest)) return false;
          char buf[32];
          std::snprintf(buf, sizeof buf, "%04u%02u%02u%02u%02u%02u", year, uint8_t(rest[0]),
                        uint8_t(rest[1]), uint8_t(rest[2]), uint8_t(rest[3]), uint8_t(rest[4]));
          v.text = buf;
          break;
        }
        case velmo::vt_wide_text: {
          if (!r.u32(i) || i > r.left() / 2 || !r.bytes(size_t(i) * 2, raw)) return false;
          std::u16string w(i, u'\0');
          std::memcpy(w.data(), raw.data(), raw.size());
          v.text = platform::utf16_to_utf8(w);
          break;
        }
        case velmo::vt_block:
          if (!r.u32(i) || !r.bytes(i, raw)) return false;
          v.text.assign(raw);
          v.is_blob = true;
          break;
        default:
          return false;  // a parameter type the server does not take
      }
    }
    out.push_back(std::move(v));
  }
  return true;
}

}  // namespace

// One SQL value of a row as the column's type code.
void put_value(velmo::bin_store& out, int type, sqlite3_stmt* st, int i) {
  bool null = i >= sqlite3_column_count(st) || sqlite3_column_type(st, i) == SQLITE_NULL;
  if (type == velmo::vt_text_list || type == velmo::vt_wide_text_list || type == velmo::vt_box)
    null = true;
  out.put_byte(null ? 0 : 1);
  if (null) return;
  auto bytes = [&] {
    const void* p = sqlite3_column_blob(st, i);
    return std::string(static_cast<const char*>(p ? p : ""),
                       static_cast<size_t>(sqlite3_column_bytes(st, i)));
  };
  auto text = [&] {
    const unsigned char* p = sqlite3_column_text(st, i);
    return std::string(p ? reinterpret_cast<const char*>(p) : "",
                       static_cast<size_t>(sqlite3_column_bytes(st, i)));
  };
  switch (type) {
    case velmo::vt_byte: out.put_byte(static_cast<uint8_t>(sqlite3_column_int(st, i))); break;
    case velmo::vt_short: out.put_short(static_cast<uint16_t>(sqlite3_column_int(st, i))); break;
    case velmo::vt_int: out.put_int(sqlite3_column_int(st, i)); break;
    case velmo::vt_text: {
      std::string t = platform::utf8_to_cp1252(text());
      out.put_chars(t.data(), static_cast<uint32_t>(std::min<size_t>(t.size(), 65535)));
      break;
    }
    case velmo::vt_double: out.put_double(sqlite3_column_double(st, i)); break;
    case velmo::vt_long_text:
    case velmo::vt_block: {
      std::string b = bytes();
      out.put_blob(b.data(), static_cast<uint32_t>(b.size()));
      break;
    }
    case velmo::vt_date: {
      std::string t = text();  // YYYYMMDD[HHMISS]
      auto num = [&](size_t at, size_t n) {
        return at + n <= t.size() ? std::atoi(t.substr(at, n).c_str()) : 0;
      };
      out.put_short(static_cast<uint16_t>(num(0, 4)));
      for (size_t at : {4, 6, 8, 10, 12}) out.put_byte(static_cast<uint8_t>(num(at, 2)));
      break;
    }
    case velmo::vt_wide_text: {
      std::u16string w = platform::utf8_to_utf16(text());
      out.put_int(static_cast<int32_t>(w.size()));
      out.put_bytes(w.data(), static_cast<uint32_t>(w.size() * 2));
      break;
    }
    default:
      break;  // 4, 11, 12, 14 and above 15: nothing follows
  }
}

void bind_caller(statement& st, const service_call& call) {
  if (int at = st.parameter_index(":user"); at > 0) st.bind(at, call.user);
  if (int at = st.parameter_index(":rights"); at > 0) st.bind(at, int64_t(call.rights));
  if (int at = st.parameter_index(":server"); at > 0) st.bind(at, call.settings.server_address);
}

// Binds each value to its slot by position (bare "?" slots) and by name
// (":name"), and the caller's ":user", ":rights" and ":server".
void bind_values(statement& st, const std::vector<param_value>& values, const service_call& call) {
  auto bind = [&](int at, const param_value& v) {
    if (at <= 0) return;
    if (v.null) {
      st.bind_null(at);
    } else if (v.is_blob) {
      st.bind_blob(at, v.text);
    } else if (v.entry->type == velmo::vt_text || v.entry->type == velmo::vt_date ||
               v.entry->type == velmo::vt_wide_text) {
      st.bind(at, v.text);
    } else if (v.entry->type == velmo::vt_double || v.entry->type == velmo::vt_bare_double) {
      st.bind_double(at, v.number);
    } else {
      st.bind(at, v.integer);
    }
  };
  const int slots = st.parameter_count();
  for (size_t i = 0; i < values.size(); ++i) {
    const int at = static_cast<int>(i) + 1;
    const char* slot_name = at <= slots ? st.parameter_name(at) : "";
    if (at <= slots && (slot_name == nullptr || slot_name[0] == '?')) bind(at, values[i]);
    bind(st.parameter_index(":" + values[i].entry->name), values[i]);
  }
  bind_caller(st, call);
}

bool read_rows(statement& st, const std::vector<field_entry>& columns, row_packer& rows) {
  sqlite3_stmt* raw = st.get();
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c == 0 && columns[0].type == velmo::vt_long_text) {
        bool null = sqlite3_column_type(raw, 0) == SQLITE_NULL;
        rows.row().put_byte(null ? 0 : 1);
        if (!null) {
          const void* p = sqlite3_column_blob(raw, 0);
          rows.row().put_blob(p, static_cast<uint32_t>(sqlite3_column_bytes(raw, 0)));
        }
        continue;
      }
      put_value(rows.row(), columns[c].type, raw, static_cast<int>(c));
    }
    rows.end_row();
  }
  return rc == SQLITE_DONE;
}

// The first column of the first row (raw and value forms); false on an
// SQL error.
bool read_first(statement& st, std::string& first) {
  sqlite3_stmt* raw = st.get();
  bool seen = false;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) {
    if (seen || sqlite3_column_count(raw) == 0) continue;
    const void* p = sqlite3_column_blob(raw, 0);
    first.assign(static_cast<const char*>(p ? p : ""),
                 static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    seen = true;
  }
  return rc == SQLITE_DONE;
}

// Rows gather this much before they are deflated.
constexpr uint32_t kPackPiece = 256u << 10;
// The data block's own head: u8 0, u32 rows, u32 packed size.
constexpr size_t kBlockHead = 9;

row_packer::row_packer() : piece_(0), deflater_(velmo::kZlibFastestLevel) {
  out_.assign(kAnswerHead + kBlockHead, '\0');
}

void row_packer::flush() {
  ok_ = ok_ && deflater_.add(piece_.data(), piece_.size(), out_);
  piece_.reset();
}

void row_packer::end_row() {
  ++count_;
  if (piece_.size() >= kPackPiece) flush();
}

service_result row_packer::finish() {
  flush();
  ok_ = ok_ && deflater_.finish(out_);
  if (!ok_ || out_.size() - kAnswerHead - kBlockHead > 0xFFFFFFFFu)
    return {2, status_block(kSqlFailed, "Risposta non compressa")};
  char* head = out_.data() + kAnswerHead;
  head[0] = 0;
  velmo::encode_fixed32(head + 1, count_);
  velmo::encode_fixed32(head + 5, static_cast<uint32_t>(out_.size() - kAnswerHead - kBlockHead));
  return {1, std::move(out_), kAnswerHead};
}

service_result pack_rows(const velmo::bin_store& rows, uint32_t count) {
  row_packer p;
  p.row().put_bytes(rows.data(), rows.size());
  service_result r = p.finish();
  if (r.status == 1) velmo::encode_fixed32(r.payload.data() + kAnswerHead + 1, count);
  return r;
}

std::string pack_single(const std::string& form, std::string_view bytes) {
  answer_writer w;
  w.u8(0).u32(static_cast<uint32_t>(bytes.size()));
  if (form == "value") w.u32(static_cast<uint32_t>(bytes.size()));
  w.raw(bytes);
  return w.str();
}

namespace {

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

}  // namespace

std::string status_block(uint32_t code, const std::string& text) {
  answer_writer w;
  w.u8(1).u32(code).counted_text(platform::utf8_to_cp1252(text));
  return w.str();
}

service_result service_runner::run(const service_row& s, int32_t kind, std::string_view arrived,
                                   const service_call& call) {
  const prepared_sql_scope in_service;
  if (s.fail_code != 0) return failure(static_cast<uint32_t>(s.fail_code), s.fail_text);
  if ((call.rights & s.rights) != s.rights) return failure(kNoRights, kNoRightsText);
  std::string params(arrived);
  if (is_compressed_kind(kind)) {
    const size_t limit = static_cast<size_t>(std::max<int64_t>(0, call.settings.param_bytes));
    const int rc = expand(arrived, params, limit);
    if (rc == velmo::kZlibOverLimit)
      return failure(kTooLarge, "Parametri troppo grandi: oltre " + std::to_string(limit >> 20) +
                                    " MiB espansi");
    if (rc != 0) return failure(kBadParameters, "Parametri non validi");
  }
  if (is_strict_handler(s.handler)) return run_strict_service(db_, s, params, call);
  std::vector<std::vector<field_entry>> lists;
  std::vector<field_entry> columns;
  if (!parse_parameter_lists(s.parameters, lists) || !parse_fields(s.columns, columns))
    return failure(kBadParameters, "Servizio mal definito");
  std::vector<param_value> values;
  if (!lists.empty() && !decode_parameters(params, lists[0], values))
    return failure(kBadParameters, "Parametri non validi");

  if (map_handler handler = find_map_handler(s.handler)) return handler(db_, s, kind, params, call);
  if (s.handler == "echo") {
    if (s.reply_form != "rows") return {1, pack_single(s.reply_form, params)};
    velmo::bin_store rows(0);
    rows.put_byte(1);
    rows.put_blob(params.data(), static_cast<uint32_t>(params.size()));
    return pack_rows(rows, 1);
  }
  std::string sql = s.sql;
  if (s.handler == "sequence") {
    // One statement, so that two workers never read the same number.
    sql =
        "INSERT INTO meta VALUES('sequence', '1') ON CONFLICT(key) DO UPDATE SET "
        "value = CAST(value AS INTEGER) + 1 RETURNING CAST(value AS INTEGER)";
  } else if (!s.handler.empty()) {
    return failure(kNoHandler, "Gestore sconosciuto: " + s.handler);
  }
  if (sql.empty()) return failure(kNoHandler, "Servizio senza risposta");

  statement st(db_.handle(), sql.c_str());
  if (!st.ok()) return failure(kSqlFailed, sqlite3_errmsg(db_.handle()));
  bind_values(st, values, call);
  if (s.reply_form != "rows") {
    std::string first;
    if (!read_first(st, first)) return failure(kSqlFailed, sqlite3_errmsg(db_.handle()));
    return {1, pack_single(s.reply_form, first)};
  }
  row_packer rows;
  if (!read_rows(st, columns, rows)) return failure(kSqlFailed, sqlite3_errmsg(db_.handle()));
  return rows.finish();
}

}  // namespace gisserver
