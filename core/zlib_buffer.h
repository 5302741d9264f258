// In-memory zlib (RFC 1950) compression of request and reply buffers,
// through 16384-byte work areas whatever the data size.
//
// The caller owns the output vector and keeps it between calls: its
// capacity is the block kept, its size the bytes produced. Results are
// zlib's codes: 0 only when the whole job is done. A cut stream, one that
// asks for a preset dictionary, or an empty input to expand is -3
// (Z_DATA_ERROR), never 0; the output then holds what was produced so far.
// Pure functions, safe from any thread on distinct vectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmo {

inline constexpr size_t kZlibChunk = 16384;

// Compresses with zlib's default settings (level 6, 15-bit window, zlib
// header). The output starts with 4 bytes reserved for the caller (zero;
// the map control puts the stream length there), then the stream; its size
// counts them. When the capacity is below length + max(length / 10, 100) + 4
// the block is replaced by one of exactly that capacity, else it is reused.
int zlib_deflate_buffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out);

// Expands one complete zlib stream into out (which grows by doubling).
// Bytes after the end of the stream are ignored.
int zlib_inflate_buffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out);

}  // namespace velmo
