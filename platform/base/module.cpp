#include "platform/base/module.h"

#include <dlfcn.h>
#include <link.h>

#include <utility>

#include "platform/base/fs.h"

namespace platform {

module::~module() { unload(); }

module::module(module&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)) {}

module& module::operator=(module&& other) noexcept {
  if (this != &other) {
    unload();
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
  }
  return *this;
}

std::string module::shared_object_name(std::string_view name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\:") != name.npos)
    return {};
  std::string n(name);
  size_t dot = n.rfind('.');
  if (dot != n.npos && n.size() - dot == 4) {
    std::string ext = n.substr(dot);
    for (char& c : ext)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (ext == ".dll") return n.substr(0, dot) + ".so";
  }
  if (dot == n.npos) return n + ".so";
  return n;
}

bool module::load(std::string_view name, const std::string& folder) {
  unload();
  error_.clear();
  std::string file = shared_object_name(name);
  if (file.empty()) {
    error_ = "module name is not a bare file name";
    path_.clear();
    return false;
  }
  std::string dir = folder.empty() ? program_folder() : folder;
  if (dir.empty() || dir[0] != '/') {
    error_ = "module folder is not absolute";
    path_.clear();
    return false;
  }
  path_ = dir + (dir.back() == '/' ? "" : "/") + file;
  handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = ::dlerror();
    error_ = e ? e : "cannot load module";
    return false;
  }
  return true;
}

void module::unload() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

void* module::symbol(const char* name) const {
  return handle_ ? ::dlsym(handle_, name) : nullptr;
}

void* module::own_symbol(const char* name) const {
  void* address = symbol(name);
  if (!address) return nullptr;
  link_map* own = nullptr;
  if (::dlinfo(handle_, RTLD_DI_LINKMAP, &own) != 0 || !own) return nullptr;
  Dl_info info;
  void* holder = nullptr;
  if (::dladdr1(address, &info, &holder, RTLD_DL_LINKMAP) == 0) return nullptr;
  return static_cast<link_map*>(holder) == own ? address : nullptr;
}

}  // namespace platform
