#include "core/layer_file.h"

#include <vector>

#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "core/recordset.h"
#include "platform/base/fs.h"

namespace velmo {

namespace {

// Reads the file's bytes from the front; every take is checked against
// what is left.
class byte_reader {
 public:
  byte_reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  size_t left() const { return n_; }
  bool u32(uint32_t& v) {
    const uint8_t* b = take(4);
    if (!b) return false;
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
  }
  const uint8_t* take(size_t k) {
    if (k > n_) return nullptr;
    const uint8_t* at = p_;
    p_ += k;
    n_ -= k;
    return at;
  }
  // A u32 length and that many bytes; null when either is cut.
  const uint8_t* block(uint32_t& length) { return u32(length) ? take(length) : nullptr; }

 private:
  const uint8_t* p_;
  size_t n_;
};

// One record read from the file, kept until the whole file has checked out.
struct staged_record {
  bool keep = true;  // false: a geometry of another kind, skipped
  geometry_value geometry;
  const uint8_t* values = nullptr;
  uint32_t values_length = 0;
};

void put_record(bin_store& out, recordset& rs, int32_t id) {
  const bool with_geometry = rs.kind() != geometry_kind::none;
  const int32_t slot = rs.slot_of(id);
  const record* r = slot >= 0 ? rs.record_at(slot) : nullptr;
  out.put_int(r ? id : 0);
  if (with_geometry) {
    std::vector<uint8_t> blob;
    if (const geometry_value* g = r ? rs.geometry_at(slot) : nullptr) {
      geometry_value copy = *g;  // the writer drops closing points of its input
      blob = geometry_to_new_blob(rs.kind(), copy);
    }
    out.put_int(int32_t(blob.size()));
    out.put_bytes(blob.data(), uint32_t(blob.size()));
  }
  if (rs.schema()) {
    if (r) r->write_binary(out);
    else out.put_int(0);
  }
}

std::string bytes_of(const bin_store& out) {
  return std::string(reinterpret_cast<const char*>(out.data()), out.size());
}

}  // namespace

std::string layer_file_bytes(recordset& rs) {
  bin_store out(0);
  out.put_int(rs.count());
  for (const auto& [id, slot] : rs.id_map()) put_record(out, rs, id);
  return bytes_of(out);
}

std::string layer_file_bytes(recordset& rs, std::span<const int32_t> ids) {
  bin_store out(0);
  out.put_int(int32_t(ids.size()));
  for (int32_t id : ids) put_record(out, rs, id);
  return bytes_of(out);
}

bool layer_file_save(recordset& rs, const std::string& path) {
  return platform::write_file_atomic(path, layer_file_bytes(rs), kLayerFileMode);
}

bool layer_file_save(recordset& rs, std::span<const int32_t> ids, const std::string& path) {
  return platform::write_file_atomic(path, layer_file_bytes(rs, ids), kLayerFileMode);
}

bool layer_file_load_bytes(recordset& rs, const uint8_t* bytes, size_t size) {
  const geometry_kind kind = rs.kind();
  const bool with_geometry = kind != geometry_kind::none;
  const bool with_values = rs.schema() != nullptr;
  byte_reader in(bytes, size);
  uint32_t count = 0;
  if (!in.u32(count)) return false;
  const size_t smallest = 4 + (with_geometry ? 4 : 0) + (with_values ? 4 : 0);
  if (count > in.left() / smallest) return false;
  std::vector<staged_record> staged(count);
  for (staged_record& s : staged) {
    uint32_t id = 0;
    if (!in.u32(id)) return false;
    if (with_geometry) {
      uint32_t n = 0;
      const uint8_t* blob = in.block(n);
      if (!blob) return false;
      if (n > 0) {
        geometry_kind got = geometry_kind::none;
        if (!geometry_from_blob(blob, n, got, s.geometry)) return false;
        s.keep = got == kind;
      }
    }
    if (with_values && !(s.values = in.block(s.values_length))) return false;
  }
  if (in.left() != 0) return false;

  rs.suspend_notify();
  rs.reserve_strings(count);
  for (staged_record& s : staged) {
    if (!s.keep) continue;
    const int32_t id = rs.insert_geometry(0, std::move(s.geometry));
    if (id == 0) continue;
    if (with_values) rs.record_at(rs.slot_of(id))->read_payload(s.values, s.values_length);
  }
  rs.update_indexes(true, 0);
  rs.resume_notify();
  return true;
}

bool layer_file_load(recordset& rs, const std::string& path) {
  std::string bytes;
  if (!platform::read_file(path, bytes)) return false;
  return layer_file_load_bytes(rs, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace velmo
