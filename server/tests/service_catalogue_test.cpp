#include "server/service_catalogue.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/zlib_buffer.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using testing::counted;
using testing::le16;
using testing::le32;


TEST(CatalogueDecode, LevelZeroService) {
  const std::string bytes = le32(1) + counted("get_sequence") + le16(1) + le32(0) + le16(0) +
                            le16(0) + std::string(1, '\0');
  service_catalogue c;
  ASSERT_TRUE(decode_catalogue(bytes, 0, nullptr, c));
  ASSERT_EQ(c.services.size(), 1u);
  const service_descriptor& d = *c.services.at("get_sequence");
  EXPECT_EQ(d.title, "");
  EXPECT_EQ(d.number, -1);
  EXPECT_EQ(d.kind, 1);
  EXPECT_EQ(c.login_method, 0);
}

TEST(CatalogueDecode, NamesTypesAndSchemaText) {
  auto entry = [](uint8_t type, uint32_t size, const std::string& name) {
    return std::string(1, char(type)) + le32(size) + counted(name);
  };
  const std::string bytes = le32(1) + counted("s") + le16(3) + le32(1) + le16(6) +
                            entry(2, 0, "id") + entry(3, 30, "name") + entry(6, 0, "shape") +
                            entry(3, 0, "note") + entry(8, 0, "made") + entry(11, 0, "id") +
                            le16(0) + std::string(1, '\x02');
  service_catalogue c;
  ASSERT_TRUE(decode_catalogue(bytes, 0, nullptr, c));
  const service_descriptor& d = *c.services.at("s");
  ASSERT_EQ(d.columns.size(), 6u);
  EXPECT_EQ(d.columns[5].name_index, 0u);
  EXPECT_EQ(d.columns[5].type, 5);  // 11 is a double without presence byte
  EXPECT_EQ(d.columns[5].flags, typed_value::flag_no_presence);
  EXPECT_EQ(d.columns[4].flags, typed_value::flag_date);
  EXPECT_EQ(c.field_names, (std::vector<std::string>{"id", "name", "shape", "note", "made"}));
  EXPECT_EQ(schema_text(d, c.field_names),
            "id int,name string(30),note string(255),made string(14),id double");
  EXPECT_EQ(c.login_method, 2);
}

TEST(CatalogueDecode, CutAndInvalidCatalogues) {
  // Cut after the service name: the service is there, empty.
  const std::string cut = le32(3) + counted("a");
  service_catalogue c;
  ASSERT_TRUE(decode_catalogue(cut, 1, nullptr, c));
  EXPECT_EQ(c.services.size(), 1u);
  EXPECT_EQ(c.services.at("a")->kind, 0);
  // A level-3 name index beyond the field names is invalid.
  const std::string bad = le16(0) + le16(1) + counted("id") + le32(1) + counted("s") + counted("") +
                          le16(1) + le16(1) + le32(0) + le16(1) + std::string(1, '\x02') + le32(0) +
                          le32(5) + std::string(1, '\0') + le16(0) + le32(0) +
                          std::string(1, '\0');
  service_catalogue keep;
  keep.login_method = 9;
  EXPECT_FALSE(decode_catalogue(bad, 3, nullptr, keep));
  EXPECT_EQ(keep.login_method, 9);
  // A huge service count with no bytes behind it ends at once.
  service_catalogue h;
  EXPECT_TRUE(decode_catalogue(le32(0xFFFFFFFF), 0, nullptr, h));
  EXPECT_TRUE(h.services.empty());
}

// A count far beyond the bytes, with one byte left that no field can use,
// once made the decoder walk every announced entry: each such catalogue
// must end at once as a cut one, keeping what came before the cut.
TEST(CatalogueDecode, HugeCountsEndAtTheCut) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t level;
    size_t services, groups;
  };
  const std::vector<Case> cases = {
      {"services, one byte left", le32(0xFF0100FF) + std::string(1, '\xFF'), 2, 0, 0},
      {"groups, one byte left", le32(0) + le32(0xFFFFFFF0) + std::string(1, '\xFF'), 1, 0, 0},
      {"columns, one byte left",
       le32(1) + counted("s") + le16(1) + le32(0) + le16(0xFFFF) + std::string(1, '\x03'), 0, 1, 0},
      {"catalogue texts, one byte left", le16(0x7FFF) + std::string(1, '\x01'), 3, 0, 0},
      {"group members, one byte left",
       le32(0) + le32(1) + counted("g") + counted("G") + le16(4) + le16(0xFFFF) + std::string(1, 'x'),
       1, 0, 1},
  };
  for (const Case& c : cases) {
    service_catalogue out;
    out.login_method = 7;
    ASSERT_TRUE(decode_catalogue(c.bytes, c.level, nullptr, out)) << c.name;
    EXPECT_EQ(out.services.size(), c.services) << c.name;
    EXPECT_EQ(out.groups.size(), c.groups) << c.name;
    EXPECT_EQ(out.login_method, 0) << c.name;  // cut before it
  }
  service_catalogue cols;
  ASSERT_TRUE(decode_catalogue(cases[2].bytes, 0, nullptr, cols));
  EXPECT_EQ(cols.services.at("s")->columns.size(), 1u);
}

// The bytes as the client receives them: inflated, then decoded.
TEST(CatalogueDecode, InflatedHugeCountEndsAtTheCut) {
  const uint8_t packed[] = {0x78, 0x9c, 0xfb, 0xcf, 0xc0, 0xf8, 0xff, 0x3f,
                            0x00, 0x08, 0x00, 0x02, 0xff};
  std::vector<uint8_t> plain;
  ASSERT_EQ(zlib_inflate_buffer(packed, sizeof packed, plain), 0);
  ASSERT_EQ(plain.size(), 5u);
  service_catalogue c;
  EXPECT_TRUE(decode_catalogue(
      std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()), 2, nullptr, c));
  EXPECT_TRUE(c.services.empty());
}

}  // namespace
}  // namespace velmo
