#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/bin_store.h"
#include "mapctl/client_entry.h"
#include "mapctl/service_calls.h"
#include "mapctl/tests/service_fixture.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "server/archive_sequence.h"
#include "server/archive_store.h"

namespace velmo {
namespace {

constexpr const char* kCaptionText = "caption:Errore server remoto";
const std::string kPhoto = "\xFF\xD8 foto di campo \x01\x02\x03";

std::string write_photo(const std::string& folder) {
  const std::string path = folder + "scatto.jpg";
  EXPECT_TRUE(platform::write_file_atomic(path, kPhoto, 0644));
  return path;
}

// A store request as the photo command builds it: name and file, no extras.
bin_store photo_request(const std::string& path) {
  bin_store s(1);
  s.put_string("scatto.jpg");
  EXPECT_TRUE(s.put_file(path));
  s.put_marker(0);
  s.put_marker(0);
  return s;
}

// Reads a fetch result: id, four texts, then the file written to disk.
struct fetched {
  int32_t id = 0;
  std::string name, date, origin, text;
  std::string content;
};
fetched read_fetch(bin_store& result, const std::string& out_path) {
  fetched f;
  EXPECT_FALSE(result.marker_mode());
  EXPECT_EQ(result.read_position(), 0u);
  f.id = result.get_int();
  for (std::string* t : {&f.name, &f.date, &f.origin, &f.text}) {
    const char* p = result.get_string();
    *t = p ? std::string(p, result.text_length()) : std::string();
  }
  EXPECT_TRUE(result.get_file(out_path));
  platform::read_file(out_path, f.content);
  return f;
}

TEST(ArchiveCommandTexts, EveryCode) {
  struct Case {
    int32_t code;
    const char* text;
  };
  const Case cases[] = {
      {1, "Archive not found"},
      {101, "Empty inf file"},
      {102, "Requested file does not exists"},
      {103, "CRC32 error"},
      {201, "Error getting Fileid, maybe server too busy"},
      {202, "Duplicate Fileid sequence"},
      {203, "CRC32 error"},
      {204, "Error writing archive file"},
      {205, "Invalid archive file name"},
      {0, ""},
      {1001, ""},
      {1002, ""},
      {999, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(archive_command_text(c.code), c.text) << c.code;
  for (const char* bad : {"", "../x.jpg", "a/b.jpg", "a\\b.jpg", "..", "x..jpg"})
    EXPECT_FALSE(is_plain_file_name(bad)) << bad;
  for (const char* good : {"scatto.jpg", "IMG 0001.JPG", ".hidden"})
    EXPECT_TRUE(is_plain_file_name(good)) << good;
  // Keys: plain names joined by either separator, nothing that leaves.
  for (const char* bad : {"", "\\048\\x.jpg", "/x.jpg", "048\\", "048\\\\x.jpg", "048\\..\\x.jpg",
                          "..\\x.jpg", "C:\\x.jpg", "048/x..jpg"})
    EXPECT_FALSE(is_archive_key(bad)) << bad;
  for (const char* good : {"scatto.jpg", "048\\arc7.jpg", "VL/1/12/IMG 0001.JPG"})
    EXPECT_TRUE(is_archive_key(good)) << good;
}

// The archive client path: a local archive in the client entry.
class ArchiveCommandsLocal : public ::testing::Test {
 protected:
  void SetUp() override {
    client_number = ctl.register_client(0, "tolmviewv2", kCaptionText, "");
    auto a = std::make_unique<archive>();
    a->name = "storage:fotocampo";
    a->store_path = dir.path() + "/store/";
    platform::make_dir(a->store_path);
    sequence = std::make_shared<archive_sequence>();
    sequence->folder = dir.path() + "/";
    sequence->ready = true;
    a->sequence = sequence;
    the_archive = archive_add(ctl.find_client(client_number)->archives, std::move(a));
  }
  std::string expect_box(int32_t code) {
    EXPECT_EQ(boxes.size(), 1u) << code;
    if (boxes.empty()) return {};
    EXPECT_EQ(boxes[0].caption, "Errore server remoto");
    EXPECT_EQ(boxes[0].icon, platform::ui::MB_ICONEXCLAMATION);
    const std::string text = boxes[0].text;
    boxes.clear();
    return text;
  }

  platform::temp_dir dir;
  map_control ctl;
  int32_t client_number = 0;
  archive* the_archive = nullptr;
  std::shared_ptr<archive_sequence> sequence;
  testing::box_recorder recorder;
  std::vector<testing::shown_box>& boxes = recorder.boxes;
};

TEST_F(ArchiveCommandsLocal, StoreFetchAndEveryFailure) {
  const std::string photo = write_photo(dir.path() + "/");
  bin_store request = photo_request(photo);
  int32_t id = -1;
  ASSERT_EQ(ctl.archive_store_file(client_number, "storage:fotocampo", &request, id), 0);
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(boxes.empty());

  bin_store result(1);
  ASSERT_EQ(ctl.archive_fetch_file(client_number, "storage:fotocampo", 1, "", result), 0);
  fetched f = read_fetch(result, dir.path() + "/back.jpg");
  EXPECT_EQ(f.id, 1);
  EXPECT_EQ(f.name, "");
  EXPECT_EQ(f.date.size(), 14u);
  EXPECT_EQ(f.origin, "tolmviewv2");
  EXPECT_EQ(f.content, kPhoto);
  // By name from an archive that fetches by number only: by number.
  ASSERT_EQ(ctl.archive_fetch_file(client_number, "storage:fotocampo", 1, "scatto.jpg", result), 0);
  EXPECT_EQ(read_fetch(result, dir.path() + "/back2.jpg").name, "scatto.jpg");

  struct Case {
    const char* what;
    int32_t code;
  };
  // Each failure with its box.
  id = -1;
  EXPECT_EQ(ctl.archive_store_file(client_number, "storage:mappe", &request, id), 1);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(expect_box(1), "Error code: 1\nError text: Archive not found");
  EXPECT_EQ(ctl.archive_fetch_file(client_number, "storage:mappe", 1, "", result), 1);
  expect_box(1);
  EXPECT_EQ(ctl.archive_fetch_file(client_number, "storage:fotocampo", 77, "", result), 102);
  EXPECT_EQ(expect_box(102), "Error code: 102\nError text: Requested file does not exists");
  EXPECT_EQ(ctl.archive_fetch_file(client_number, "storage:fotocampo", 1, "../inf1.dat", result),
            205);
  EXPECT_EQ(expect_box(205), "Error code: 205\nError text: Invalid archive file name");
  // An information file without its record.
  ASSERT_TRUE(platform::write_file_atomic(archive_info_path(*the_archive, "", 1), "", 0644));
  EXPECT_EQ(ctl.archive_fetch_file(client_number, "storage:fotocampo", 1, "", result), 101);
  EXPECT_EQ(expect_box(101), "Error code: 101\nError text: Empty inf file");
  // The next number's data file is there already.
  ASSERT_TRUE(platform::write_file_atomic(archive_data_path(*the_archive, "", 2), "x", 0644));
  EXPECT_EQ(ctl.archive_store_file(client_number, "storage:fotocampo", &request, id), 202);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(expect_box(202), "Error code: 202\nError text: Duplicate Fileid sequence");
  sequence->ready = false;
  EXPECT_EQ(ctl.archive_store_file(client_number, "storage:fotocampo", &request, id), 201);
  EXPECT_EQ(expect_box(201),
            "Error code: 201\nError text: Error getting Fileid, maybe server too busy");

  // No connection, no data: a code and no box.
  EXPECT_EQ(ctl.archive_store_file(42, "storage:fotocampo", &request, id), 1001);
  EXPECT_EQ(ctl.archive_fetch_file(42, "storage:fotocampo", 1, "", result), 1001);
  EXPECT_EQ(ctl.archive_store_file(client_number, "storage:fotocampo", nullptr, id), 1002);
  EXPECT_TRUE(boxes.empty());

  // Without a caption text nothing is shown.
  ctl.find_client(client_number)->options.clear();
  EXPECT_EQ(ctl.archive_store_file(client_number, "storage:mappe", &request, id), 1);
  EXPECT_TRUE(boxes.empty());
}

// The service path: the archive served by gisserver.
class ArchiveCommandsService : public testing::service_test {};

TEST_F(ArchiveCommandsService, StoreAndFetchThroughTheServer) {
  connect();
  const int32_t client = ctl.register_client(session->server_id, "app0", kCaptionText, "");
  const std::string photo = write_photo(g.folder());
  bin_store request = photo_request(photo);
  for (int32_t expected = 1; expected <= 2; ++expected) {
    int32_t id = -1;
    ASSERT_EQ(ctl.archive_store_file(client, "storage:fotocampo", &request, id), 0);
    EXPECT_EQ(id, expected);
  }
  bin_store result(1);
  ASSERT_EQ(ctl.archive_fetch_file(client, "storage:fotocampo", 2, "scatto.jpg", result), 0)
      << (boxes.empty() ? std::string() : boxes[0].text);
  fetched f = read_fetch(result, g.folder() + "back.jpg");
  EXPECT_EQ(f.id, 2);
  EXPECT_EQ(f.name, "scatto.jpg");
  EXPECT_EQ(f.date.size(), 14u);
  EXPECT_EQ(f.content, kPhoto);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(ctl.replies().empty());

  // A failed wait is a failure: the server's error box, a code, file id 0.
  EXPECT_EQ(ctl.archive_fetch_file(client, "storage:fotocampo", 99, "", result), 1003);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Errore server remoto");
  EXPECT_NE(boxes[0].text.find("Error code: 102"), std::string::npos) << boxes[0].text;
  boxes.clear();
  int32_t id = -1;
  bin_store empty(1);
  empty.put_marker(0);
  EXPECT_EQ(ctl.archive_store_file(client, "storage:fotocampo", &empty, id), 1003);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(boxes.size(), 1u);
  // An archive the server does not serve: no request at all.
  EXPECT_EQ(ctl.archive_store_file(client, "storage:mappe", &request, id), 1003);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(ctl.archive_fetch_file(client, "storage:fotocampo", 1, "a/../b.jpg", result), 205);
}

}  // namespace
}  // namespace velmo
