#include "server/archive_files.h"

#include <cstdint>
#include <string_view>

#include "core/files.h"
#include "platform/base/fs.h"
#include "server/archive_remote.h"

namespace velmo {
namespace {

// Archive files are shared by the programs that store into the archive.
constexpr unsigned kArchiveFileMode = 0644;

}  // namespace

bool archive_write(const archive& a, const std::string& path, const uint8_t* bytes,
                   uint32_t length, bool with_length, std::string* error) {
  if (a.remote) return remote_write(a, path, bytes, length, error);
  // Written beside and renamed into place: a failed write leaves no part file.
  bool ok;
  std::string_view body(reinterpret_cast<const char*>(bytes), length);
  if (with_length) {
    std::string framed;
    framed.reserve(4 + body.size());
    for (int i = 0; i < 4; ++i) framed += char(length >> (8 * i));
    framed += body;
    ok = platform::write_file_atomic(path, framed, kArchiveFileMode);
  } else {
    ok = platform::write_file_atomic(path, body, kArchiveFileMode);
  }
  if (!ok) archive_set_error(error, "Cannot write " + path);
  return ok;
}

bool archive_read(const archive& a, const std::string& path, bin_store& result,
                  std::string* error) {
  if (a.remote) return remote_read(a, path, result, error);
  std::string bytes;
  if (!platform::read_file(path, bytes) || bytes.size() > UINT32_MAX) {
    archive_set_error(error, "Cannot read " + path);
    return false;
  }
  result.put_int(int32_t(uint32_t(bytes.size())));
  result.put_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
  return true;
}

bool archive_exists(const archive& a, const std::string& path, bool folder_not_file,
                    std::string* error) {
  if (a.remote) return remote_exists(a, path, folder_not_file, error);
  return folder_not_file ? is_directory(path) : file_exists(path);
}

bool archive_make_folder(const archive& a, const std::string& path, std::string* error) {
  if (a.remote) return true;
  if (make_dir(path) || is_directory(path)) return true;
  archive_set_error(error, "Cannot create folder " + path);
  return false;
}

bool archive_remove(const archive& a, const std::string& path) {
  return !a.remote && platform::remove_file(path);
}

}  // namespace velmo
