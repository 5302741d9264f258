#include "core/settings_store.h"

#include <vector>

#include "core/text_utils.h"

namespace velmo {
namespace {

std::string key_path(std::string_view first, std::string_view second, std::string_view third) {
  std::string p = std::string(first) + "\\" + std::string(second);
  if (!third.empty()) p += "\\" + std::string(third);
  return p;
}

}  // namespace

void settings_store::set(std::string_view key, std::string_view value,
                         std::string_view section_name) {
  sections_[to_upper(section_name)][to_upper(key)] = std::string(value);
}

void settings_store::set_wstring(std::string_view key, std::u16string_view value,
                                 std::string_view section_name) {
  set(key, to_narrow(value), section_name);
}

std::string settings_store::get(std::string_view key, std::string_view section_name,
                                std::string_view def) const {
  auto s = sections_.find(to_upper(section_name));
  if (s == sections_.end()) return std::string(def);
  auto k = s->second.find(to_upper(key));
  return k == s->second.end() ? std::string(def) : k->second;
}

std::string settings_store::get_upper(std::string_view key, std::string_view section_name,
                                      std::string_view def) const {
  return to_upper(get(key, section_name, def));
}

int32_t settings_store::get_int(std::string_view key, std::string_view section_name) const {
  std::string v = get(key, section_name, "");
  return v.empty() ? 0 : string_to_int(v);
}

bool settings_store::has(std::string_view key, std::string_view section_name) const {
  auto s = sections_.find(to_upper(section_name));
  return s != sections_.end() && s->second.count(to_upper(key)) != 0;
}

std::u16string settings_store::get_wstring(std::string_view key, std::u16string_view def,
                                           std::string_view section_name) const {
  return to_wide(get(key, section_name, to_narrow(def)));
}

bool settings_store::parse(std::string_view text, std::string_view delimiters,
                           std::string_view section_name) {
  std::vector<std::string> tokens = split(text, delimiters);
  for (const std::string& token : tokens) {
    std::vector<std::string> parts = split(token, "=");
    char separator = '=';
    // One "=" part falls back to ":". When that too leaves one part, the
    // key is the shorter of the two, the one a separator was cut from:
    // "key=" is KEY and "port:" is PORT, both with an empty value.
    if (parts.size() == 1) {
      std::vector<std::string> colon = split(token, ":");
      if (colon.size() != 1 || colon[0].size() <= parts[0].size()) {
        parts = std::move(colon);
        separator = ':';
      }
    }
    if (parts.empty()) continue;  // only separator characters
    const std::string& key = parts[0];
    // The value is everything after the key and one separator character.
    // Separators before the key are dropped with the empty parts, so "==x"
    // and "=x=" are X with an empty value.
    const size_t value_at = token.find_first_not_of(separator) + key.size() + 1;
    std::string value = token.size() > value_at ? token.substr(value_at) : std::string();
    set(to_upper(key), value, section_name);
  }
  return !tokens.empty();
}

bool settings_store::load(registry_root, std::string_view first, std::string_view second,
                          std::string_view third) {
  return load(platform::registry_store(), first, second, third);
}

bool settings_store::load(const platform::registry_store& registry, std::string_view first,
                          std::string_view second, std::string_view third) {
  platform::registry_key root;
  if (!registry.read(root)) return false;
  const platform::registry_key* key = root.find(key_path(first, second, third));
  if (!key) return false;
  // Entries as the registry lists them: sub-keys (empty text) first, then
  // values. An entry with a text is a GLOBAL value; one without is tried as
  // a sub-key, whose non-empty values form the section of its name.
  auto load_section = [&](const std::string& name) {
    const platform::registry_key* sub = key->find(name);
    if (!sub) return;
    for (const auto& [vname, vtext] : sub->values())
      if (!vtext.empty()) set(vname, vtext, name);
  };
  for (const platform::registry_key& sub : key->subkeys()) load_section(sub.name());
  for (const auto& [name, text] : key->values()) {
    if (!text.empty())
      set(name, text, kGlobalSection);
    else
      load_section(name);
  }
  return true;
}

bool settings_store::save(std::string_view first, std::string_view second,
                          std::string_view third) const {
  return save(platform::registry_store(), first, second, third);
}

bool settings_store::save(const platform::registry_store& registry, std::string_view first,
                          std::string_view second, std::string_view third) const {
  std::string path = key_path(first, second, third);
  return registry.write([&](platform::registry_key& root) {
    platform::registry_key& key = root.make(path);
    auto global = sections_.find(std::string(kGlobalSection));
    if (global != sections_.end())
      for (const auto& [name, value] : global->second) key.set_value(name, value);
    for (const auto& [section_name, values] : sections_) {
      if (compare_nocase(section_name, kGlobalSection) == 0) continue;
      platform::registry_key& sub = key.make(section_name);
      for (const auto& [name, value] : values) sub.set_value(name, value);
    }
  });
}

}  // namespace velmo
