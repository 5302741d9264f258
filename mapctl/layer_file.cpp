#include "mapctl/layer_file.h"

#include <cstring>
#include <vector>

#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "mapctl/map_layer.h"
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

}  // namespace

std::string layer_file_bytes(map_layer& layer) {
  recordset& rs = *layer.recordset();
  const bool with_geometry = rs.kind() != geometry_kind::none;
  const bool with_values = rs.schema() != nullptr;
  bin_store out(0);
  out.put_int(layer.count());
  for (layer.first(); !layer.eof(); layer.next()) {
    // A selection may hold an id its recordset lacks: id 0, no geometry
    // and an empty value block keep the count true.
    const record* r = layer.current_record();
    out.put_int(r ? layer.current_id() : 0);
    if (with_geometry) {
      std::vector<uint8_t> blob;
      if (const geometry_value* g = r ? layer.current_geometry() : nullptr) {
        geometry_value copy = *g;  // the writer drops closing points of its input
        blob = geometry_to_new_blob(rs.kind(), copy);
      }
      out.put_int(int32_t(blob.size()));
      out.put_bytes(blob.data(), uint32_t(blob.size()));
    }
    if (with_values) {
      if (r) r->write_binary(out);
      else out.put_int(0);
    }
  }
  return std::string(reinterpret_cast<const char*>(out.data()), out.size());
}

bool layer_save_file(map_layer& layer, const std::string& path) {
  return platform::write_file_atomic(path, layer_file_bytes(layer), kLayerFileMode);
}

bool layer_load_bytes(map_layer& layer, const uint8_t* bytes, size_t size) {
  recordset& rs = *layer.recordset();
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
  layer.notify();
  return true;
}

bool layer_load_file(map_layer& layer, const std::string& path) {
  std::string bytes;
  if (!platform::read_file(path, bytes)) return false;
  return layer_load_bytes(layer, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace velmo
