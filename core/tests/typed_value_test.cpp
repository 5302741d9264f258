#include "core/typed_value.h"

#include <gtest/gtest.h>

namespace {

using velmo::filler_field;
using velmo::typed_value;

TEST(TypedValue, TypeNormalisation) {
  const struct {
    int32_t given;
    int32_t type;
    uint8_t flags;
  } cases[] = {
      {8, 8, 4}, {11, 5, 8}, {12, 12, 8}, {14, 14, 8},
      {0, 0, 0}, {3, 3, 0}, {5, 5, 0}, {13, 13, 0}, {15, 15, 0}, {99, 99, 0},
  };
  for (const auto& c : cases) {
    typed_value v(c.given);
    EXPECT_EQ(v.type, c.type) << c.given;
    EXPECT_EQ(v.flags, c.flags) << c.given;
    EXPECT_EQ(v.integer, 0);
    EXPECT_EQ(v.byte_count(), 0);
  }
}

TEST(TypedValue, BytesAreOwnedPerCopy) {
  auto* first = new typed_value(15);
  first->set_bytes("abc", 3);
  first->text = "t";
  first->name_index = 4;
  typed_value copy(*first);
  delete first;
  ASSERT_EQ(copy.byte_count(), 3);
  EXPECT_EQ(std::string(copy.bytes().begin(), copy.bytes().end()), "abc");
  EXPECT_EQ(copy.text, "t");
  EXPECT_EQ(copy.name_index, 4u);

  copy.set_bytes("xyz", 0);
  EXPECT_EQ(copy.byte_count(), 0);
  copy.set_bytes("xy", 2);
  std::vector<uint8_t> taken = copy.release_bytes();
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_EQ(copy.byte_count(), 0);
}

TEST(TypedValue, ClearKeepsTypeTextAndNumber) {
  typed_value v(8);
  v.name_index = 2;
  v.size = 10;
  v.integer = 5;
  v.text = "20110404";
  v.number = 1.5;
  v.set_bytes("a", 1);
  v.clear();
  EXPECT_EQ(v.name_index, 0u);
  EXPECT_EQ(v.size, 0);
  EXPECT_EQ(v.flags, 0);
  EXPECT_EQ(v.integer, 0);
  EXPECT_EQ(v.byte_count(), 0);
  EXPECT_EQ(v.type, 8);
  EXPECT_EQ(v.text, "20110404");
  EXPECT_EQ(v.number, 1.5);
}

TEST(TypedValue, FillerFieldAddsTheName) {
  typed_value v(2);
  v.integer = 7;
  filler_field from_value(v);
  EXPECT_EQ(from_value.field_name, "");
  EXPECT_EQ(from_value.integer, 7);
  filler_field named(v, "id_particella");
  filler_field copy = named;
  EXPECT_EQ(copy.field_name, "id_particella");
  EXPECT_EQ(copy.type, 2);
}

}  // namespace
