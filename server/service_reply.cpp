#include "server/service_reply.h"

#include <cstring>

#include "core/coding.h"
#include "core/hashes.h"
#include "core/reply_rows.h"
#include "core/text_utils.h"
#include "core/zlib_buffer.h"
#include "platform/base/fs.h"
#include "server/server_connection.h"

namespace velmo {

namespace {

constexpr std::string_view kCacheMagic = "VBUF";
constexpr uint32_t kValueThreshold = 10000;

bool u32_at(std::string_view b, size_t at, uint32_t& v) {
  v = 0;
  if (b.size() < at + 4) return false;
  v = decode_fixed32(b.data() + at);
  return true;
}

// The head of a data block: 0 ok (rows and the packed stream set); 1 not a
// data block; 2 no rows; 3 its packed bytes are not all there.
int block_head(std::string_view buffer, uint32_t& rows, std::string_view& packed) {
  rows = 0;
  if (buffer.empty()) return 2;
  if (buffer[0] != 0) return 1;
  uint32_t n = 0;
  u32_at(buffer, 1, rows);
  u32_at(buffer, 5, n);
  if (rows == 0) return 2;
  if (buffer.size() < 9 || n > buffer.size() - 9) return 3;
  packed = buffer.substr(9, n);
  return 0;
}

// 0 ok; 1 not a data block; 2 no rows; 3 cut or corrupt.
int unpack(std::string_view buffer, uint32_t& rows, std::vector<uint8_t>& data) {
  data.clear();
  std::string_view packed;
  if (int rc = block_head(buffer, rows, packed); rc != 0) return rc;
  int rc =
      zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), data);
  return rc == 0 ? 0 : 3;
}

void put_raw(bin_store& store, const void* p, size_t n) {
  store.put_bytes(p, static_cast<uint32_t>(n));
}

}  // namespace

void service_reply::set_payload(std::string bytes) {
  held.reset();
  payload = std::move(bytes);
  payload_length = static_cast<uint32_t>(payload.size());
  has_payload = true;
}

void service_reply::set_payload(std::shared_ptr<const held_answer> bytes) {
  payload.clear();
  held = std::move(bytes);
  payload_length = held ? static_cast<uint32_t>(held->bytes().size()) : 0;
  has_payload = true;
}

bool load_data_block(std::string_view buffer, recordset& rs, std::string_view mapping,
                     const std::vector<typed_value>& columns) {
  uint32_t rows = 0;
  std::string_view packed;
  const int rc = block_head(buffer, rows, packed);
  if (rc == 2) return true;
  if (rc != 0) return false;
  // The expanding window stays with the thread from reply to reply.
  thread_local std::vector<uint8_t> window;
  return load_packed_rows(rs, reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), rows,
                          mapping, columns, window) != packed_rows_result::refused;
}

bool peek_data_block(std::string_view buffer, uint32_t& rows, std::vector<uint8_t>& head,
                     size_t n) {
  head.clear();
  std::string_view packed;
  const int rc = block_head(buffer, rows, packed);
  if (rc == 2) return true;
  if (rc != 0) return false;
  zlib_inflater z(reinterpret_cast<const uint8_t*>(packed.data()), packed.size());
  return z.read(head, n) >= 0;
}

bool inflate_reply_block(std::string_view buffer, uint32_t& rows, std::vector<uint8_t>& data) {
  return unpack(buffer, rows, data) == 0;
}

bool inflate_data_block(std::string_view buffer, uint32_t& rows, std::vector<uint8_t>& data) {
  int rc = unpack(buffer, rows, data);
  return rc == 0 || rc == 2;
}

int8_t read_status_reply(std::string_view buffer, uint32_t& value, std::string* text) {
  value = 0;
  if (buffer.empty()) return 0;
  int8_t status = static_cast<int8_t>(buffer[0]);
  if (status > 0) {
    u32_at(buffer, 1, value);
    if (text != nullptr) {
      text->clear();
      if (buffer.size() >= 7) {
        size_t n = decode_fixed16(buffer.data() + 5);
        if (n <= buffer.size() - 7) text->assign(buffer.substr(7, n));
      }
    }
  }
  return status;
}

int read_into_store(const service_reply& reply, bin_store& store) {
  if (reply.state != reply_complete) return 2;
  std::string_view b = reply.data();
  uint32_t n = 0;
  u32_at(b, 1, n);
  if (b.size() < 5 || n > b.size() - 5) n = 0;
  put_raw(store, b.data() + (n ? 5 : 0), n);
  store.rewind();
  return 0;
}

int read_payload(const service_reply& reply, bin_store& store) {
  if (reply.state != reply_complete) return 2;
  uint32_t rows;
  std::vector<uint8_t> data;
  if (!inflate_reply_block(reply.data(), rows, data)) {
    store.rewind();
    return 4;
  }
  store.put_int(static_cast<int32_t>(rows));
  put_raw(store, data.data(), data.size());
  store.rewind();
  return 0;
}

int read_bytes(const service_reply& reply, bin_store& store) {
  uint32_t rows;
  std::vector<uint8_t> data;
  if (!inflate_data_block(reply.data(), rows, data)) return 2;
  if (rows != 0) {
    put_raw(store, data.data(), data.size());
    store.rewind();
  }
  return 0;
}

int read_value(const service_reply& reply, const std::string& path) {
  if (reply.state != reply_complete) return 2;
  std::string_view b = reply.data();
  uint32_t a = 0, length = 0;
  u32_at(b, 1, a);
  u32_at(b, 5, length);
  if (a < kValueThreshold) return 3;
  // The value must lie whole within its block and the payload.
  if (a > length || b.size() < 9 || length > b.size() - 9) return 3;
  return platform::write_file_atomic(path, b.substr(9, a), 0644) ? 0 : 5;
}

std::string cache_file_path(const server_connection& c, uint32_t cache_id) {
  return c.buffer_folder() + c.name + ulong_to_string(cache_id) + ".buf";
}

bool find_cache_file(const service_descriptor& service, std::string_view params,
                     uint32_t& cache_id, std::string& cache_key) {
  cache_id = 0;
  cache_key.clear();
  if ((service.flags & 1) == 0 || service.connection == nullptr ||
      service.connection->buffer_folder().empty())
    return false;
  cache_id = elf_hash(reinterpret_cast<const uint8_t*>(params.data()),
                      static_cast<int32_t>(params.size()));
  if (cache_id == 0) cache_id = 1;
  std::string keyed = service.name;
  keyed += '\0';
  keyed.append(params);
  cache_key = md5_hex(keyed);
  std::string bytes;
  if (!platform::read_file(cache_file_path(*service.connection, cache_id), bytes)) return false;
  return bytes.size() >= kCacheMagic.size() + 32 &&
         bytes.compare(0, kCacheMagic.size(), kCacheMagic) == 0 &&
         bytes.compare(kCacheMagic.size(), 32, cache_key) == 0;
}

bool load_cache_file(service_reply& reply) {
  if (!reply.service || !reply.service->connection || reply.cache_id == 0) return false;
  std::string bytes;
  if (!platform::read_file(cache_file_path(*reply.service->connection, reply.cache_id), bytes))
    return false;
  const size_t head = kCacheMagic.size() + 32;
  if (bytes.size() < head || bytes.compare(0, kCacheMagic.size(), kCacheMagic) != 0 ||
      bytes.compare(kCacheMagic.size(), 32, reply.cache_key) != 0)
    return false;
  reply.set_payload(bytes.substr(head));
  reply.cached = true;
  return true;
}

bool write_cache_file(const service_reply& reply) {
  if (!reply.service || !reply.service->connection || reply.cache_id == 0 ||
      reply.cache_key.size() != 32 || reply.service->connection->buffer_folder().empty())
    return false;
  std::string bytes = std::string(kCacheMagic) + reply.cache_key + std::string(reply.data());
  return platform::write_file_atomic(cache_file_path(*reply.service->connection, reply.cache_id),
                                     bytes);
}

}  // namespace velmo
