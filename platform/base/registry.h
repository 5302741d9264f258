// The registry store: the per-user tree of keys, sub-keys and string values
// that the programs keep their settings in, held in one file.
//
// The file is $VELMO_REGISTRY, default $XDG_CONFIG_HOME/velmo/registry
// (mode 0600, its folder made when missing). Key and value names compare
// ignoring ASCII case and keep the spelling they were first written with.
// Key paths separate their parts with "\" or "/".
//
// Reading takes a snapshot of the whole file. Every write locks the side
// file "<file>.lock", re-reads the file, applies only the caller's change to
// what it read and replaces the file atomically, so programs that share keys
// never lose each other's values. A file that exists but cannot be read or
// is not a registry file is never overwritten.
//
// File format (text, lines ending in "\n"):
//   velmo-registry 1
//   [software\velmo\TolmviewV2]
//   PATH=/home/u/.local/share/TolmviewV2
//   [software\velmo\TolmviewV2\USER]
//   NAME=rossi
// One "[path]" line per key, parents before children ("[]" is the root);
// then its values as name=value. In paths, names and values the bytes below
// 0x20, 0x7F and above, "%" and (in names) "=" and "[", (in paths) "]" are written as
// "%" and two upper-case hex digits, so the file is plain ASCII whatever the
// Windows-1252 texts hold. Unknown lines are skipped.
//
// registry_key values are plain data (one thread at a time); registry_store
// may be used from any thread and any number of processes at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class registry_key {
 public:
  explicit registry_key(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  // Values in first-written order.
  const std::vector<std::pair<std::string, std::string>>& values() const { return values_; }
  const std::string* find_value(std::string_view name) const;
  // Replaces the value of that name (keeping its first spelling) or adds it.
  void set_value(std::string_view name, std::string_view value);
  bool remove_value(std::string_view name);

  // Sub-keys in first-created order.
  const std::vector<registry_key>& subkeys() const { return subkeys_; }
  // The key at a relative path ("" is this key); null when missing.
  const registry_key* find(std::string_view path) const;
  registry_key* find(std::string_view path);
  // The key at a relative path, creating what is missing.
  registry_key& make(std::string_view path);
  bool remove_subkey(std::string_view name);

 private:
  registry_key* child(std::string_view name);
  std::string name_;
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<registry_key> subkeys_;
};

// ASCII-case-blind equality of two names.
bool registry_names_equal(std::string_view a, std::string_view b);

class registry_store {
 public:
  // The file named by default_path() at construction.
  registry_store();
  explicit registry_store(std::string file) : file_(std::move(file)) {}

  static std::string default_path();
  const std::string& file() const { return file_; }

  // Fills root with the tree the file holds now (empty when the file does
  // not exist). False when it exists but cannot be read or parsed.
  bool read(registry_key& root) const;
  // One locked read-modify-write. False when the lock, the read or the write
  // fails; the file is then unchanged.
  bool write(const std::function<void(registry_key& root)>& change) const;

  // The text form of a tree and back (the format above).
  static std::string serialize(const registry_key& root);
  static bool parse(std::string_view text, registry_key& root);

 private:
  std::string file_;
};

}  // namespace platform
