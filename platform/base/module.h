// Shared objects loaded by name from the program's own folder.
//
// A library the system names in its Windows form ("velmopt.dll") is the
// shared object "velmopt.so" in the folder of the running program, loaded by
// its absolute path: never from the current folder or the library search
// path. Names holding a folder part are refused. A module unloads when its
// handle is destroyed; symbols taken from it must not be used after that.
// Loading and lookup are safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class module {
 public:
  module() = default;
  ~module();
  module(module&& other) noexcept;
  module& operator=(module&& other) noexcept;
  module(const module&) = delete;
  module& operator=(const module&) = delete;

  // Loads `name` (a bare file name; ".dll" becomes ".so", a name without an
  // extension gets ".so") from program_folder(), or from `folder` when
  // given. False, with error() set, when it cannot be loaded.
  bool load(std::string_view name, const std::string& folder = {});
  void unload();
  bool loaded() const { return handle_ != nullptr; }
  // The address of an exported symbol; null when missing or not loaded.
  void* symbol(const char* name) const;
  // The same, only when the module itself defines the symbol: a lookup by
  // handle also searches the libraries the module needs, so a module
  // without "close" would otherwise give the C library's.
  void* own_symbol(const char* name) const;
  // The absolute path tried or loaded.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

  // The file name a Windows library name maps to ("x.dll" -> "x.so");
  // "" for names that hold a folder part or are empty.
  static std::string shared_object_name(std::string_view name);

 private:
  void* handle_ = nullptr;
  std::string path_;
  std::string error_;
};

}  // namespace platform
