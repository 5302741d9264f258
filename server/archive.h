// File archives: definitions, the archive table of a client entry, fetch
// results and the result codes of storing and fetching.
//
// An archive keeps numbered files under `store_path`, either on this machine
// or behind the remote raster proxy (`remote`); see archive_store.h for the
// files it writes. Several archives may share one number sequence.
//
// Ownership: the table owns its archives; an archive shares its sequence.
// Thread-safety: none; a table belongs to the thread of its client entry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// Result codes of archive_store, archive_fetch_data and archive_fetch.
inline constexpr int32_t kArchiveOk = 0;
inline constexpr int32_t kArchiveEmptyInfo = 101;      // information file without record
inline constexpr int32_t kArchiveMissing = 102;        // file not in the archive
inline constexpr int32_t kArchiveNoFetchByName = 104;  // the archive fetches by number only
inline constexpr int32_t kArchiveNoNumber = 201;       // no number could be obtained
inline constexpr int32_t kArchiveDuplicate = 202;      // the number's files exist already
inline constexpr int32_t kArchiveWriteFailed = 204;    // a file could not be written
inline constexpr int32_t kArchiveBadName = 205;        // a name or path leaves the archive

// The text shown for a result code ("" for 0 and unknown codes).
const char* archive_result_text(int32_t code);

// Puts the text into *error when the caller asked for one (error not null).
void archive_set_error(std::string* error, std::string text);

// Where new numbers come from: "fileIdSequence.dat" under the lock file
// "tarno_lock_file.lck", both in `folder` (which ends with a separator).
struct archive_sequence {
  std::string folder;
  bool ready = false;  // numbers are handed out only when true
};

struct archive {
  std::string name;
  std::string store_path;        // root folder, ending with a separator
  int32_t max_files_dir = 0;     // > 0: sub-folders of that many numbers
  bool fetch_by_name = false;    // fetch by a path relative to store_path
  std::string data_file_ext;     // after a data file's number
  std::string data_file_prefix;  // before a data file's number
  bool custom_subfolder = false; // "folder/name" names pick the sub-folder
  bool external_ids = false;     // callers may give the number to store under
  std::shared_ptr<archive_sequence> sequence;
  bool remote = false;           // files go through the raster proxy
  std::string proxy_host;
  int32_t proxy_port = 80;
  std::string proxy_resource;
};

// A fetched file: its content and the two optional blocks of its record.
struct archive_data {
  std::vector<uint8_t> content;
  std::vector<uint8_t> block1;
  std::vector<uint8_t> block2;
  void clear();
};

// Archives by the ELF hash of their name: two names with one hash are one entry.
using archive_table = std::map<uint32_t, std::unique_ptr<archive>>;

archive* archive_find(const archive_table& table, std::string_view name);
// Enters the archive under its name, replacing an entry of the same hash;
// returns it.
archive* archive_add(archive_table& table, std::unique_ptr<archive> a);
// Deletes every archive and empties the table.
void archive_cleanup(archive_table& table);

}  // namespace velmo
