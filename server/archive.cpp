#include "server/archive.h"

#include "core/hashes.h"

namespace velmo {

const char* archive_result_text(int32_t code) {
  switch (code) {
    case kArchiveEmptyInfo: return "Empty inf file";
    case kArchiveMissing: return "Requested file does not exists";
    case kArchiveNoNumber: return "Error getting Fileid, maybe server too busy";
    case kArchiveDuplicate: return "Duplicate Fileid sequence";
    case kArchiveWriteFailed: return "Error writing archive file";
    case kArchiveBadName: return "Invalid archive file name";
    default: return "";
  }
}

void archive_set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

void archive_data::clear() {
  content.clear();
  content.shrink_to_fit();
  block1.clear();
  block1.shrink_to_fit();
  block2.clear();
  block2.shrink_to_fit();
}

archive* archive_find(const archive_table& table, std::string_view name) {
  auto it = table.find(elf_hash_string(name));
  return it == table.end() ? nullptr : it->second.get();
}

archive* archive_add(archive_table& table, std::unique_ptr<archive> a) {
  archive* raw = a.get();
  table[elf_hash_string(raw->name)] = std::move(a);
  return raw;
}

void archive_cleanup(archive_table& table) { table.clear(); }

}  // namespace velmo
