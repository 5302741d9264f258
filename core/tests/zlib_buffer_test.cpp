#include "core/zlib_buffer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<uint8_t> sample(size_t n, unsigned seed, bool compressible) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = compressible ? uint8_t("velmo "[i % 6] + (rng() % 3 == 0)) : uint8_t(rng());
  return v;
}

// The zlib stream of a deflate output (past the 4 reserved bytes).
std::vector<uint8_t> stream_of(const std::vector<uint8_t>& out) {
  return std::vector<uint8_t>(out.begin() + 4, out.end());
}

TEST(ZlibBuffer, RoundTripsEmptySmallAndMultiChunk) {
  struct Case { size_t size; bool compressible; };
  const Case cases[] = {{0, true}, {1, true}, {100, false}, {16384, true},
                        {16385, false}, {200000, true}, {100000, false}};
  for (const auto& c : cases) {
    std::vector<uint8_t> in = sample(c.size, unsigned(c.size), c.compressible);
    std::vector<uint8_t> packed;
    ASSERT_EQ(velmo::zlib_deflate_buffer(in.data(), in.size(), packed), 0) << c.size;
    ASSERT_GE(packed.size(), 4u + 8u);  // reserved bytes, header and trailer
    EXPECT_EQ(packed[0] | packed[1] | packed[2] | packed[3], 0);
    EXPECT_EQ(packed[4], 0x78);  // zlib header, 32K window
    std::vector<uint8_t> s = stream_of(packed), back;
    ASSERT_EQ(velmo::zlib_inflate_buffer(s.data(), s.size(), back), 0) << c.size;
    EXPECT_EQ(back, in) << c.size;
  }
}

TEST(ZlibBuffer, OutputBlockIsSizedOnceAndReused) {
  std::vector<uint8_t> out;
  ASSERT_EQ(velmo::zlib_deflate_buffer(nullptr, 0, out), 0);
  EXPECT_GE(out.capacity(), 104u);

  std::vector<uint8_t> in = sample(100000, 1, false);
  out = std::vector<uint8_t>();
  ASSERT_EQ(velmo::zlib_deflate_buffer(in.data(), in.size(), out), 0);
  EXPECT_EQ(out.capacity(), 110004u);

  std::vector<uint8_t> big;
  big.reserve(200000);
  const uint8_t* block = big.data();
  ASSERT_EQ(velmo::zlib_deflate_buffer(in.data(), in.size(), big), 0);
  EXPECT_EQ(big.data(), block);  // a large enough block is kept
}

TEST(ZlibBuffer, CutOrCorruptStreamIsAnError) {
  std::vector<uint8_t> in = sample(50000, 3, true), packed;
  ASSERT_EQ(velmo::zlib_deflate_buffer(in.data(), in.size(), packed), 0);
  const std::vector<uint8_t> s = stream_of(packed);

  std::vector<uint8_t> out;
  // Every cut short of the full stream, including an empty input, fails.
  for (size_t cut : {size_t(0), size_t(1), size_t(2), s.size() / 2, s.size() - 4, s.size() - 1}) {
    EXPECT_EQ(velmo::zlib_inflate_buffer(s.data(), cut, out), -3) << cut;
    EXPECT_LE(out.size(), in.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), in.begin())) << "partial output is a prefix";
  }
  // A flipped byte in the middle, a wrong trailer checksum, a bad header.
  for (size_t at : {s.size() / 2, s.size() - 2, size_t(0)}) {
    std::vector<uint8_t> bad = s;
    bad[at] ^= 0x55;
    EXPECT_NE(velmo::zlib_inflate_buffer(bad.data(), bad.size(), out), 0) << at;
  }
  // A stream that asks for a preset dictionary.
  const uint8_t dict[] = {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00};
  EXPECT_EQ(velmo::zlib_inflate_buffer(dict, sizeof dict, out), -3);
}

TEST(ZlibBuffer, ExpandsIntoAnAbsentBlockAndIgnoresTrailingBytes) {
  std::vector<uint8_t> in(50000, 'a'), packed;
  ASSERT_EQ(velmo::zlib_deflate_buffer(in.data(), in.size(), packed), 0);
  std::vector<uint8_t> s = stream_of(packed);
  EXPECT_LT(s.size(), 1000u);
  s.push_back(0xEE);
  std::vector<uint8_t> out;
  ASSERT_EQ(velmo::zlib_inflate_buffer(s.data(), s.size(), out), 0);
  EXPECT_EQ(out, in);
}

// A stream that expands past the caller's limit stops there: a bomb of
// zeros never takes more than the limit, and a stream of exactly the limit
// still expands whole.
TEST(ZlibBuffer, ExpansionStopsAtTheLimit) {
  std::vector<uint8_t> zeros(64u << 20, 0), packed;
  ASSERT_EQ(velmo::zlib_deflate_buffer(zeros.data(), zeros.size(), packed), 0);
  const std::vector<uint8_t> s = stream_of(packed);
  ASSERT_LT(s.size(), 128u << 10);
  struct Case {
    size_t limit;
    int result;
  } const cases[] = {{0, velmo::kZlibOverLimit},
                     {1, velmo::kZlibOverLimit},
                     {1u << 20, velmo::kZlibOverLimit},
                     {(64u << 20) - 1, velmo::kZlibOverLimit},
                     {64u << 20, 0},
                     {SIZE_MAX, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(velmo::zlib_inflate_buffer(s.data(), s.size(), out, 0, c.limit), c.result) << c.limit;
    if (c.result == 0) EXPECT_EQ(out.size(), zeros.size()) << c.limit;
    if (c.limit != SIZE_MAX)
      EXPECT_LE(out.capacity(), std::max<size_t>(c.limit + 1, 64)) << c.limit;
  }
}

// Streams deflated at any level, or a piece at a time, expand back whole;
// the inflater hands out at most what it is asked for.
TEST(ZlibBuffer, LevelsAndPiecesRoundTrip) {
  const std::vector<uint8_t> in = sample(300000, 9, true);
  for (int level : {velmo::kZlibDefaultLevel, velmo::kZlibFastestLevel, 9}) {
    std::vector<uint8_t> packed, back;
    ASSERT_EQ(velmo::zlib_deflate_buffer(in.data(), in.size(), packed, level), 0) << level;
    const std::vector<uint8_t> s = stream_of(packed);
    ASSERT_EQ(velmo::zlib_inflate_buffer(s.data(), s.size(), back), 0) << level;
    EXPECT_EQ(back, in) << level;
  }
  for (size_t piece : {size_t(1), size_t(1000), size_t(100000), in.size()}) {
    SCOPED_TRACE(piece);
    velmo::zlib_deflater d(velmo::kZlibFastestLevel);
    std::string stream;
    for (size_t at = 0; at < in.size(); at += piece)
      ASSERT_TRUE(d.add(in.data() + at, std::min(piece, in.size() - at), stream));
    ASSERT_TRUE(d.finish(stream));
    EXPECT_EQ(d.total_in(), in.size());
    const auto* z = reinterpret_cast<const uint8_t*>(stream.data());
    velmo::zlib_inflater inf(z, stream.size());
    std::vector<uint8_t> back;
    int rc = 0;
    while (rc == 0) {
      const size_t before = back.size();
      rc = inf.read(back, piece);
      EXPECT_LE(back.size() - before, piece);
    }
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(back, in);
    EXPECT_EQ(inf.read(back, 10), 1) << "an ended stream stays ended";
  }
}

TEST(ZlibBuffer, TheInflaterReportsCutAndCorruptStreams) {
  const std::vector<uint8_t> in = sample(50000, 4, true);
  std::vector<uint8_t> packed;
  ASSERT_EQ(velmo::zlib_deflate_buffer(in.data(), in.size(), packed), 0);
  std::vector<uint8_t> s = stream_of(packed);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int want;
  };
  std::vector<uint8_t> flipped = s, trailing = s;
  flipped[s.size() / 2] ^= 0x55;
  trailing.insert(trailing.end(), {1, 2, 3});
  const Case cases[] = {
      {"cut", std::vector<uint8_t>(s.begin(), s.end() - 5), -3},
      {"empty", {}, -3},
      {"flipped", flipped, -3},
      {"trailing bytes", trailing, 1},
  };
  for (const Case& c : cases) {
    velmo::zlib_inflater inf(c.bytes.data(), c.bytes.size());
    std::vector<uint8_t> out;
    int rc = 0;
    while (rc == 0) rc = inf.read(out, 4096);
    EXPECT_EQ(rc, c.want) << c.what;
    EXPECT_EQ(inf.read(out, 4096), c.want) << c.what << ": the result stays";
    if (c.want == 1) {
      EXPECT_EQ(out, in) << c.what;
    }
  }
}

// The block is sized once: from the size the caller knows, or from the
// input; a block already large enough is kept; a size beyond what the input
// can expand to is not believed.
TEST(ZlibBuffer, InflateSizesItsBlockOnce) {
  const std::vector<uint8_t> in = sample(200000, 5, false);
  std::vector<uint8_t> packed;
  ASSERT_EQ(velmo::zlib_deflate_buffer(in.data(), in.size(), packed), 0);
  const std::vector<uint8_t> s = stream_of(packed);
  std::vector<uint8_t> out;
  ASSERT_EQ(velmo::zlib_inflate_buffer(s.data(), s.size(), out, in.size()), 0);
  EXPECT_EQ(out, in);
  EXPECT_EQ(out.capacity(), in.size()) << "the known size, no more";
  std::vector<uint8_t> large;
  large.reserve(size_t(1) << 23);
  const uint8_t* block = large.data();
  ASSERT_EQ(velmo::zlib_inflate_buffer(s.data(), s.size(), large), 0);
  EXPECT_EQ(large, in);
  EXPECT_EQ(large.data(), block) << "reused";
  std::vector<uint8_t> fresh;
  ASSERT_EQ(velmo::zlib_inflate_buffer(s.data(), s.size(), fresh), 0);
  EXPECT_EQ(fresh, in);
  EXPECT_EQ(fresh.capacity(), 4 * s.size()) << "four times the input fits it";
  const uint8_t tiny[] = {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};  // an empty stream
  std::vector<uint8_t> none;
  ASSERT_EQ(velmo::zlib_inflate_buffer(tiny, sizeof tiny, none, size_t(1) << 40), 0);
  EXPECT_TRUE(none.empty());
  EXPECT_LE(none.capacity(), sizeof tiny * 1032 + 64) << "an announced size is not believed";
}

}  // namespace
