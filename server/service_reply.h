// service_reply: one request to a service and its reply, with the readers
// that turn a reply's payload into a value store, a file or a status.
//
// Reply payloads (little-endian):
//   data block    u8 0, u32 row count, u32 packed size, packed bytes of one
//                 zlib stream (the rows; the expanded size is not sent)
//   raw block     u8 (ignored), u32 n, n bytes
//   value block   u8 (ignored), u32 A, u32 B, B bytes; a value is present
//                 when A >= 10,000 and is the first A of the B bytes
//   status block  s8 status; when > 0: u32 value, then a counted text
// A field the payload does not hold whole reads as 0. A data block whose
// packed bytes are not all there, or whose stream does not expand whole, is
// refused (a failed reply, never a partial load); a value block whose A
// bytes are not all there holds no value.
//
// Reply cache file "<buffer folder><application><cache id>.buf", for
// services whose flags have bit 1: "VBUF", the 32-character MD5 hex of the
// service name, a NUL and the request's parameter bytes, then exactly the
// payload of the completed reply. The cache id is the ELF hash of the
// parameters (0 becomes 1), so the services of a connection share file
// names; the digest is compared before a file is used, so neither two
// parameter blocks with the same ELF hash nor two services called with the
// same parameters are ever answered with each other's reply. Files are
// private to the user (0600); without a buffer folder nothing is cached.
//
// A reply keeps its service descriptor alive (shared), so a catalogue
// reload never leaves it pointing at a freed one. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bin_store.h"
#include "core/settings_store.h"
#include "server/held_answer.h"
#include "server/service_catalogue.h"

namespace velmo {

class server_connection;
class recordset;

// Reply states.
enum reply_state : int32_t {
  reply_none = 0,
  reply_complete = 1,
  reply_failed = 2,
  reply_pending = 3,
  reply_unknown = 4,   // with payload: network layer error
  reply_no_answer = 5  // with payload: no such service
};

struct service_reply {
  explicit service_reply(const settings_store* message_table = nullptr)
      : messages(message_table) {}

  std::shared_ptr<service_descriptor> service;
  server_connection* connection = nullptr;
  std::string tag_text;
  uint32_t request_id = 0;
  int32_t kind = 0;
  uint32_t cache_id = 0;
  std::string cache_key;  // MD5 hex of service name, NUL, parameters (cached services)
  bool cached = false;
  bool has_payload = false;  // a payload block is held (its length may be 0)
  std::string payload;
  // A payload left in the answer buffer it came in (instead of `payload`).
  std::shared_ptr<const held_answer> held;
  uint32_t payload_length = 0;
  int32_t state = reply_none;
  std::string mode;
  bool clear_first = false;
  std::string handling_text;
  std::string options;
  bin_store* result_store = nullptr;
  int32_t id = 0;
  const settings_store* messages = nullptr;

  void set_handling(std::string_view mode_text, bool clear) {
    mode = mode_text;
    clear_first = clear;
  }
  // The payload bytes of the last answer.
  std::string_view data() const {
    const std::string_view all = held ? held->bytes() : std::string_view(payload);
    return all.substr(0, std::min<size_t>(payload_length, all.size()));
  }
  void set_payload(std::string bytes);
  void set_payload(std::shared_ptr<const held_answer> bytes);
};

// Unpacks a data block into `data` (sized from the packed bytes, reused
// when large enough): false when the buffer is empty, its
// first byte is not 0, its row count is 0, its packed bytes are not all
// there or they do not expand whole.
bool inflate_reply_block(std::string_view buffer, uint32_t& rows, std::vector<uint8_t>& data);
// The same, but an empty buffer or a row count of 0 is a block of no rows
// (true, nothing expanded).
bool inflate_data_block(std::string_view buffer, uint32_t& rows, std::vector<uint8_t>& data);
// A data block's rows loaded into a recordset as they expand (core/
// reply_rows.h): the records inflate_data_block and read_bin_store would
// make, without the expanded rows ever held whole. False, loading nothing,
// when inflate_data_block would refuse the block; true for no rows.
bool load_data_block(std::string_view buffer, recordset& rs, std::string_view mapping,
                     const std::vector<typed_value>& columns);
// The row count and the first (at most) n expanded bytes of a data block;
// false as inflate_data_block.
bool peek_data_block(std::string_view buffer, uint32_t& rows, std::vector<uint8_t>& head, size_t n);
// The status byte (0 for an empty buffer); when positive the u32 value (0
// when cut) and, when asked, the counted text.
int8_t read_status_reply(std::string_view buffer, uint32_t& value, std::string* text = nullptr);

// Readers: 0 done, 2 the reply is not complete (or, read_bytes, the block
// is refused), 4 (read_payload) the block is refused, 3 (read_value) no
// value, 5 (read_value) the file could not be written.
int read_into_store(const service_reply& reply, bin_store& store);
int read_payload(const service_reply& reply, bin_store& store);
int read_bytes(const service_reply& reply, bin_store& store);
int read_value(const service_reply& reply, const std::string& path);

// Cache: the id and key of a service's parameters and whether its file is
// there with the same key. Services without the cache flag, or connections
// without a buffer folder, give id 0 and false.
bool find_cache_file(const service_descriptor& service, std::string_view params,
                     uint32_t& cache_id, std::string& cache_key);
// Loads the cached payload of a reply (its service, cache id and key set);
// false when the file is missing or belongs to other parameters.
bool load_cache_file(service_reply& reply);
// Writes a completed reply's payload to its cache file; false when it
// could not be written (not reported further).
bool write_cache_file(const service_reply& reply);
std::string cache_file_path(const server_connection& connection, uint32_t cache_id);

}  // namespace velmo
