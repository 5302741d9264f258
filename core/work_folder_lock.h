// One program at a time on a download folder: the field viewer holds the
// folder's lock while it has the folder as its local database, the upload
// plug-in while it sends the folder's work (core/lock_file.h). The lock
// file's name starts with "." so that no listing of work files sees it.
#pragma once

#include <string>
#include <string_view>

namespace velmo {

inline constexpr std::string_view kWorkFolderLockName = ".cartella_in_uso.lck";

// The lock file of a folder, with or without a closing separator.
inline std::string work_folder_lock_path(std::string folder) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder + "/" + std::string(kWorkFolderLockName);
}

}  // namespace velmo
