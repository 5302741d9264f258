#include "core/files.h"

#include <filesystem>
#include <system_error>

#include "core/text_utils.h"
#include "platform/base/env.h"
#include "platform/base/fs.h"

namespace velmo {
namespace {

bool is_sep(char c) { return c == '/' || c == '\\'; }

size_t last_sep(std::string_view path) { return path.find_last_of("/\\"); }

}  // namespace

std::string add_trailing_backslash(std::string_view path) {
  std::string out(path);
  if (!out.empty() && !is_sep(out.back())) out += '/';
  return out;
}

std::string strip_trailing_backslash(std::string_view path) {
  std::string out(path);
  if (!out.empty() && is_sep(out.back())) out.pop_back();
  return out;
}

std::string remove_extension(std::string_view path) {
  size_t dot = path.rfind('.');
  return std::string(dot == path.npos ? path : path.substr(0, dot));
}

std::string extension_of(std::string_view path) {
  size_t dot = path.rfind('.');
  return dot == path.npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string file_name_of(std::string_view path) {
  size_t s = last_sep(path);
  return std::string(s == path.npos ? path : path.substr(s + 1));
}

std::string folder_of(std::string_view path) {
  size_t s = last_sep(path);
  return s == path.npos ? std::string() : std::string(path.substr(0, s + 1));
}

std::string current_folder() { return platform::current_folder(); }

bool is_directory(const std::string& path) { return platform::is_directory(path); }

bool make_dir(const std::string& path) { return platform::make_dir(path); }

bool make_path(const std::string& path) {
  if (path.empty()) return false;
  if (platform::is_directory(path) || platform::make_dir(path)) return true;
  std::string p = path;
  if (p.back() == '/' || p.back() == '\\') p.pop_back();
  auto make_one = [](const std::string& dir) {
    if (dir.size() == 2 && dir[1] == ':') return true;  // a drive
    return platform::is_directory(dir) || platform::make_dir(dir);
  };
  for (size_t i = 1; i < p.size(); ++i) {
    if (is_sep(p[i]) && !make_one(p.substr(0, i))) return false;
  }
  return make_one(p);
}

bool file_exists(const std::string& path) { return platform::file_readable(path); }

bool file_exists_cstr(const char* path) { return path && platform::file_readable(path); }

bool file_exists_w(std::u16string_view path) { return platform::file_readable(to_narrow(path)); }

bool copy_file(const std::string& source, const std::string& destination, bool overwrite) {
  if (!overwrite && platform::path_exists(destination)) return false;
  std::string bytes;
  if (!platform::read_file(source, bytes)) return false;
  return platform::write_file_atomic(destination, bytes);
}

double file_size(const std::string& path) {
  std::error_code ec;
  if (path.empty() || std::filesystem::is_directory(path, ec)) return 0;
  const std::uintmax_t n = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<double>(n);
}

std::vector<std::string> list_subfolders(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : platform::list_folder(folder.empty() ? std::string(".") : folder)) {
    if (e.is_dir && !e.name.empty() && e.name[0] != '.') out.push_back(e.name + "/");
  }
  return out;
}

int32_t find_files(std::vector<std::string>* folders, std::vector<std::string>& names,
                   const std::string& folder, std::string_view mask, bool recursive) {
  std::string dir = add_trailing_backslash(folder);
  int32_t count = 0;
  for (const auto& e : platform::list_folder(dir.empty() ? std::string(".") : dir)) {
    if (e.is_dir || e.name.empty() || e.name[0] == '.') continue;
    if (!platform::wildcard_match(e.name, mask)) continue;
    ++count;
    if (folders) {
      folders->push_back(dir);
      names.push_back(e.name);
    } else {
      names.push_back(dir + e.name);
    }
  }
  if (recursive) {
    for (const std::string& sub : list_subfolders(dir))
      count += find_files(folders, names, dir + sub, mask, recursive);
  }
  return count;
}

std::string env_get(std::string_view name) { return platform::env_get(name); }

bool env_set(std::string_view name, std::string_view value) {
  if (value.empty()) return false;
  return platform::env_set(name, value);
}

bool env_add_to_list(std::string_view name, std::string_view value,
                     std::string_view separator) {
  if (!platform::env_is_set(name)) return env_set(name, value);
  std::string old = platform::env_get(name);
  if (old.empty()) return false;
  // Parts are split at the whole separator text.
  size_t start = 0;
  for (;;) {
    size_t end = separator.empty() ? old.npos : old.find(separator, start);
    std::string_view part = std::string_view(old).substr(start, end == old.npos ? old.npos : end - start);
    if (part == value) return true;
    if (end == old.npos) break;
    start = end + separator.size();
  }
  return env_set(name, std::string(value) + std::string(separator) + old);
}

}  // namespace velmo
