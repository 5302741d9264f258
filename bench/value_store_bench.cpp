// The value store and the record image against memcpy of the same bytes.
//
// BM_ValueStore writes 1,000,002 mixed values (rows of an int, a double and
// a text of 10 to 40 bytes, as a reply row or a parameter list has them)
// into a marked store and reads them back (BM_ValueStoreWrite and
// BM_ValueStoreRead time the halves); BM_RecordImages encodes
// and decodes 100,000 record images (BM_RecordImagesWrite and
// BM_RecordImagesRead the halves). Each has a BM_Memcpy_* partner that
// copies the same number of bytes in the same run from and into memory out
// of the cache, as the store writes and reads, so their times
// give the ratio directly (the *_Cached ones copy within the cache, for
// reference).
#include <benchmark/benchmark.h>
#include <algorithm>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/bin_store.h"
#include "core/record.h"
#include "core/record_schema.h"

namespace {

constexpr int kRows = 333334;  // three values a row: 1,000,002 values
constexpr int kRecords = 100000;

struct mixed_values {
  std::vector<int32_t> ints;
  std::vector<double> doubles;
  std::string arena;                   // the texts, one after another
  std::vector<std::string_view> texts;  // views into the arena
};

const mixed_values& values() {
  static const mixed_values v = [] {
    mixed_values m;
    std::vector<size_t> lengths;
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> len(10, 40), ch('a', 'z');
    for (int r = 0; r < kRows; ++r) {
      m.ints.push_back(int32_t(rng()));
      m.doubles.push_back(double(rng()) / 7.0);
      int n = len(rng);
      for (int c = 0; c < n; ++c) m.arena += char(ch(rng));
      lengths.push_back(size_t(n));
    }
    size_t at = 0;  // views only once the arena stops growing
    for (size_t n : lengths) {
      m.texts.emplace_back(m.arena.data() + at, n);
      at += n;
    }
    return m;
  }();
  return v;
}

void write_values(velmo::bin_store& s, const mixed_values& m) {
  for (int r = 0; r < kRows; ++r) {
    s.put_int(m.ints[size_t(r)]);
    s.put_double(m.doubles[size_t(r)]);
    s.put_string(m.texts[size_t(r)]);
  }
}

int64_t read_values(velmo::bin_store& s) {
  int64_t sum = 0;
  for (int r = 0; r < kRows; ++r) {
    if (s.get_present()) sum += s.get_int();
    if (s.get_present()) sum += int64_t(s.get_double());
    if (s.get_present()) sum += s.get_string()[0];
  }
  return sum;
}

uint32_t value_store_bytes() {
  static const uint32_t n = [] {
    velmo::bin_store s(1);
    write_values(s, values());
    return s.size();
  }();
  return n;
}

void BM_ValueStore(benchmark::State& state) {
  const mixed_values& m = values();
  for (auto _ : state) {
    velmo::bin_store s(1);
    write_values(s, m);
    s.rewind();
    benchmark::DoNotOptimize(read_values(s));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * value_store_bytes());
  state.counters["values"] = 3 * kRows;
}
BENCHMARK(BM_ValueStore)->Unit(benchmark::kMillisecond);

// The two halves apart: writing into a fresh store, reading a written one.
void BM_ValueStoreWrite(benchmark::State& state) {
  const mixed_values& m = values();
  for (auto _ : state) {
    velmo::bin_store s(1);
    write_values(s, m);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * value_store_bytes());
}
BENCHMARK(BM_ValueStoreWrite)->Unit(benchmark::kMillisecond);

void BM_ValueStoreRead(benchmark::State& state) {
  velmo::bin_store s(1);
  write_values(s, values());
  for (auto _ : state) {
    s.rewind();
    benchmark::DoNotOptimize(read_values(s));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * value_store_bytes());
}
BENCHMARK(BM_ValueStoreRead)->Unit(benchmark::kMillisecond);

// One memcpy of `bytes` into a buffer allocated (and touched) beforehand,
// from a source read just before: both in the cache as far as they fit. A
// reference only, far below what writing into new memory costs.
void memcpy_cached(benchmark::State& state, uint32_t bytes) {
  std::vector<uint8_t> src(bytes, 0x5A);
  std::vector<uint8_t> dst(bytes, 0);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// The floor: each copy from the next of several sources into the next of
// several destinations (all touched beforehand, so no page faults), which
// together outgrow the cache many times over: the copy reads from memory
// and writes to lines the cache no longer holds, as the store writes a new
// store from values it reads, never the block the last copy left warm.
void memcpy_fresh(benchmark::State& state, uint32_t bytes) {
  constexpr size_t kRotationBytes = size_t(128) << 20;  // 4 x a 32 MiB cache
  const size_t buffers = std::max<size_t>(2, kRotationBytes / std::max<uint32_t>(bytes, 1));
  std::vector<std::vector<uint8_t>> src(buffers, std::vector<uint8_t>(bytes, 0x5A));
  std::vector<std::vector<uint8_t>> dst(buffers, std::vector<uint8_t>(bytes, 0));
  size_t next = 0;
  for (auto _ : state) {
    // Sources and destinations out of step, so no pair repeats within a lap.
    std::memcpy(dst[next].data(), src[(next * 7 + 3) % buffers].data(), bytes);
    benchmark::DoNotOptimize(dst[next].data());
    benchmark::ClobberMemory();
    next = (next + 1) % buffers;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_Memcpy_ValueStoreVolume(benchmark::State& state) {
  memcpy_fresh(state, value_store_bytes());
}
BENCHMARK(BM_Memcpy_ValueStoreVolume)->Unit(benchmark::kMillisecond);

void BM_Memcpy_ValueStoreVolume_Cached(benchmark::State& state) {
  memcpy_cached(state, value_store_bytes());
}
BENCHMARK(BM_Memcpy_ValueStoreVolume_Cached)->Unit(benchmark::kMillisecond);

const char* const kSchema = "ID LONG, AREA DOUBLE, NOME STRING(40), TIPO CHAR, NOTE STRING(40), FOGLIO LONG";

struct record_set {
  velmo::record_schema schema{kSchema};
  velmo::string_pool pool;
  std::vector<velmo::record> records;
  uint32_t image_bytes = 0;
};

record_set& records() {
  static record_set* rs = [] {
    auto* r = new record_set;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> len(10, 40), ch('A', 'Z');
    r->records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
      r->records.emplace_back(&r->schema, &r->pool);
      velmo::record& rec = r->records.back();
      rec.set_long_at(0, i + 1);
      rec.set_double_at(1, double(rng()) / 1000.0);
      std::string t(size_t(len(rng)), ' ');
      for (char& c : t) c = char(ch(rng));
      rec.set_text_at(2, t);
      rec.set_long_at(3, i % 100);
      if (i % 3 != 0) rec.set_text_at(4, t.substr(0, 10));  // some absent
      rec.set_long_at(5, i / 50);
    }
    velmo::bin_store s(0);
    for (const velmo::record& rec : r->records) rec.write_binary(s);
    r->image_bytes = s.size();
    return r;
  }();
  return *rs;
}

void BM_RecordImages(benchmark::State& state) {
  record_set& rs = records();
  velmo::string_pool pool;
  std::vector<velmo::record> back;
  back.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i) back.emplace_back(&rs.schema, &pool);
  for (auto _ : state) {
    velmo::bin_store s(0);
    for (const velmo::record& rec : rs.records) rec.write_binary(s);
    s.rewind();
    for (velmo::record& rec : back) rec.read_binary(s);
    benchmark::DoNotOptimize(back.back().get_long_at(0));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * rs.image_bytes);
  state.counters["records"] = kRecords;
}
BENCHMARK(BM_RecordImages)->Unit(benchmark::kMillisecond);

// The two halves apart: encoding into a fresh store, decoding a written one.
void BM_RecordImagesWrite(benchmark::State& state) {
  record_set& rs = records();
  for (auto _ : state) {
    velmo::bin_store s(0);
    for (const velmo::record& rec : rs.records) rec.write_binary(s);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * rs.image_bytes);
}
BENCHMARK(BM_RecordImagesWrite)->Unit(benchmark::kMillisecond);

void BM_RecordImagesRead(benchmark::State& state) {
  record_set& rs = records();
  velmo::bin_store s(0);
  for (const velmo::record& rec : rs.records) rec.write_binary(s);
  velmo::string_pool pool;
  std::vector<velmo::record> back;
  back.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i) back.emplace_back(&rs.schema, &pool);
  for (auto _ : state) {
    s.rewind();
    for (velmo::record& rec : back) rec.read_binary(s);
    benchmark::DoNotOptimize(back.back().get_long_at(0));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * rs.image_bytes);
}
BENCHMARK(BM_RecordImagesRead)->Unit(benchmark::kMillisecond);

void BM_Memcpy_RecordImageVolume(benchmark::State& state) {
  memcpy_fresh(state, records().image_bytes);
}
BENCHMARK(BM_Memcpy_RecordImageVolume)->Unit(benchmark::kMillisecond);

void BM_Memcpy_RecordImageVolume_Cached(benchmark::State& state) {
  memcpy_cached(state, records().image_bytes);
}
BENCHMARK(BM_Memcpy_RecordImageVolume_Cached)->Unit(benchmark::kMillisecond);

}  // namespace
