// The user's standard folders.
//
//   data folder    $XDG_DATA_HOME, else $HOME/.local/share
//   config folder  $XDG_CONFIG_HOME, else $HOME/.config
//   temp folder    $TEMP, else $TMP, else $TMPDIR, else /tmp
//   private temp   $XDG_RUNTIME_DIR/velmo when XDG_RUNTIME_DIR is set (the
//                  desktop's own folder of this user, which no one else can
//                  enter), else <temp folder>/velmo-<uid>; mode 0700, owned
//                  by this user: session and cache files live there,
//                  neither shared with other users nor at a name they can
//                  plant first. When the folder is a link or someone
//                  else's, there is none: the first time, standard error
//                  says so, naming the folder and what to do.
//
// Results carry no final "/". The environment is read at every call, so a
// test can point the folders elsewhere. Safe from any thread that does not
// race with changes to the environment.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string home_folder();
std::string user_data_folder();
std::string user_config_folder();
std::string temp_folder();
// Creates the private folder when missing; "" when it cannot be made safe
// (for example it exists as a link or belongs to someone else), and then,
// when asked, why and what to do, in a text for the user.
std::string private_temp_folder(std::string* problem = nullptr);

// A fixed Windows folder of the system mapped under the data folder:
// "c:\tarno\repository" -> "<data>/tarno/repository", "c:\controlli_v2\"
// -> "<data>/controlli_v2/". The drive is dropped, "\" becomes "/", a final
// separator is kept.
std::string data_path_for(std::string_view windows_path);

}  // namespace platform
