// The file operations of an archive: on this machine, or through the raster
// proxy service "tarnojsdwn_rmi" when the archive is remote (calls writeBytes,
// readBytes, checkFile, checkPath; see archive_remote.h).
//
// Paths are whole paths as the archive forms them (store_path + ...). Every
// operation reports failure by its result and leaves a text in `error` (when
// given). Thread-safety: none beyond the file system's own.
#pragma once

#include <cstdint>
#include <string>

#include "core/bin_store.h"
#include "server/archive.h"

namespace velmo {

// Creates or truncates the file and writes the bytes; with_length puts the
// length as u32 little-endian in front (local archives only: the remote call
// carries the length itself).
bool archive_write(const archive& a, const std::string& path, const uint8_t* bytes,
                   uint32_t length, bool with_length, std::string* error);
// Appends the whole file to `result` as u32 length and bytes. A failed remote
// read appends a u32 0; a failed local read appends nothing.
bool archive_read(const archive& a, const std::string& path, bin_store& result,
                  std::string* error);
// Whether path names an existing folder (folder_not_file) or a readable file.
bool archive_exists(const archive& a, const std::string& path, bool folder_not_file,
                    std::string* error);
// Creates one folder (no parents). Remote archives leave folders to the
// proxy, which makes them as it writes: true without a call.
bool archive_make_folder(const archive& a, const std::string& path, std::string* error);
// Removes a file this store wrote when a later step failed. Remote archives
// have no call for it: false.
bool archive_remove(const archive& a, const std::string& path);

}  // namespace velmo
