#include "gisserver/wire.h"

#include <gtest/gtest.h>

#include "core/hashes.h"
#include "gisserver/catalogue_format.h"
#include "gisserver/login_check.h"

namespace gisserver {
namespace {

// Frames written out by hand from the format, with noise bytes 01 02 03 04
// (ELF hash 0x00001234 + ... computed below by the reader's own check).
std::string frame(const std::string& after_prefix, uint8_t length_code) {
  std::string f = "tol";
  f += std::string("\x01\x02\x03\x04", 4);
  // ELF hash of 01 02 03 04: ((1*16+2)*16+3)*16+4 = 0x1234.
  f += std::string("\x34\x12\x00\x00", 4);
  f += std::string("\x10\x00\x00\x00", 4);  // time 16
  f += static_cast<char>(length_code);
  return f + after_prefix;
}

TEST(ServerWire, ParsesEachFrameShape) {
  // Hello: no length, code 16, session 0.
  auto h = parse_frame(frame(std::string("\x10\x00\x00\x00\x00\x00", 6), 0));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->code, 16);
  EXPECT_EQ(h->time, 16u);
  EXPECT_TRUE(h->payload.empty());
  // Catalogue (code 22) naming a connection: length 8 = app hash + u32.
  // (The payload views point into the frame, which must stay alive.)
  const std::string cf = frame(std::string("\x08\x16\x00\x07\x00\x00\x00"
                                           "\xAA\xBB\xCC\xDD\x05\x00\x00\x00", 15), 1);
  auto c = parse_frame(cf);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->code, 22);
  EXPECT_EQ(c->session_id, 7u);
  EXPECT_EQ(c->app_hash, 0xDDCCBBAAu);
  EXPECT_EQ(c->payload, std::string("\x05\x00\x00\x00", 4));
  // Execute: kind, app hash, service hash, then parameters; u16 length.
  std::string params(300, 'p');
  std::string body = std::string("\x38\x01", 2) + std::string("\x03\x00\x09\x00\x00\x00", 6) +
                     std::string("\x0D\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00", 12) + params;
  const std::string ef = frame(body, 2);
  auto e = parse_frame(ef);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, 13u);
  EXPECT_EQ(e->app_hash, 1u);
  EXPECT_EQ(e->service_hash, 2u);
  EXPECT_EQ(e->payload, params);
}

TEST(ServerWire, RefusesMalformedFrames) {
  std::string good = frame(std::string("\x10\x00\x00\x00\x00\x00", 6), 0);
  ASSERT_TRUE(parse_frame(good));
  std::string bad_tag = good;
  bad_tag[0] = 'x';
  std::string bad_hash = good;
  bad_hash[7] ^= 1;
  std::string bad_code = good;
  bad_code[15] = 4;
  std::string long_length = frame(std::string("\x05\x10\x00\x00\x00\x00\x00", 7), 1);
  std::string short_ext = frame(std::string("\x04\x03\x00\x00\x00\x00\x00\x01\x02\x03\x04", 11), 1);
  for (const std::string& f : {bad_tag, bad_hash, bad_code, long_length, short_ext,
                               good.substr(0, 20), std::string()})
    EXPECT_FALSE(parse_frame(f));
  EXPECT_EQ(length_field_size(bad_code), kBadFrame);
  std::string huge = frame(std::string("\xFF\xFF\xFF\xFF", 4), 3);
  EXPECT_EQ(frame_size(huge), kBadFrame);
}

TEST(ServerCatalogue, GoldenBytesByLevel) {
  catalogue_input in;
  service_row s;
  s.name = "get_sequence";
  s.title = "Seq";
  s.kind = 1;
  s.columns = "id:2";
  in.services.push_back(s);
  in.groups.push_back({"", "g", "G", 3, {"get_sequence"}});
  in.login_method = 2;
  in.texts = {"t"};
  std::string out;
  ASSERT_TRUE(encode_catalogue(in, 0, out));
  EXPECT_EQ(out, std::string("\x01\x00\x00\x00"          // services
                             "\x0C\x00get_sequence"      // name
                             "\x01\x00"                  // kind
                             "\x00\x00\x00\x00"          // flags
                             "\x01\x00"                  // one column
                             "\x02\x00\x00\x00\x00\x02\x00id"  // int, size 0, "id"
                             "\x00\x00"                  // no parameter lists
                             "\x02",                     // login method
                             38));
  ASSERT_TRUE(encode_catalogue(in, 4, out));
  EXPECT_EQ(out, std::string("\x01\x00\x01\x00t"         // catalogue texts
                             "\x01\x00\x02\x00id"        // field names
                             "\x01\x00\x00\x00"
                             "\x0C\x00get_sequence"
                             "\x03\x00Seq"               // title
                             "\x01\x00"                  // number (position + 1)
                             "\x01\x00"
                             "\x00\x00\x00\x00"
                             "\x01\x00"
                             "\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00"  // int, size, index 0, flags
                             "\x00\x00"
                             "\x01\x00\x00\x00"          // one group
                             "\x01\x00g\x01\x00G\x03\x00\x01\x00"
                             "\x0C\x00get_sequence"
                             "\x02",
                             85));
}

TEST(ServerCatalogue, FieldTexts) {
  std::vector<field_entry> f;
  ASSERT_TRUE(parse_fields("id:2, name:3:30 ,when:8,x:11,y:5:0:9", f));
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[1].name, "name");
  EXPECT_EQ(f[1].size, 30u);
  EXPECT_EQ(f[2].flags, 4);
  EXPECT_EQ(f[3].flags, 8);
  EXPECT_EQ(f[4].flags, 9);
  for (const char* bad : {"id", "id:x", "id:16", ":2", "a:1:2:3:4"})
    EXPECT_FALSE(parse_fields(bad, f)) << bad;
  std::vector<std::vector<field_entry>> lists;
  ASSERT_TRUE(parse_parameter_lists("a:2,b:3|c:5", lists));
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[1][0].name, "c");
}

TEST(ServerLogin, RecordsAndDigests) {
  user_row u{"rossi", password_md5("secret"), "secret", 5};
  std::string block = std::string(512, 'r');
  auto with_digest = [&](const std::string& d) {
    std::string b = d + block.substr(32);
    return std::string("\x05\x00rossi\x20\x00\x00\x02", 11) + b;
  };
  auto c1 = parse_login_record(with_digest(velmo::md5_hex("secretCH")), 1);
  ASSERT_TRUE(c1);
  EXPECT_EQ(c1->user, "rossi");
  EXPECT_TRUE(login_matches(*c1, u, 1, "CH"));
  EXPECT_FALSE(login_matches(*c1, u, 1, "XX"));
  auto c2 = parse_login_record(with_digest(velmo::md5_hex(velmo::md5_hex("secret") + "CH")), 2);
  ASSERT_TRUE(c2);
  EXPECT_TRUE(login_matches(*c2, u, 2, "CH"));
  EXPECT_FALSE(login_matches(*c1, u, 2, "CH"));
  auto plain = parse_login_record(std::string("\x05\x00rossi\x06\x00\x06\x00secret", 17), 3);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(login_matches(*plain, u, 3, ""));
  // Cut records and lengths that disagree are refused.
  EXPECT_FALSE(parse_login_record(with_digest(std::string(32, 'a')).substr(0, 300), 1));
  EXPECT_FALSE(parse_login_record(std::string("\x05\x00rossi\x05\x00\x06\x00secret", 17), 3));
  EXPECT_FALSE(parse_login_record(std::string("\x09\x00ro", 4), 1));
  // A user without a kept secret cannot use method 1.
  user_row no_secret = u;
  no_secret.method1_secret.clear();
  EXPECT_FALSE(login_matches(*c1, no_secret, 1, "CH"));
}

}  // namespace
}  // namespace gisserver
