// What the view's archive commands (field photos, map sheets) read of an
// archive fetch (map_control::archive_fetch_file): the file's bytes after
// the information record (an integer and four texts), a u32 length and the
// bytes; nullopt when the reply is cut. Pure; any thread.
#pragma once

#include <optional>
#include <string>

namespace velmo {

class bin_store;

std::optional<std::string> fetched_archive_content(bin_store& result);

}  // namespace velmo
