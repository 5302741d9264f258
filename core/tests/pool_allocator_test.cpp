// Node containers over pool_allocator: contents survive copies, moves and
// swaps between containers with different arenas, freed nodes are reused,
// and requests the arena cannot serve still work.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/object_pool.h"

namespace velmo {
namespace {

using pooled_map = std::map<int, std::string, std::less<int>, pool_allocator<std::pair<const int, std::string>>>;

pooled_map make(int from, int n) {
  pooled_map m;
  for (int i = from; i < from + n; ++i) m.emplace(i, "value number " + std::to_string(i));
  return m;
}

std::vector<int> keys(const pooled_map& m) {
  std::vector<int> out;
  for (const auto& [k, v] : m) {
    EXPECT_EQ(v, "value number " + std::to_string(k));
    out.push_back(k);
  }
  return out;
}

std::vector<int> range(int from, int n) {
  std::vector<int> out;
  for (int i = from; i < from + n; ++i) out.push_back(i);
  return out;
}

TEST(PoolAllocator, MapsKeepTheirContentsAcrossCopiesMovesAndSwaps) {
  pooled_map a = make(0, 600);  // more than one block
  pooled_map b = a;             // an arena of its own
  a.clear();
  EXPECT_EQ(keys(b), range(0, 600));
  a = make(1000, 10);
  b = a;  // copy assignment keeps b's arena
  a.clear();
  EXPECT_EQ(keys(b), range(1000, 10));
  pooled_map c = make(2000, 5);
  std::swap(b, c);
  EXPECT_EQ(keys(b), range(2000, 5));
  EXPECT_EQ(keys(c), range(1000, 10));
  {
    pooled_map d = make(3000, 300);
    b = std::move(d);  // b takes d's arena, which outlives d
  }
  EXPECT_EQ(keys(b), range(3000, 300));
  for (int i = 3000; i < 3300; i += 2) b.erase(i);
  for (int i = 0; i < 150; ++i) b.emplace(-i, "value number " + std::to_string(-i));
  EXPECT_EQ(b.size(), 300u);
  EXPECT_EQ(keys(b).front(), -149);
}

TEST(PoolAllocator, ArraysAndOtherSizesFallBackToTheHeap) {
  pool_allocator<double> doubles;
  pool_allocator<char> chars(doubles);  // same arena, fixed by the first request
  double* one = doubles.allocate(1);
  double* many = doubles.allocate(100);
  char* c = chars.allocate(1);  // another size: not from the arena
  *one = 1.5;
  for (int i = 0; i < 100; ++i) many[i] = i;
  *c = 'x';
  EXPECT_EQ(*one, 1.5);
  EXPECT_EQ(many[99], 99.0);
  chars.deallocate(c, 1);
  doubles.deallocate(many, 100);
  doubles.deallocate(one, 1);
  EXPECT_EQ(doubles.allocate(1), one);  // the freed slot comes back first
}

}  // namespace
}  // namespace velmo
