#include "server/service_reply.h"

#include <gtest/gtest.h>

#include "core/zlib_buffer.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "server/server_error.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using testing::bytes_of;
using testing::le32;


std::string zlib(const std::string& plain) {
  std::vector<uint8_t> out;
  zlib_deflate_buffer(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), out);
  return std::string(reinterpret_cast<const char*>(out.data()) + 4, out.size() - 4);
}

std::string data_block(uint32_t rows, const std::string& plain) {
  std::string z = zlib(plain);
  return std::string(1, '\0') + le32(rows) + le32(static_cast<uint32_t>(z.size())) + z;
}

service_reply complete(std::string payload, int32_t state = reply_complete) {
  service_reply r;
  r.state = state;
  r.set_payload(std::move(payload));
  return r;
}


TEST(ReplyReaders, DataBlocks) {
  // Three rows into a marked store: the count, then the rows, each marked.
  bin_store marked(1);
  EXPECT_EQ(read_payload(complete(data_block(3, "rowbytes")), marked), 0);
  EXPECT_EQ(bytes_of(marked), std::string("\x01\x03\x00\x00\x00\x01rowbytes", 14));
  EXPECT_EQ(marked.read_position(), 0u);

  // No rows: refused by read_payload, nothing by read_bytes.
  bin_store a(0), b(0);
  EXPECT_EQ(read_payload(complete(data_block(0, "")), a), 4);
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(read_bytes(complete(data_block(0, "")), b), 0);
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(read_bytes(complete(data_block(2, "xy")), b), 0);
  EXPECT_EQ(bytes_of(b), "xy");

  // Refused blocks write nothing: a leading byte 1, packed bytes that are
  // not all there, a stream that does not expand whole.
  std::string lead1 = data_block(3, "abc");
  lead1[0] = 1;
  std::string cut = data_block(3, std::string(1000, 'q'));
  cut.resize(cut.size() - 3);
  std::string corrupt = data_block(3, std::string(1000, 'q'));
  corrupt[12] ^= 0x55;
  std::string lying = data_block(3, "abc");
  lying[5] = 100;  // packed size beyond the payload
  for (const std::string& p : {lead1, cut, corrupt, lying}) {
    bin_store s(0);
    EXPECT_EQ(read_payload(complete(p), s), 4);
    EXPECT_EQ(read_bytes(complete(p), s), 2);
    EXPECT_EQ(s.size(), 0u);
  }
  // Readers that need a complete reply refuse other states.
  bin_store s(0);
  EXPECT_EQ(read_payload(complete(data_block(3, "abc"), reply_pending), s), 2);
  EXPECT_EQ(read_into_store(complete("", reply_failed), s), 2);
}

TEST(ReplyReaders, RawBlocks) {
  bin_store s(1);
  EXPECT_EQ(read_into_store(complete(std::string(1, '\x7F') + le32(3) + "abcdef"), s), 0);
  EXPECT_EQ(bytes_of(s), "\x01" "abc");
  // n bytes that are not all there count as none.
  bin_store t(0);
  EXPECT_EQ(read_into_store(complete(std::string(1, '\0') + le32(9) + "abc"), t), 0);
  EXPECT_EQ(t.size(), 0u);
}

TEST(ReplyReaders, ValueBlocks) {
  platform::temp_dir dir;
  auto block = [](uint32_t a, uint32_t b, size_t have) {
    std::string data(have, '\0');
    for (size_t i = 0; i < have; ++i) data[i] = static_cast<char>(i * 13);
    return std::string(1, '\0') + le32(a) + le32(b) + data;
  };
  const std::string f = dir.file("v.jpg");
  EXPECT_EQ(read_value(complete(block(9999, 9999, 9999)), f), 3);
  EXPECT_FALSE(platform::path_exists(f));
  EXPECT_EQ(read_value(complete(block(10000, 10000, 10000)), f), 0);
  std::string written;
  ASSERT_TRUE(platform::read_file(f, written));
  EXPECT_EQ(written, block(10000, 10000, 10000).substr(9));
  // The A bytes must all be there.
  EXPECT_EQ(read_value(complete(block(12000, 10000, 10000)), dir.file("a")), 3);
  EXPECT_EQ(read_value(complete(block(10000, 10000, 5000)), dir.file("b")), 3);
  // A file that cannot be written is a failure, not a success.
  EXPECT_EQ(read_value(complete(block(10000, 10000, 10000)), dir.file("no/such/dir/x")), 5);
}

TEST(ReplyReaders, StatusBlocks) {
  uint32_t v;
  std::string text;
  EXPECT_EQ(read_status_reply("", v, &text), 0);
  EXPECT_EQ(read_status_reply(std::string("\x01") + le32(17) + std::string("\x02\x00ok", 4), v,
                              &text),
            1);
  EXPECT_EQ(v, 17u);
  EXPECT_EQ(text, "ok");
  EXPECT_EQ(read_status_reply(std::string("\x01\x05", 2), v, &text), 1);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(read_status_reply("\xFF", v, &text), -1);
}

TEST(ServerErrors, TextsForEachFailedState) {
  struct row {
    int32_t state;
    bool payload;
    std::string bytes;
    int32_t code;
    std::string text;
    int32_t internal;
  };
  const std::string block17 = std::string("\x01") + le32(17) + std::string("\x00\x00", 2);
  const std::string block17t = std::string("\x01") + le32(17) + std::string("\x05\x00Rotto", 7);
  for (const row& r : {
           row{reply_no_answer, false, "", 0, "No response from server", 1},
           row{reply_failed, false, "", 0, "Unexpected error", 1},
           row{reply_unknown, false, "", 0, "Server doesn't recognize your request", 1},
           row{reply_unknown, true, block17, 17, "Network layer error", 1},
           row{reply_unknown, true, block17t, 17, "Rotto", 1},
           row{reply_no_answer, true, "\xFF", 0, "Service doesn't exists on server", 1},
           row{reply_failed, true, "\xFF", 0, "Unexpected error", 1},
           row{reply_failed, true, std::string(1, '\0'), 0, "", 1},
           row{reply_failed, true, "", 0, "", 1},
           row{reply_complete, false, "", 0, "", 0},
       }) {
    service_reply reply;
    reply.state = r.state;
    if (r.payload) reply.set_payload(r.bytes);
    server_error e;
    e.from_reply(reply);
    EXPECT_EQ(e.error_code, r.code) << r.state << " " << r.text;
    EXPECT_EQ(e.error_text, r.text) << r.state;
    EXPECT_EQ(e.internal_error, r.internal) << r.state;
  }
  // The message table's texts win over the defaults.
  settings_store messages;
  messages.set("err_no_reply", "Nessuna risposta", "net");
  service_reply reply(&messages);
  reply.state = reply_no_answer;
  server_error e;
  e.from_reply(reply);
  EXPECT_EQ(e.error_text, "Nessuna risposta");
  server_error empty;
  std::string t = empty.format_text();
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 6);
  EXPECT_TRUE(t.size() >= 12 && t.substr(t.size() - 12) == "Error text: ");
  e.tag = "T";
  e.server = "gis";
  EXPECT_EQ(e.format_text(),
            "Server: gis\nConnection: \nService: \nTag: T\nInternal error: 1\nError code: 0\n"
            "Error text: Nessuna risposta");
}

}  // namespace
}  // namespace velmo
