// Finding files that only this user (or root) can have put in place: the
// libraries a program loads to run their code.
//
// A folder or file is trusted when it is a real folder or regular file (a
// symbolic link never is), owned by this process's effective user or by
// root, and not writable by group or others. Safe from any thread; the file
// system may change under the search, and what changed is judged as found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether `path` is a trusted folder (folder = true) or regular file.
bool path_trusted(const std::string& path, bool folder);

// The trusted regular files whose names end with `suffix` in the trusted
// folder `root` and, recursively, its trusted sub-folders; names beginning
// with "." (files and folders) are skipped. Full paths in byte order; empty
// when root is not a trusted folder. Sub-folders deeper than 32 levels are
// not searched.
std::vector<std::string> find_trusted_files(const std::string& root, std::string_view suffix);

}  // namespace platform
