#include "gisserver/services.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/bin_store.h"
#include "core/zlib_buffer.h"
#include "gisserver/catalogue_format.h"
#include "gisserver/entity_services.h"
#include "gisserver/wire.h"
#include "platform/base/codepage.h"

namespace gisserver {

namespace {

enum : uint32_t {
  kBadParameters = 22,
  kNoRights = 13,
  kSqlFailed = 5,
  kNoHandler = 38,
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

// Expands compressed parameters; false when they do not expand whole.
bool expand(std::string_view in, std::string& out) {
  payload_reader r(in);
  uint32_t n;
  std::string_view stream;
  if (!r.u32(n) || !r.bytes(n, stream)) return false;
  std::vector<uint8_t> plain;
  if (velmo::zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(),
                                 plain) != 0)
    return false;
  out.assign(reinterpret_cast<const char*>(plain.data()), plain.size());
  return true;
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
        case 0: if (!r.u8(b)) return false; v.integer = b; break;
        case 1: if (!r.u16(s)) return false; v.integer = static_cast<int16_t>(s); break;
        case 2: if (!r.u32(i)) return false; v.integer = static_cast<int32_t>(i); break;
        case 3:
          if (!r.u16(s) || !r.bytes(s, raw)) return false;
          v.text = platform::cp1252_to_utf8(raw);
          break;
        case 5:
        case 11:
          if (!r.bytes(8, raw)) return false;
          std::memcpy(&v.number, raw.data(), 8);
          break;
        case 8: {
          uint16_t year;
          std::string_view rest;
          if (!r.u16(year) || !r.bytes(5, rest)) return false;
          char buf[32];
          std::snprintf(buf, sizeof buf, "%04u%02u%02u%02u%02u%02u", year, uint8_t(rest[0]),
                        uint8_t(rest[1]), uint8_t(rest[2]), uint8_t(rest[3]), uint8_t(rest[4]));
          v.text = buf;
          break;
        }
        case 9: {
          if (!r.u32(i) || i > r.left() / 2 || !r.bytes(size_t(i) * 2, raw)) return false;
          std::u16string w(i, u'\0');
          std::memcpy(w.data(), raw.data(), raw.size());
          v.text = platform::utf16_to_utf8(w);
          break;
        }
        case 15:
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
  if (type == 7 || type == 10 || type == 13) null = true;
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
    case 0: out.put_byte(static_cast<uint8_t>(sqlite3_column_int(st, i))); break;
    case 1: out.put_short(static_cast<uint16_t>(sqlite3_column_int(st, i))); break;
    case 2: out.put_int(sqlite3_column_int(st, i)); break;
    case 3: {
      std::string t = platform::utf8_to_cp1252(text());
      out.put_chars(t.data(), static_cast<uint32_t>(std::min<size_t>(t.size(), 65535)));
      break;
    }
    case 5: out.put_double(sqlite3_column_double(st, i)); break;
    case 6:
    case 15: {
      std::string b = bytes();
      out.put_blob(b.data(), static_cast<uint32_t>(b.size()));
      break;
    }
    case 8: {
      std::string t = text();  // YYYYMMDD[HHMISS]
      auto num = [&](size_t at, size_t n) {
        return at + n <= t.size() ? std::atoi(t.substr(at, n).c_str()) : 0;
      };
      out.put_short(static_cast<uint16_t>(num(0, 4)));
      for (size_t at : {4, 6, 8, 10, 12}) out.put_byte(static_cast<uint8_t>(num(at, 2)));
      break;
    }
    case 9: {
      std::u16string w = platform::utf8_to_utf16(text());
      out.put_int(static_cast<int32_t>(w.size()));
      out.put_bytes(w.data(), static_cast<uint32_t>(w.size() * 2));
      break;
    }
    default:
      break;  // 4, 11, 12, 14 and above 15: nothing follows
  }
}

std::string pack_rows(const velmo::bin_store& rows, uint32_t count) {
  std::vector<uint8_t> packed;
  velmo::zlib_deflate_buffer(rows.data(), rows.size(), packed);
  answer_writer w;
  w.u8(0).u32(count).u32(static_cast<uint32_t>(packed.size() - 4));
  w.raw(std::string_view(reinterpret_cast<const char*>(packed.data()) + 4, packed.size() - 4));
  return w.str();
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
                                   const std::string& user, int32_t rights) {
  if (s.fail_code != 0) return failure(static_cast<uint32_t>(s.fail_code), s.fail_text);
  if ((rights & s.rights) != s.rights) return failure(kNoRights, "Diritti insufficienti");
  std::string params(arrived);
  if (is_compressed_kind(kind) && !expand(arrived, params))
    return failure(kBadParameters, "Parametri non validi");
  if (is_strict_handler(s.handler)) return run_strict_service(db_, s, params, user, rights);
  std::vector<std::vector<field_entry>> lists;
  std::vector<field_entry> columns;
  if (!parse_parameter_lists(s.parameters, lists) || !parse_fields(s.columns, columns))
    return failure(kBadParameters, "Servizio mal definito");
  std::vector<param_value> values;
  if (!lists.empty() && !decode_parameters(params, lists[0], values))
    return failure(kBadParameters, "Parametri non validi");

  if (s.handler == "echo") {
    if (s.reply_form != "rows") return {1, pack_single(s.reply_form, params)};
    velmo::bin_store rows(0);
    rows.put_byte(1);
    rows.put_blob(params.data(), static_cast<uint32_t>(params.size()));
    return {1, pack_rows(rows, 1)};
  }
  std::string sql = s.sql;
  if (s.handler == "sequence") {
    if (!db_.exec("INSERT INTO meta VALUES('sequence', '1') ON CONFLICT(key) DO UPDATE SET "
                  "value = CAST(value AS INTEGER) + 1"))
      return failure(kSqlFailed, db_.error());
    sql = "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'sequence'";
  } else if (!s.handler.empty()) {
    return failure(kNoHandler, "Gestore sconosciuto: " + s.handler);
  }
  if (sql.empty()) return failure(kNoHandler, "Servizio senza risposta");

  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_.handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    return failure(kSqlFailed, sqlite3_errmsg(db_.handle()));
  auto bind = [&](int at, const param_value& v) {
    if (at <= 0) return;
    if (v.null) {
      sqlite3_bind_null(st, at);
    } else if (v.is_blob) {
      sqlite3_bind_blob(st, at, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
    } else if (v.entry->type == 3 || v.entry->type == 8 || v.entry->type == 9) {
      sqlite3_bind_text(st, at, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
    } else if (v.entry->type == 5 || v.entry->type == 11) {
      sqlite3_bind_double(st, at, v.number);
    } else {
      sqlite3_bind_int64(st, at, v.integer);
    }
  };
  const int slots = sqlite3_bind_parameter_count(st);
  for (size_t i = 0; i < values.size(); ++i) {
    const int at = static_cast<int>(i) + 1;
    const char* slot_name = at <= slots ? sqlite3_bind_parameter_name(st, at) : "";
    if (at <= slots && (slot_name == nullptr || slot_name[0] == '?')) bind(at, values[i]);
    bind(sqlite3_bind_parameter_index(st, (":" + values[i].entry->name).c_str()), values[i]);
  }
  if (int at = sqlite3_bind_parameter_index(st, ":user"); at > 0)
    sqlite3_bind_text(st, at, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
  if (int at = sqlite3_bind_parameter_index(st, ":rights"); at > 0)
    sqlite3_bind_int(st, at, rights);

  velmo::bin_store rows(0);
  uint32_t count = 0;
  std::string first;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (s.reply_form != "rows") {
      if (count == 0 && sqlite3_column_count(st) > 0) {
        const void* p = sqlite3_column_blob(st, 0);
        first.assign(static_cast<const char*>(p ? p : ""),
                     static_cast<size_t>(sqlite3_column_bytes(st, 0)));
      }
      ++count;
      continue;
    }
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c == 0 && columns[0].type == 6) {
        bool null = sqlite3_column_type(st, 0) == SQLITE_NULL;
        rows.put_byte(null ? 0 : 1);
        if (!null) {
          const void* p = sqlite3_column_blob(st, 0);
          rows.put_blob(p, static_cast<uint32_t>(sqlite3_column_bytes(st, 0)));
        }
        continue;
      }
      put_value(rows, columns[c].type, st, static_cast<int>(c));
    }
    ++count;
  }
  std::string err = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_.handle());
  sqlite3_finalize(st);
  if (!err.empty()) return failure(kSqlFailed, err);
  if (s.reply_form != "rows") return {1, pack_single(s.reply_form, first)};
  return {1, pack_rows(rows, count)};
}

}  // namespace gisserver
