// Runs a fuzz target once over every file named on the command line and
// every file of each folder named (folders in sorted order), so that the
// seeds run as a test where libFuzzer is not linked. Each input is copied
// into a buffer of exactly its size, so a sanitizer sees any read past it.
// Fails when no input was found.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/fs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!platform::is_directory(arg)) {
      files.push_back(arg);
      continue;
    }
    std::vector<std::string> names;
    for (const auto& e : platform::list_folder(arg))
      if (!e.is_dir) names.push_back(arg + "/" + e.name);
    std::sort(names.begin(), names.end());
    files.insert(files.end(), names.begin(), names.end());
  }
  if (files.empty()) {
    std::fprintf(stderr, "no inputs\n");
    return 1;
  }
  for (const std::string& f : files) {
    std::string bytes;
    if (!platform::read_file(f, bytes)) {
      std::fprintf(stderr, "cannot read %s\n", f.c_str());
      return 1;
    }
    auto copy = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), bytes.size());
  }
  std::printf("%zu inputs\n", files.size());
  return 0;
}
