// In-memory zlib (RFC 1950) compression of request and reply buffers.
//
// The caller owns the output vector and keeps it between calls: its
// capacity is the block kept, its size the bytes produced. Results are
// zlib's codes: 0 only when the whole job is done. A cut stream, one that
// asks for a preset dictionary, or an empty input to expand is -3
// (Z_DATA_ERROR), never 0; the output then holds what was produced so far.
//
// zlib_deflater and zlib_inflater work a stream a piece at a time, for
// replies too large to hold twice (rows deflated as a server reads them,
// rows loaded as they expand). Pure functions, safe from any thread on
// distinct vectors; a deflater or inflater belongs to one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmo {

inline constexpr size_t kZlibChunk = 16384;
// zlib's own default (level 6); 1 is its fastest.
inline constexpr int kZlibDefaultLevel = -1;
inline constexpr int kZlibFastestLevel = 1;

// Compresses with zlib's settings (15-bit window, zlib header) at `level`,
// through 16384-byte work areas whatever the data size. The output starts
// with 4 bytes reserved for the caller (zero; the map control puts the
// stream length there), then the stream; its size counts them. When the
// capacity is below length + max(length / 10, 100) + 4 the block is
// replaced by one of exactly that capacity, else it is reused.
int zlib_deflate_buffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                        int level = kZlibDefaultLevel);

// Expands one complete zlib stream straight into out. The block is first
// sized to `expanded_size` when the caller knows it (never beyond what the
// input could expand to), else to four times the input, and doubles when
// that is not enough; a block already large enough is reused. Bytes after
// the end of the stream are ignored. A stream that would expand beyond
// `limit` bytes stops there with kZlibOverLimit: the block never grows past
// limit + 1 bytes, whatever the stream holds.
inline constexpr int kZlibOverLimit = -100;
int zlib_inflate_buffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                        size_t expanded_size = 0, size_t limit = SIZE_MAX);

// Compresses a stream given a piece at a time, appending it to `out`
// (which grows by doubling, so a reply is deflated into the buffer it is
// sent from). False when zlib refuses.
class zlib_deflater {
 public:
  explicit zlib_deflater(int level = kZlibDefaultLevel);
  ~zlib_deflater();
  zlib_deflater(const zlib_deflater&) = delete;
  zlib_deflater& operator=(const zlib_deflater&) = delete;

  bool add(const uint8_t* data, size_t length, std::string& out);
  // Ends the stream; nothing may be added after.
  bool finish(std::string& out);
  // Bytes given so far.
  uint64_t total_in() const;

 private:
  bool run(const uint8_t* data, size_t length, bool last, std::string& out);
  struct state;
  std::unique_ptr<state> s_;
};

// Expands one complete zlib stream held by the caller (who keeps it alive)
// a piece at a time.
class zlib_inflater {
 public:
  zlib_inflater(const uint8_t* data, size_t length);
  ~zlib_inflater();
  zlib_inflater(const zlib_inflater&) = delete;
  zlib_inflater& operator=(const zlib_inflater&) = delete;

  // Appends at most n expanded bytes to out. 0 while the stream goes on,
  // 1 once it has ended whole, else zlib's error code (-3 for a stream cut
  // short or asking for a dictionary); an error stays.
  int read(std::vector<uint8_t>& out, size_t n);

 private:
  struct state;
  std::unique_ptr<state> s_;
};

}  // namespace velmo
