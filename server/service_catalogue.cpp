#include "server/service_catalogue.h"

#include "core/bin_store.h"
#include "core/hashes.h"
#include "core/text_utils.h"
#include "core/value_types.h"

namespace velmo {

namespace {

// Reads the catalogue bytes; the first read that does not find its bytes
// marks the catalogue cut, and every loop ends there. Each pass of a loop
// either reads bytes or is cut, so a count never outruns the bytes.
struct reader {
  bin_store& s;
  int32_t level;
  std::vector<std::string>& names;
  std::map<std::string, uint32_t> lookup;  // names met below level 3
  bool valid = true;
  bool cut = false;

  bool fits(uint32_t n) {
    if (s.remaining() < n) cut = true;
    return !cut;
  }
  uint8_t u8() { return fits(1) ? s.get_byte() : 0; }
  uint16_t u16() { return fits(2) ? s.get_short() : 0; }
  uint32_t u32() { return fits(4) ? static_cast<uint32_t>(s.get_int()) : 0; }
  std::string counted() {
    if (!fits(2)) return {};
    const char* t = s.get_string();
    if (!t) {
      cut = true;
      return {};
    }
    return std::string(t, s.text_length());
  }

  typed_value entry() {
    int32_t type = u8();
    uint32_t size = u32();
    typed_value v(type);
    v.size = static_cast<uint16_t>(size);
    if (level >= 3) {
      uint32_t index = u32();
      if (index >= names.size()) valid = false;
      v.name_index = index;
    } else {
      std::string name = counted();
      auto [it, added] = lookup.emplace(name, static_cast<uint32_t>(names.size()));
      if (added) names.push_back(name);
      v.name_index = it->second;
    }
    if (level >= 2) v.flags = u8();
    return v;
  }

  std::vector<std::string> texts() {
    int16_t n = static_cast<int16_t>(u16());
    std::vector<std::string> out;
    for (int16_t i = 0; i < n && !cut; ++i) out.push_back(counted());
    return out;
  }
};

}  // namespace

bool decode_catalogue(std::string_view bytes, int32_t level, server_connection* owner,
                      service_catalogue& out) {
  service_catalogue c;
  bin_store s(0);
  s.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  reader r{s, level, c.field_names, {}};
  if (level >= 3) {
    c.catalogue_texts = r.texts();
    c.field_names = r.texts();
  }
  uint32_t count = r.u32();
  for (uint32_t i = 0; i < count && !r.cut; ++i) {
    auto d = std::make_shared<service_descriptor>();
    d->name = r.counted();
    if (r.cut) break;  // not even a name: no service
    if (level >= 1) d->title = r.counted();
    if (level >= 3) d->number = static_cast<int16_t>(r.u16()) - 1;
    d->kind = static_cast<int16_t>(r.u16());
    d->flags = r.u32();
    d->name_hash = elf_hash_string(d->name);
    d->connection = owner;
    uint16_t ncols = r.u16();
    for (uint16_t k = 0; k < ncols && !r.cut; ++k) d->columns.push_back(r.entry());
    uint16_t nlists = r.u16();
    for (uint16_t l = 0; l < nlists && !r.cut; ++l) {
      std::vector<typed_value> list;
      uint16_t n = r.u16();
      for (uint16_t k = 0; k < n && !r.cut; ++k) list.push_back(r.entry());
      d->parameter_lists.push_back(std::move(list));
    }
    c.services.emplace(d->name, d);
  }
  if (level >= 1) {
    uint32_t groups = r.u32();
    for (uint32_t i = 0; i < groups && !r.cut; ++i) {
      auto g = std::make_unique<service_group>();
      g->name = r.counted();
      if (r.cut) break;
      g->title = r.counted();
      g->number = static_cast<int16_t>(r.u16());
      uint16_t n = r.u16();
      for (uint16_t k = 0; k < n && !r.cut; ++k) {
        auto it = c.services.find(r.counted());
        if (it != c.services.end()) g->services.push_back(it->second);
      }
      std::string name = g->name;
      c.groups.emplace(name, std::move(g));
    }
  }
  c.login_method = r.u8();
  if (!r.valid) return false;
  out = std::move(c);
  return true;
}

std::string schema_text(const service_descriptor& service,
                        const std::vector<std::string>& field_names) {
  std::string text;
  for (const typed_value& col : service.columns) {
    std::string word;
    switch (col.type) {
      case vt_byte: case vt_short: case vt_int: word = " int,"; break;
      case vt_text:
        word = " string(" + (col.size == 0 ? std::string("255") : int_to_string(col.size)) + "),";
        break;
      case vt_none: case vt_double: word = " double,"; break;
      case vt_date: word = " string(14),"; break;
      case vt_wide_text: word = " wstring,"; break;
      case vt_block: word = " bin,"; break;
      default: continue;
    }
    text += (col.name_index < field_names.size() ? field_names[col.name_index] : std::string()) +
            word;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace velmo
