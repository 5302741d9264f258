// A fresh folder (mode 0700) under the temporary folder, removed with all
// it holds when the object goes. Meant for tests and scratch work; each
// object has its own folder, so parallel tests never meet. Not copyable.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class temp_dir {
 public:
  explicit temp_dir(std::string_view prefix = "velmo-test");
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;

  // No final "/"; "" when the folder could not be made.
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Removes a file or a folder with everything below it (links are removed,
// not followed). False when something stayed.
bool remove_tree(const std::string& path);

}  // namespace platform
