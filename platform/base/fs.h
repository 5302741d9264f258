// Files and folders on the local file system.
//
// Paths are narrow texts used as the file system spells them ("/"
// separators). Every operation reports failure through its result and never
// throws. All functions are safe from any thread; they act on the shared
// file system, so concurrent changes by others are seen as they happen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct folder_entry {
  std::string name;
  bool is_dir = false;
};

bool is_directory(const std::string& path);
// True when path names something other than a folder that this process can
// open for reading.
bool file_readable(const std::string& path);
bool path_exists(const std::string& path);  // anything, links not followed
// Creates one folder (mode 0777 less the umask); false when it fails, also
// when it already exists.
bool make_dir(const std::string& path);
// Creates one folder private to this user (mode 0700), or accepts an existing
// one when it is a real folder (not a link) owned by this user, and sets its
// mode to 0700. False otherwise.
bool make_private_dir(const std::string& path);
bool remove_file(const std::string& path);
// Renames from over to, replacing `to` atomically when it exists.
bool rename_replace(const std::string& from, const std::string& to);
// The process's current folder; "" when it cannot be read.
std::string current_folder();
// Makes `path` the process's current folder (for every thread); false, the
// current folder unchanged, when it is not a folder this process may enter.
bool set_current_folder(const std::string& path);
// The folder that holds the running program (no final "/"); "" when unknown.
std::string program_folder();

// The entries of a folder in the order the system lists them, without "."
// and ".."; empty when the folder cannot be listed.
std::vector<folder_entry> list_folder(const std::string& path);

// Whole-file reading; false when the file cannot be opened or read.
bool read_file(const std::string& path, std::string& bytes);
// Writes bytes to a new file beside path and renames it over path, so a
// reader sees the old or the new content, never a part. The file gets
// `mode`. False (and path untouched) on any failure.
bool write_file_atomic(const std::string& path, std::string_view bytes, unsigned mode = 0600);

// A file-name mask as the Windows folder search reads it: "*" any run, "?"
// one character, letters compared ignoring ASCII case; "*.*" matches every
// name.
bool wildcard_match(std::string_view name, std::string_view mask);

}  // namespace platform
