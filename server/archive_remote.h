// The file operations of a remote archive: one raster proxy call each to the
// service "tarnojsdwn_rmi" at the archive's proxy_host, proxy_port and
// proxy_resource, posted as the body of an HTTP request (stream format in
// core/rmi_stream.cpp):
//
//   writeBytes (text path, byte array, int length)   -> none (100)
//   readBytes  (text path, long 0, int 524288000)    -> byte array (51)
//   checkFile / checkPath (text path)                -> boolean (7)
//
// An error reply (246) leaves its message in `error`; an empty reply or one
// of another type "Unknown response"; a request that cannot be opened
// "Raster proxy http open failed", a failed exchange "Raster proxy http call
// failed". Each call opens its own HTTP exchange: safe from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/bin_store.h"
#include "server/archive.h"

namespace velmo {

inline constexpr char kArchiveProxyService[] = "tarnojsdwn_rmi";
// The largest file readBytes asks for.
inline constexpr int32_t kArchiveProxyReadLimit = 524288000;

bool remote_write(const archive& a, const std::string& path, const uint8_t* bytes,
                  uint32_t length, std::string* error);
// Appends u32 length and bytes to `result`, or a u32 0 when the read fails.
bool remote_read(const archive& a, const std::string& path, bin_store& result,
                 std::string* error);
bool remote_exists(const archive& a, const std::string& path, bool folder_not_file,
                   std::string* error);

}  // namespace velmo
