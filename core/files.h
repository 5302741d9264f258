// Path texts, folders, files and environment variables.
//
// Paths are narrow texts. "\" and "/" both count as separators when a path
// is split; a separator that is added is "/". The "." searches look at the
// whole path, so a dot in a folder name counts when the file name has none.
// Failures show in the results (false, "", a count of 0); nothing throws.
// Safe from any thread, except env_set / env_add_to_list, which change the
// process environment (use them at start-up).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// The path with "/" appended unless it already ends in a separator; "" stays
// "".
std::string add_trailing_backslash(std::string_view path);
// The path without one final separator.
std::string strip_trailing_backslash(std::string_view path);
// Before / after the last "." of the whole path (whole path / "" when none).
std::string remove_extension(std::string_view path);
std::string extension_of(std::string_view path);
// After the last separator (the whole path when none).
std::string file_name_of(std::string_view path);
// Up to and including the last separator ("" when none).
std::string folder_of(std::string_view path);
std::string current_folder();

bool is_directory(const std::string& path);
bool make_dir(const std::string& path);
// Creates the folder and every missing folder above it; true when the folder
// exists afterwards.
bool make_path(const std::string& path);
// True when the file can be opened for reading (folders are not files).
bool file_exists(const std::string& path);
bool file_exists_cstr(const char* path);
bool file_exists_w(std::u16string_view path);
// The size in bytes of what the path names (a folder counts as 0); 0 when
// its attributes cannot be read. A double holds every size exactly, so
// files of 4 GiB and more keep their size.
double file_size(const std::string& path);

// Copies the file's bytes to destination; false, nothing written, when the
// source cannot be read, when destination exists and overwrite is false, or
// when the copy cannot be written. The copy replaces destination whole, so
// a failed copy leaves it as it was (and a file copied onto itself intact).
bool copy_file(const std::string& source, const std::string& destination, bool overwrite);

// The folder's sub-folders, each name with "/" appended, in listing order;
// names beginning with "." are skipped.
std::vector<std::string> list_subfolders(const std::string& folder);

// Counts the files in folder whose names match mask ("*" and "?", letters
// compared ignoring case), skipping names that begin with ".". With a folder
// list, each file appends its folder (ending in "/") there and its bare name
// to names, so the lists stay parallel; without one, folder + name goes to
// names. Recursive searches every sub-folder in turn, adding its count.
int32_t find_files(std::vector<std::string>* folders, std::vector<std::string>& names,
                   const std::string& folder, std::string_view mask, bool recursive);

// The value, "" when unset.
std::string env_get(std::string_view name);
// An empty value sets nothing and gives false; else true when the system
// accepts the variable.
bool env_set(std::string_view name, std::string_view value);
// Puts value first in a list variable (parts split at separator): sets it
// when unset; changes nothing and gives false when set but empty; gives true
// without change when value is already a part.
bool env_add_to_list(std::string_view name, std::string_view value, std::string_view separator);

}  // namespace velmo
