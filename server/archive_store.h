// Storing files in an archive and fetching them back.
//
// Files of number N (folder: see archive_number_folder):
//   data file         store_path [folder "/"] data_file_prefix N data_file_ext
//                     the stored bytes as they are;
//   information file  store_path [folder "/inf" | "inf"] N ".dat"
//                     all little-endian, no presence markers:
//     u32 L             length of what follows (local archives only: a remote
//                       write carries the length in its call instead)
//     u16 a, a bytes    the stored name (after removing a sub-folder)
//     u32               size of the data in bytes
//     u32               CRC-32 of the data (reflected 0xEDB88320, register
//                       started at 0xFFFFFFFF, not complemented)
//     u16 b, b bytes    date and time of storing, 14 digits YYYYMMDDHHMISS
//     u16 c, c bytes    origin text
//     u32 d, d bytes    first optional block
//     u32 e, e bytes    second optional block
//
// Store request (a bin_store in marker mode, read from its start): marker,
// u16-length name; marker, u32-length content; marker, and when it is 1 a
// u16-length text (the first optional block); marker, and when it is 1 a
// u32-length block (the second optional block).
//
// Names and paths from callers never leave store_path: a custom sub-folder
// of ".", ".." or one holding "\" and a fetch path that is absolute, holds a
// drive or a ".." element are refused.
//
// Thread-safety: calls on one archive may run in several threads and
// processes; numbers are serialised by the sequence's lock file, the files of
// one number are not locked (two writers of one number are caught by the
// existence check only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/bin_store.h"
#include "server/archive.h"

namespace velmo {

// The sub-folder of a number: with max_files_dir n > 0 the decimal
// (floor(number / n) + 1) * n, else "" (custom sub-folders come from names).
std::string archive_number_folder(const archive& a, int32_t number);
// The data and information paths of a number in a folder ("" for none).
std::string archive_data_path(const archive& a, std::string_view folder, int32_t number);
std::string archive_info_path(const archive& a, std::string_view folder, int32_t number);

// Stores the request as a new file. `number`: with external_ids a non-zero
// value is the number to use; on success it receives the number stored
// under. Results: kArchiveOk, kArchiveNoNumber, kArchiveDuplicate,
// kArchiveWriteFailed (nothing of this store is left behind on a local
// archive), kArchiveBadName. `error`, when given, says why it failed.
int32_t archive_store(const archive& a, bin_store& request, int32_t& number,
                      std::string_view origin, std::string* error = nullptr);

// Fetches a file by number: content, stored name, date, origin and blocks.
// Without an information file (allowed with external_ids only) the date is
// now, the origin "UNKNOWN" and the blocks empty. Results: kArchiveOk,
// kArchiveEmptyInfo, kArchiveMissing.
int32_t archive_fetch_data(const archive& a, int32_t number, archive_data& result,
                           std::string* name, std::string* date, std::string* origin,
                           std::string* error = nullptr);

// Fetches a file by its path relative to store_path (fetch_by_name only):
// the content, date now, origin "UNKNOWN". Results: kArchiveOk,
// kArchiveMissing, kArchiveNoFetchByName, kArchiveBadName.
int32_t archive_fetch(const archive& a, std::string_view relative_path, archive_data& result,
                      std::string* date, std::string* origin, std::string* error = nullptr);

}  // namespace velmo
