// A program's settings: named sections of keys with text values, loaded
// from and saved to the registry store, and filled from settings texts
// "KEY=value;KEY:value" (connection settings, options, style texts).
//
// Section and key names are upper-cased (ASCII) on every call; values are
// Windows-1252 texts kept as given, never trimmed. Sections and keys are
// ordered by plain byte comparison. Section "GLOBAL" is the values directly
// under the program's registry key; every other section is one sub-key of
// it (deeper sub-keys are ignored). Nothing is ever removed from a store.
//
// A store is used by one thread at a time (the user-interface thread); it
// has no locks. The registry store under it is safe between processes:
// saving writes only this store's keys and leaves every other value alone.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/registry.h"

namespace velmo {

inline constexpr std::string_view kGlobalSection = "GLOBAL";

// The registry root a store loads from: the current user's registry store.
enum class registry_root { current_user };

class settings_store {
 public:
  using section = std::map<std::string, std::string>;

  // Creates the section when missing and sets the key (replacing).
  void set(std::string_view key, std::string_view value, std::string_view section_name);
  void set_wstring(std::string_view key, std::u16string_view value,
                   std::string_view section_name);
  // The value, or the default when the section or key is missing; never
  // creates anything.
  std::string get(std::string_view key, std::string_view section_name,
                  std::string_view def) const;
  std::string get_upper(std::string_view key, std::string_view section_name,
                        std::string_view def) const;
  // 0 for a missing or empty value, else the value read as an integer.
  int32_t get_int(std::string_view key, std::string_view section_name) const;
  bool has(std::string_view key, std::string_view section_name) const;
  std::u16string get_wstring(std::string_view key, std::u16string_view def,
                             std::string_view section_name) const;

  // Fills the section from a text split at any of the delimiters, each token
  // KEY=value or KEY:value: the key is the first part at "=", or at ":" when
  // "=" leaves one part; when both leave one part, the shorter of the two
  // ("key=" and "port:" give KEY and PORT). The value is the rest after the
  // key and one separator (further separators stay in it). True when the
  // text held at least one token.
  bool parse(std::string_view text, std::string_view delimiters, std::string_view section_name);

  // Reads the key first\second\third (or first\second when third is empty)
  // of the registry store: its non-empty values into "GLOBAL", the
  // non-empty values of each sub-key into the section of that name. Values
  // read replace those already here. False, store unchanged, when the key
  // does not exist or the file cannot be read.
  bool load(registry_root root, std::string_view first, std::string_view second,
            std::string_view third);
  bool load(const platform::registry_store& registry, std::string_view first,
            std::string_view second, std::string_view third);
  // Writes every key of the store under first\second\third in one locked
  // update ("GLOBAL" as values of the key, other sections as sub-keys);
  // registry values and keys not in the store are left as they are.
  bool save(std::string_view first, std::string_view second, std::string_view third) const;
  bool save(const platform::registry_store& registry, std::string_view first,
            std::string_view second, std::string_view third) const;

  const std::map<std::string, section>& sections() const { return sections_; }

 private:
  std::map<std::string, section> sections_;
};

}  // namespace velmo
