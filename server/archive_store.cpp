#include "server/archive_store.h"

#include "core/date_text.h"
#include "core/files.h"
#include "core/hashes.h"
#include "core/text_utils.h"
#include "platform/base/numtext.h"
#include "server/archive_files.h"
#include "server/archive_sequence.h"

namespace velmo {
namespace {

constexpr char kUnknownOrigin[] = "UNKNOWN";

void put_text(bin_store& out, std::string_view text) {  // u16 length + bytes
  out.put_chars(text.data(), uint32_t(text.size()));
}

// A u16-length text, NUL bytes included; "" when cut.
std::string get_text16(bin_store& in) {
  const char* t = in.get_string();
  return t ? std::string(t, in.text_length()) : std::string();
}

// A custom sub-folder is one plain folder name inside store_path.
bool safe_folder_name(std::string_view folder) {
  return folder != "." && folder != ".." &&
         folder.find_first_of(std::string_view("\\\0", 2)) == std::string_view::npos;
}

// A relative path that stays inside store_path.
bool safe_relative_path(std::string_view path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // drive
  if (path.find('\0') != std::string_view::npos) return false;
  for (const std::string& part : split(path, "/\\"))
    if (part == "..") return false;
  return true;
}

std::vector<uint8_t> bytes_of(const uint8_t* p, uint32_t n) {
  return p && n ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

// Reads a whole file of the archive into `out`.
bool read_whole(const archive& a, const std::string& path, std::vector<uint8_t>& out,
                std::string* error) {
  bin_store store(0);
  if (!archive_read(a, path, store, error)) return false;
  store.rewind();
  const uint8_t* p = nullptr;
  uint32_t n = 0;
  store.get_blob(&p, &n);
  out = bytes_of(p, n);
  return true;
}

// Creates the one folder that holds `path` when it is missing. The proxy of
// a remote archive makes folders as it writes.
void ensure_folder_of(const archive& a, const std::string& path) {
  if (a.remote) return;
  std::string folder = folder_of(path);
  if (!folder.empty() && !archive_exists(a, folder, true, nullptr))
    archive_make_folder(a, folder, nullptr);
}

// The folder part of a path in the archive: store_path, then the sub-folder.
std::string folder_path(const archive& a, std::string_view folder) {
  std::string p = a.store_path;
  if (!folder.empty()) {
    p += folder;
    p += '/';
  }
  return p;
}

// A store request (see the header). The bytes point into the request.
struct store_request {
  std::string name;
  const uint8_t* content = nullptr;
  uint32_t content_length = 0;
  std::string text;
  const uint8_t* block = nullptr;
  uint32_t block_length = 0;
};

// A null marker stands for an empty value with nothing after it (an empty
// file written by put_file), so the values after it are still read right.
store_request read_store_request(bin_store& request) {
  store_request r;
  request.rewind();
  if (request.get_present()) r.name = get_text16(request);
  if (request.get_present()) request.get_blob(&r.content, &r.content_length);
  if (request.get_present()) r.text = get_text16(request);
  if (request.get_present()) request.get_blob(&r.block, &r.block_length);
  return r;
}

// The number to store under: the caller's with external ids, else the next
// of the sequence.
int32_t take_number(const archive& a, int32_t& number, std::string* error) {
  if (a.external_ids && number != 0) {
    if (number < 0) {
      archive_set_error(error, "Invalid file number " + int_to_string(number));
      return kArchiveBadName;
    }
    return kArchiveOk;
  }
  number = a.sequence ? archive_next_id(*a.sequence, error) : 0;
  if (number == 0) {
    if (!a.sequence) archive_set_error(error, "The archive has no sequence");
    return kArchiveNoNumber;
  }
  return kArchiveOk;
}

// The sub-folder of the stored file: a custom one leads the name up to its
// first "/" (a name without "/" keeps the whole text as its name), else the
// number's own.
int32_t split_folder(const archive& a, int32_t number, std::string& name, std::string& folder,
                     std::string* error) {
  if (!a.custom_subfolder) {
    folder = archive_number_folder(a, number);
    return kArchiveOk;
  }
  size_t slash = name.find('/');
  if (slash == std::string::npos) return kArchiveOk;
  folder = name.substr(0, slash);
  name = name.substr(slash + 1);
  if (!safe_folder_name(folder)) {
    archive_set_error(error, "The sub-folder \"" + folder + "\" leaves the archive");
    return kArchiveBadName;
  }
  return kArchiveOk;
}

// The information record of a stored file, without its length.
bin_store info_record(const store_request& r, std::string_view origin) {
  ComputeCrc32 crc;
  crc.build_table();
  uint32_t checksum = 0;
  crc.compute(r.content, r.content_length, checksum);
  bin_store record(0);
  put_text(record, r.name);
  record.put_int(int32_t(r.content_length));
  record.put_int(int32_t(checksum));
  put_text(record, current_datetime_text());
  put_text(record, origin);
  record.put_blob(reinterpret_cast<const uint8_t*>(r.text.data()), uint32_t(r.text.size()));
  record.put_blob(r.block, r.block_length);
  return record;
}

}  // namespace

std::string archive_number_folder(const archive& a, int32_t number) {
  if (a.max_files_dir <= 0) return {};
  const int64_t n = a.max_files_dir;
  return platform::format_int((int64_t(number) / n + 1) * n);
}

std::string archive_data_path(const archive& a, std::string_view folder, int32_t number) {
  return folder_path(a, folder) + a.data_file_prefix + int_to_string(number) + a.data_file_ext;
}

std::string archive_info_path(const archive& a, std::string_view folder, int32_t number) {
  return folder_path(a, folder) + "inf" + int_to_string(number) + ".dat";
}

int32_t archive_store(const archive& a, bin_store& request, int32_t& number,
                      std::string_view origin, std::string* error) {
  store_request r = read_store_request(request);
  if (int32_t result = take_number(a, number, error); result != kArchiveOk) return result;
  std::string folder;
  if (int32_t result = split_folder(a, number, r.name, folder, error); result != kArchiveOk)
    return result;
  if (r.name.size() > 0xFFFF || origin.size() > 0xFFFF || r.text.size() > 0xFFFF) {
    archive_set_error(error, "A text of the stored file is too long");
    return kArchiveBadName;
  }
  const std::string data_path = archive_data_path(a, folder, number);
  const std::string info_path = archive_info_path(a, folder, number);

  // The folder, then no file of the number may exist yet.
  ensure_folder_of(a, data_path);
  if (archive_exists(a, data_path, false, error) || archive_exists(a, info_path, false, error)) {
    archive_set_error(error, "The files of number " + int_to_string(number) + " exist already");
    return kArchiveDuplicate;
  }

  // The data, then its information record; a failure removes what this store wrote.
  if (!archive_write(a, data_path, r.content, r.content_length, false, error)) {
    archive_remove(a, data_path);
    return kArchiveWriteFailed;
  }
  bin_store record = info_record(r, origin);
  if (!archive_write(a, info_path, record.data(), record.size(), true, error)) {
    archive_remove(a, info_path);
    archive_remove(a, data_path);
    return kArchiveWriteFailed;
  }
  return kArchiveOk;
}

int32_t archive_fetch_data(const archive& a, int32_t number, archive_data& result,
                           std::string* name, std::string* date, std::string* origin,
                           std::string* error) {
  result.clear();
  if (number <= 0) return kArchiveMissing;
  const std::string folder = archive_number_folder(a, number);
  const std::string data_path = archive_data_path(a, folder, number);
  const std::string info_path = archive_info_path(a, folder, number);
  ensure_folder_of(a, data_path);

  if (!archive_exists(a, data_path, false, error)) return kArchiveMissing;
  const bool has_info = archive_exists(a, info_path, false, error);
  if (!has_info && !a.external_ids) return kArchiveMissing;
  if (!read_whole(a, data_path, result.content, error)) return kArchiveMissing;

  if (!has_info) {
    if (date) *date = current_datetime_text();
    if (origin) *origin = kUnknownOrigin;
    return kArchiveOk;
  }
  std::vector<uint8_t> info;
  if (!read_whole(a, info_path, info, error)) return kArchiveMissing;
  // A local record starts with its length; a remote one has none.
  const uint32_t lead = a.remote ? 0 : 4;
  if (info.size() <= lead) {
    result.clear();
    return kArchiveEmptyInfo;
  }
  bin_store rec(0);
  rec.attach(info.data() + lead, uint32_t(info.size() - lead));
  std::string stored_name = get_text16(rec);
  rec.get_int();  // size and checksum are kept, not verified
  rec.get_int();
  std::string stored_date = get_text16(rec);
  std::string stored_origin = get_text16(rec);
  if (name) *name = stored_name;
  if (date) *date = stored_date;
  if (origin) *origin = stored_origin;
  const uint8_t* p = nullptr;
  uint32_t n = 0;
  rec.get_blob(&p, &n);
  result.block1 = bytes_of(p, n);
  p = nullptr;
  n = 0;
  rec.get_blob(&p, &n);
  result.block2 = bytes_of(p, n);
  return kArchiveOk;
}

int32_t archive_fetch(const archive& a, std::string_view relative_path, archive_data& result,
                      std::string* date, std::string* origin, std::string* error) {
  result.clear();
  if (!a.fetch_by_name) return kArchiveNoFetchByName;
  if (!safe_relative_path(relative_path)) {
    archive_set_error(error, "The path \"" + std::string(relative_path) + "\" leaves the archive");
    return kArchiveBadName;
  }
  const std::string path = a.store_path + std::string(relative_path);
  if (!archive_exists(a, path, false, error)) return kArchiveMissing;
  if (!read_whole(a, path, result.content, error)) return kArchiveMissing;
  if (date) *date = current_datetime_text();
  if (origin) *origin = kUnknownOrigin;
  return kArchiveOk;
}

}  // namespace velmo
