#include "core/key_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmo {
namespace {

std::vector<int32_t> ids_under(const tolm_alfa_index& ix, const std::string& key) {
  std::vector<int32_t> out;
  auto [a, b] = ix.equal_range(key);
  for (; a != b; ++a) out.push_back(a->second);
  return out;
}

TEST(KeyIndex, UniqueKeepsOneIdPerKey) {
  tolm_alfa_unique_index ix;
  EXPECT_TRUE(ix.add("A", 5));
  EXPECT_FALSE(ix.add("A", 7));
  EXPECT_EQ(ix.find("A"), 7);
  EXPECT_FALSE(ix.add("A", 7));
  EXPECT_EQ(ix.find("A"), 7);
  EXPECT_EQ(ix.size(), 1u);
  EXPECT_EQ(ix.find("a"), 0);  // keys are case-sensitive
  EXPECT_EQ(ix.find("B"), 0);
  ix.clear();
  EXPECT_EQ(ix.find("A"), 0);
}

TEST(KeyIndex, DuplicatesKeepInsertionOrderAndByteOrder) {
  tolm_alfa_index ix;
  tolm_index_base& base = ix;  // adds go through the virtual interface
  EXPECT_TRUE(base.add("A", 5));
  EXPECT_TRUE(base.add("AB", 1));
  EXPECT_TRUE(base.add("A", 7));
  EXPECT_TRUE(base.add("A", 5));
  EXPECT_TRUE(base.add("\xE0", 2));  // bytes from 0x80 sort after ASCII
  EXPECT_TRUE(base.add("B", 3));
  EXPECT_EQ(ids_under(ix, "A"), (std::vector<int32_t>{5, 7, 5}));
  std::vector<std::string> keys;
  for (const auto& [k, id] : ix.entries()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "A", "A", "AB", "B", "\xE0"}));
  base.clear();
  EXPECT_EQ(ix.size(), 0u);
}

}  // namespace
}  // namespace velmo
