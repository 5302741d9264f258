#include "plugins/common/parcel_digests.h"

#include <algorithm>
#include <vector>

#include "core/files.h"
#include "core/geometry_blob.h"
#include "core/hashes.h"
#include "core/layer_file.h"
#include "core/record.h"
#include "core/record_schema.h"
#include "core/recordset.h"
#include "plugins/common/work_file_layouts.h"

namespace velmo {

namespace {

// One record as bytes: its geometry blob, then each column's text.
std::string record_bytes(const recordset& rs, int32_t slot) {
  std::string out;
  if (geometry_value* g = rs.geometry_at(slot)) {
    const std::vector<uint8_t> blob = geometry_to_new_blob(rs.kind(), *g);
    out.append(blob.begin(), blob.end());
  }
  out += '\x1e';
  const record& r = *rs.record_at(slot);
  const int32_t columns = r.schema() ? r.schema()->column_count() : 0;
  for (int32_t c = 0; c < columns; ++c)
    out += (r.is_null_at(c) ? "\x1f" : r.get_text_at(c)) + '\x1d';
  return out;
}

// Per parcel, the digest of its records; false when the file is there and
// does not load.
bool digests_of(const std::string& path, geometry_kind kind, std::string_view columns,
                std::map<int32_t, std::string>& out) {
  out.clear();
  if (!file_exists(path)) return true;
  recordset rs(kind, "digest", columns);
  if (!layer_file_load(rs, path)) return false;
  std::map<int32_t, std::vector<std::string>> records;
  for (int32_t slot = 0; slot < rs.count(); ++slot)
    records[rs.record_at(slot)->get_long("ID_PARTICELLA")].push_back(record_bytes(rs, slot));
  for (auto& [parcel, list] : records) {
    std::sort(list.begin(), list.end());
    std::string all;
    for (const std::string& r : list) all += std::to_string(r.size()) + ":" + r;
    out[parcel] = md5_hex(all);
  }
  return true;
}

}  // namespace

std::string digest_file_path(const std::string& folder, std::string_view code) {
  return add_trailing_backslash(folder) + "." + std::string(code) + "_scaricato.slt";
}

bool current_parcel_states(const std::string& folder, std::string_view code, parcel_states& out) {
  out.clear();
  const std::string base = add_trailing_backslash(folder) + std::string(code);
  std::map<int32_t, std::string> soil, plants, units;
  if (!digests_of(base + "_tolmsuolo.slt", geometry_kind::polygon, kCaricaSoilColumns, soil) ||
      !digests_of(base + "_tolmpiante.slt", geometry_kind::multipoint, kCaricaPlantColumns,
                  plants) ||
      !digests_of(base + "_tolmunar.slt", geometry_kind::none, kCaricaUnitColumns, units))
    return false;
  for (const auto& [p, d] : soil) out[p].soil = d;
  for (const auto& [p, d] : plants) out[p].plants = d;
  for (const auto& [p, d] : units) out[p].units = d;
  return true;
}

bool read_parcel_states(const std::string& path, parcel_states& out) {
  out.clear();
  if (!file_exists(path)) return false;
  recordset rs(geometry_kind::none, "digests", kDigestColumns);
  if (!layer_file_load(rs, path)) return false;
  for (int32_t slot = 0; slot < rs.count(); ++slot) {
    const record& r = *rs.record_at(slot);
    out[r.get_long("id_particella")] = {r.get_text("suolo"), r.get_text("piante"),
                                        r.get_text("unar")};
  }
  return true;
}

bool write_parcel_states(const std::string& path, const parcel_states& states) {
  recordset rs(geometry_kind::none, "digests", kDigestColumns);
  for (const auto& [parcel, s] : states) {
    const int32_t id = rs.insert_geometry(0, geometry_value{});
    record& r = *rs.record_at(rs.slot_of(id));
    r.set_long("id_particella", parcel);
    r.set_text("suolo", s.soil);
    r.set_text("piante", s.plants);
    r.set_text("unar", s.units);
  }
  return layer_file_save(rs, path);
}

std::set<int32_t> changed_parcels(const parcel_states& then, const parcel_states& now) {
  std::set<int32_t> changed;
  const parcel_state nothing;
  for (const auto& [p, s] : now) {
    const auto t = then.find(p);
    if ((t == then.end() ? nothing : t->second) != s) changed.insert(p);
  }
  for (const auto& [p, s] : then)
    if (!now.count(p) && !(s == nothing)) changed.insert(p);
  return changed;
}

}  // namespace velmo
