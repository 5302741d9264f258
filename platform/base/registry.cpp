#include "platform/base/registry.h"

#include "platform/base/env.h"
#include "platform/base/file_lock.h"
#include "platform/base/folders.h"
#include "platform/base/fs.h"

namespace platform {
namespace {

constexpr std::string_view kHeader = "velmo-registry 1";

char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool is_sep(char c) { return c == '\\' || c == '/'; }

// Splits a key path into its non-empty parts.
std::vector<std::string_view> path_parts(std::string_view path) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && is_sep(path[i])) ++i;
    size_t j = i;
    while (j < path.size() && !is_sep(path[j])) ++j;
    if (j > i) out.push_back(path.substr(i, j - i));
    i = j;
  }
  return out;
}

void escape_into(std::string& out, std::string_view s, std::string_view specials) {
  static const char hex[] = "0123456789ABCDEF";
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F || c == '%' || specials.find(ch) != specials.npos) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    int hi = hex_value(s[i + 1]), lo = hex_value(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += char(hi * 16 + lo);
    i += 2;
  }
  return true;
}

void serialize_key(std::string& out, const registry_key& key, const std::string& path) {
  out += '[';
  out += path;
  out += "]\n";
  for (const auto& [name, value] : key.values()) {
    // "[" too: a value line must never look like a "[path]" line.
    escape_into(out, name, "=[");
    out += '=';
    escape_into(out, value, "");
    out += '\n';
  }
  for (const registry_key& sub : key.subkeys()) {
    std::string sub_path = path;
    if (!sub_path.empty()) sub_path += '\\';
    escape_into(sub_path, sub.name(), "]");
    serialize_key(out, sub, sub_path);
  }
}

// Creates the folders above a file (mode 0700 for what is new).
void make_parent_folders(const std::string& file) {
  for (size_t p = file.find('/', 1); p != std::string::npos; p = file.find('/', p + 1)) {
    std::string dir = file.substr(0, p);
    if (!is_directory(dir)) make_private_dir(dir);
  }
}

}  // namespace

bool registry_names_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

const std::string* registry_key::find_value(std::string_view name) const {
  for (const auto& v : values_)
    if (registry_names_equal(v.first, name)) return &v.second;
  return nullptr;
}

void registry_key::set_value(std::string_view name, std::string_view value) {
  for (auto& v : values_) {
    if (registry_names_equal(v.first, name)) {
      v.second = value;
      return;
    }
  }
  values_.emplace_back(std::string(name), std::string(value));
}

bool registry_key::remove_value(std::string_view name) {
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    if (registry_names_equal(it->first, name)) {
      values_.erase(it);
      return true;
    }
  }
  return false;
}

registry_key* registry_key::child(std::string_view name) {
  for (auto& k : subkeys_)
    if (registry_names_equal(k.name_, name)) return &k;
  return nullptr;
}

const registry_key* registry_key::find(std::string_view path) const {
  return const_cast<registry_key*>(this)->find(path);
}

registry_key* registry_key::find(std::string_view path) {
  registry_key* k = this;
  for (std::string_view part : path_parts(path)) {
    k = k->child(part);
    if (!k) return nullptr;
  }
  return k;
}

registry_key& registry_key::make(std::string_view path) {
  registry_key* k = this;
  for (std::string_view part : path_parts(path)) {
    registry_key* c = k->child(part);
    if (!c) {
      k->subkeys_.emplace_back(std::string(part));
      c = &k->subkeys_.back();
    }
    k = c;
  }
  return *k;
}

bool registry_key::remove_subkey(std::string_view name) {
  for (auto it = subkeys_.begin(); it != subkeys_.end(); ++it) {
    if (registry_names_equal(it->name_, name)) {
      subkeys_.erase(it);
      return true;
    }
  }
  return false;
}

registry_store::registry_store() : file_(default_path()) {}

std::string registry_store::default_path() {
  std::string f = env_get("VELMO_REGISTRY");
  if (!f.empty()) return f;
  return user_config_folder() + "/velmo/registry";
}

std::string registry_store::serialize(const registry_key& root) {
  std::string out(kHeader);
  out += '\n';
  serialize_key(out, root, "");
  return out;
}

bool registry_store::parse(std::string_view text, registry_key& root) {
  root = registry_key();
  size_t nl = text.find('\n');
  std::string_view first = text.substr(0, nl);
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  if (first != kHeader) return false;
  registry_key* current = &root;
  std::string a, b;
  while (nl != std::string_view::npos) {
    size_t start = nl + 1;
    nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == text.npos ? text.npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      // Key names never hold a separator (make() splits at them), so the
      // unescaped path splits back into the same parts.
      current = unescape(line.substr(1, line.size() - 2), a) ? &root.make(a) : nullptr;
      continue;
    }
    if (!current) continue;
    size_t eq = line.find('=');
    if (eq == line.npos) continue;
    if (!unescape(line.substr(0, eq), a) || !unescape(line.substr(eq + 1), b)) continue;
    current->set_value(a, b);
  }
  return true;
}

bool registry_store::read(registry_key& root) const {
  root = registry_key();
  if (!path_exists(file_)) return true;
  std::string text;
  if (!read_file(file_, text)) return false;
  return parse(text, root);
}

bool registry_store::write(const std::function<void(registry_key& root)>& change) const {
  if (file_.empty()) return false;
  make_parent_folders(file_);
  advisory_lock lock(file_ + ".lock");
  if (!lock.held()) return false;
  registry_key root;
  if (!read(root)) return false;
  change(root);
  return write_file_atomic(file_, serialize(root), 0600);
}

}  // namespace platform
