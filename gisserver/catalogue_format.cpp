#include "gisserver/catalogue_format.h"

#include <map>

#include "core/text_utils.h"
#include "core/value_types.h"
#include "gisserver/wire.h"
#include "platform/base/codepage.h"

namespace gisserver {

uint8_t default_flags(uint8_t type) {
  if (type == velmo::vt_date) return 4;
  if (type == velmo::vt_bare_double || type == velmo::vt_none_12 || type == velmo::vt_none_14)
    return 8;
  return 0;
}

bool parse_fields(const std::string& text, std::vector<field_entry>& out) {
  out.clear();
  for (const std::string& raw : velmo::split(text, ",")) {
    std::string entry = velmo::trim(raw);
    if (entry.empty()) continue;
    std::vector<std::string> parts = velmo::split_keep_empty(entry, ":");
    if (parts.size() < 2 || parts.size() > 4 || parts[0].empty()) return false;
    for (size_t i = 1; i < parts.size(); ++i)
      if (!velmo::is_integer(parts[i]) || parts[i].empty()) return false;
    field_entry f;
    f.name = parts[0];
    int32_t type = velmo::string_to_int(parts[1]);
    if (type < 0 || type > 15) return false;
    f.type = static_cast<uint8_t>(type);
    f.size = parts.size() > 2 ? static_cast<uint32_t>(velmo::string_to_int(parts[2])) : 0;
    f.flags = parts.size() > 3 ? static_cast<uint8_t>(velmo::string_to_int(parts[3]))
                               : default_flags(f.type);
    out.push_back(std::move(f));
  }
  return true;
}

bool parse_parameter_lists(const std::string& text, std::vector<std::vector<field_entry>>& out) {
  out.clear();
  for (const std::string& list : velmo::split(text, "|")) {
    std::vector<field_entry> entries;
    if (!parse_fields(list, entries)) return false;
    out.push_back(std::move(entries));
  }
  return true;
}

namespace {

std::string wire_text(const std::string& utf8) { return platform::utf8_to_cp1252(utf8); }

struct parsed_service {
  const service_row* row;
  std::vector<field_entry> columns;
  std::vector<std::vector<field_entry>> lists;
};

}  // namespace

bool encode_catalogue(const catalogue_input& in, int level, std::string& out) {
  std::vector<parsed_service> services;
  std::vector<std::string> names;  // field names in first-seen order
  std::map<std::string, uint32_t> index;
  auto note = [&](const std::vector<field_entry>& fs) {
    for (const auto& f : fs)
      if (index.emplace(f.name, static_cast<uint32_t>(names.size())).second)
        names.push_back(f.name);
  };
  for (const auto& s : in.services) {
    parsed_service p{&s, {}, {}};
    if (!parse_fields(s.columns, p.columns) || !parse_parameter_lists(s.parameters, p.lists))
      return false;
    note(p.columns);
    for (const auto& l : p.lists) note(l);
    services.push_back(std::move(p));
  }
  answer_writer w;
  if (level >= 3) {
    w.u16(static_cast<uint16_t>(in.texts.size()));
    for (const auto& t : in.texts) w.counted_text(wire_text(t));
    w.u16(static_cast<uint16_t>(names.size()));
    for (const auto& n : names) w.counted_text(wire_text(n));
  }
  auto entry = [&](const field_entry& f) {
    w.u8(f.type).u32(f.size);
    if (level >= 3) {
      w.u32(index[f.name]);
    } else {
      w.counted_text(wire_text(f.name));
    }
    if (level >= 2) w.u8(f.flags);
  };
  w.u32(static_cast<uint32_t>(services.size()));
  for (size_t i = 0; i < services.size(); ++i) {
    const auto& p = services[i];
    w.counted_text(wire_text(p.row->name));
    if (level >= 1) w.counted_text(wire_text(p.row->title));
    if (level >= 3) w.u16(static_cast<uint16_t>(i + 1));
    w.u16(static_cast<uint16_t>(p.row->kind));
    w.u32(p.row->flags);
    w.u16(static_cast<uint16_t>(p.columns.size()));
    for (const auto& c : p.columns) entry(c);
    w.u16(static_cast<uint16_t>(p.lists.size()));
    for (const auto& l : p.lists) {
      w.u16(static_cast<uint16_t>(l.size()));
      for (const auto& e : l) entry(e);
    }
  }
  if (level >= 1) {
    w.u32(static_cast<uint32_t>(in.groups.size()));
    for (const auto& g : in.groups) {
      w.counted_text(wire_text(g.name)).counted_text(wire_text(g.title));
      w.u16(static_cast<uint16_t>(g.number)).u16(static_cast<uint16_t>(g.services.size()));
      for (const auto& n : g.services) w.counted_text(wire_text(n));
    }
  }
  w.u8(static_cast<uint8_t>(in.login_method));
  out = w.str();
  return true;
}

}  // namespace gisserver
