#include "server/service_catalogue.h"

#include "core/bin_store.h"
#include "core/hashes.h"
#include "core/text_utils.h"

namespace velmo {

namespace {

std::string counted(bin_store& s) {
  const char* t = s.get_string();
  return t ? std::string(t, s.text_length()) : std::string();
}

struct reader {
  bin_store& s;
  int32_t level;
  std::vector<std::string>& names;
  std::map<std::string, uint32_t> lookup;  // names met below level 3
  bool valid = true;

  typed_value entry() {
    int32_t type = s.get_byte();
    uint32_t size = static_cast<uint32_t>(s.get_int());
    typed_value v(type);
    v.size = static_cast<uint16_t>(size);
    if (level >= 3) {
      uint32_t index = static_cast<uint32_t>(s.get_int());
      if (index >= names.size()) valid = false;
      v.name_index = index;
    } else {
      std::string name = counted(s);
      auto [it, added] = lookup.emplace(name, static_cast<uint32_t>(names.size()));
      if (added) names.push_back(name);
      v.name_index = it->second;
    }
    if (level >= 2) v.flags = s.get_byte();
    return v;
  }

  std::vector<std::string> texts() {
    int16_t n = static_cast<int16_t>(s.get_short());
    std::vector<std::string> out;
    for (int16_t i = 0; i < n; ++i) out.push_back(counted(s));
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
  uint32_t count = static_cast<uint32_t>(s.get_int());
  // Each service needs at least its name length, kind, flags and counts.
  for (uint32_t i = 0; i < count && s.remaining() > 0; ++i) {
    auto d = std::make_shared<service_descriptor>();
    d->name = counted(s);
    if (level >= 1) d->title = counted(s);
    if (level >= 3) d->number = static_cast<int16_t>(s.get_short()) - 1;
    d->kind = static_cast<int16_t>(s.get_short());
    d->flags = static_cast<uint32_t>(s.get_int());
    d->name_hash = elf_hash_string(d->name);
    d->connection = owner;
    uint16_t ncols = s.get_short();
    for (uint16_t k = 0; k < ncols && s.remaining() > 0; ++k) d->columns.push_back(r.entry());
    uint16_t nlists = s.get_short();
    for (uint16_t l = 0; l < nlists && s.remaining() > 0; ++l) {
      std::vector<typed_value> list;
      uint16_t n = s.get_short();
      for (uint16_t k = 0; k < n && s.remaining() > 0; ++k) list.push_back(r.entry());
      d->parameter_lists.push_back(std::move(list));
    }
    c.services.emplace(d->name, d);
  }
  if (level >= 1) {
    uint32_t groups = static_cast<uint32_t>(s.get_int());
    for (uint32_t i = 0; i < groups && s.remaining() > 0; ++i) {
      auto g = std::make_unique<service_group>();
      g->name = counted(s);
      g->title = counted(s);
      g->number = static_cast<int16_t>(s.get_short());
      uint16_t n = s.get_short();
      for (uint16_t k = 0; k < n && s.remaining() > 0; ++k) {
        auto it = c.services.find(counted(s));
        if (it != c.services.end()) g->services.push_back(it->second);
      }
      std::string name = g->name;
      c.groups.emplace(name, std::move(g));
    }
  }
  c.login_method = s.get_byte();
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
      case 0: case 1: case 2: word = " int,"; break;
      case 3:
        word = " string(" + (col.size == 0 ? std::string("255") : int_to_string(col.size)) + "),";
        break;
      case 4: case 5: word = " double,"; break;
      case 8: word = " string(14),"; break;
      case 9: word = " wstring,"; break;
      case 15: word = " bin,"; break;
      default: continue;
    }
    text += (col.name_index < field_names.size() ? field_names[col.name_index] : std::string()) +
            word;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace velmo
