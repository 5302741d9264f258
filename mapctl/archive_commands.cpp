// Storing a file into an archive of a client entry and fetching it back,
// through the entry's archive client or the archive's service on the
// server, with the message box of the result code.
//
// The fetch result (both ways; no presence markers): s32 file id; u16 text
// requested name; u16 text first information text (the date); u16 text
// second information text (the origin); u16 text first information block;
// u32 n + n bytes of the stored content; u32 n + n bytes of the second
// information block. The store's read point is left at its start.
//
// The service path reads its reply with the kind-9 and kind-10 reader, so
// the result store begins with the reply's row count: the store takes the
// file id from the integer after it, the fetch hands on the bytes after it
// (the layout above, as gisserver/map_services.h answers it).

#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/captions.h"
#include "mapctl/client_entry.h"
#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"
#include "server/archive_store.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

constexpr uint32_t kRowCountSize = 4;

void put_text(bin_store& out, std::string_view text) { out.put_string(text); }

void put_block(bin_store& out, const std::vector<uint8_t>& bytes) {
  out.put_blob(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The box of a non-zero archive code, when the entry has a caption text.
void show_archive_code(const client_entry& client, int32_t code) {
  if (code == kArchiveOk || code == kArchiveNoConnection || code == kArchiveNoData ||
      code == kArchiveServiceFailed)
    return;
  std::string caption;
  if (caption_from_text(caption, client.options) != caption_result::read) return;
  show_warning_box(caption, "Error code: " + int_to_string(code) +
                                "\nError text: " + archive_command_text(code));
}

// One call of the archive's service into `answer`; true when the wait
// reported no error (whose boxes it shows, captioned by the entry).
bool call_archive_service(map_control& ctl, const client_entry& client, int32_t kind,
                          std::string_view archive_name, const bin_store* params,
                          bin_store& answer) {
  service_reply* reply =
      ctl.execute_service(kind, client.server_number, client.application, archive_name, params, "");
  if (!reply) return false;
  reply->result_store = &answer;
  ctl.set_reply_handling(reply->id, "to_bin_store", false, "", client.options, "");
  int32_t errors = 0;
  ctl.wait_replies(errors);
  return errors == 0;
}

}  // namespace

const char* archive_command_text(int32_t code) {
  switch (code) {
    case kArchiveNotFound:
      return "Archive not found";
    case kArchiveCrcFetch:
    case kArchiveCrcStore:
      return "CRC32 error";
    default:
      return archive_result_text(code);
  }
}

bool is_plain_file_name(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

bool is_archive_key(std::string_view key) {
  if (key.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) return false;
  while (true) {
    const size_t cut = key.find_first_of("/\\");
    if (!is_plain_file_name(key.substr(0, cut))) return false;
    if (cut == std::string_view::npos) return true;
    key.remove_prefix(cut + 1);
  }
}

int32_t map_control::archive_store_file(int32_t client_number, std::string_view archive_name,
                                        bin_store* data, int32_t& file_id) {
  file_id = 0;
  client_entry* client = find_client(client_number);
  if (!client || (client->archives.empty() && !find_server_id(client->server_number)))
    return kArchiveNoConnection;
  if (!data) return kArchiveNoData;
  int32_t code = kArchiveOk;
  if (!client->archives.empty()) {
    const archive* a = archive_find(client->archives, archive_name);
    if (!a) {
      code = kArchiveNotFound;
    } else {
      int32_t number = 0;
      code = archive_store(*a, *data, number, client->application);
      if (code == kArchiveOk) file_id = number;
    }
    show_archive_code(*client, code);
    return code;
  }
  bin_store answer(0);
  if (!call_archive_service(*this, *client, 9, archive_name, data, answer) ||
      answer.size() < kRowCountSize + 4)
    return kArchiveServiceFailed;
  answer.get_int();  // the row count
  file_id = answer.get_int();
  return kArchiveOk;
}

int32_t map_control::archive_fetch_file(int32_t client_number, std::string_view archive_name,
                                        int32_t file_id, std::string_view file_name,
                                        bin_store& result) {
  client_entry* client = find_client(client_number);
  if (!client || (client->archives.empty() && !find_server_id(client->server_number)))
    return kArchiveNoConnection;
  // Names come from server records: only a key inside the archive goes.
  if (!file_name.empty() && !is_archive_key(file_name)) {
    show_archive_code(*client, kArchiveBadName);
    return kArchiveBadName;
  }
  if (!client->archives.empty()) {
    const archive* a = archive_find(client->archives, archive_name);
    int32_t code = kArchiveNotFound;
    if (a) {
      archive_data fetched;
      std::string name, date, origin;
      code = !file_name.empty() && a->fetch_by_name
                 ? archive_fetch(*a, file_name, fetched, &date, &origin)
                 : archive_fetch_data(*a, file_id, fetched, &name, &date, &origin);
      if (code == kArchiveOk) {
        result.clear();
        result.put_int(file_id);
        put_text(result, file_name);
        put_text(result, date);
        put_text(result, origin);
        put_text(result, std::string_view(reinterpret_cast<const char*>(fetched.block1.data()),
                                          fetched.block1.size()));
        put_block(result, fetched.content);
        put_block(result, fetched.block2);
        result.rewind();
      }
      fetched.clear();
    }
    show_archive_code(*client, code);
    return code;
  }
  bin_store request(1);
  request.put_int(file_id);
  request.put_string(file_name);
  bin_store answer(0);
  if (!call_archive_service(*this, *client, 10, archive_name, &request, answer) ||
      answer.size() <= kRowCountSize)
    return kArchiveServiceFailed;
  result.clear();
  result.put_bytes(answer.data() + kRowCountSize, answer.size() - kRowCountSize);
  result.rewind();
  return kArchiveOk;
}

}  // namespace velmo
