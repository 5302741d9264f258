#include "core/zlib_buffer.h"

#include <zlib.h>

#include <algorithm>

namespace velmo {
namespace {

void append(std::vector<uint8_t>& out, const uint8_t* p, size_t n) {
  if (out.size() + n > out.capacity()) out.reserve(2 * (out.size() + n));
  out.insert(out.end(), p, p + n);
}

}  // namespace

int zlib_deflate_buffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out) {
  size_t needed = length + std::max<size_t>(length / 10, 100) + 4;
  if (out.capacity() < needed) {
    std::vector<uint8_t>().swap(out);
    out.reserve(needed);
  }
  out.assign(4, 0);
  z_stream zs{};
  int rc = deflateInit(&zs, Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) return rc;
  uint8_t area[kZlibChunk];
  size_t done = 0;
  bool last;
  do {
    size_t chunk = std::min(kZlibChunk, length - done);
    last = done + chunk == length;
    zs.next_in = const_cast<Bytef*>(data + done);
    zs.avail_in = uInt(chunk);
    done += chunk;
    do {
      zs.next_out = area;
      zs.avail_out = uInt(sizeof area);
      rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_ERROR) {
        deflateEnd(&zs);
        return rc;
      }
      out.insert(out.end(), area, area + (sizeof area - zs.avail_out));
    } while (zs.avail_out == 0);
  } while (!last);
  deflateEnd(&zs);
  return rc == Z_STREAM_END ? Z_OK : Z_STREAM_ERROR;
}

int zlib_inflate_buffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out) {
  out.clear();
  z_stream zs{};
  int rc = inflateInit(&zs);
  if (rc != Z_OK) return rc;
  uint8_t area[kZlibChunk];
  for (size_t done = 0; done < length;) {
    size_t chunk = std::min(kZlibChunk, length - done);
    zs.next_in = const_cast<Bytef*>(data + done);
    zs.avail_in = uInt(chunk);
    done += chunk;
    do {
      zs.next_out = area;
      zs.avail_out = uInt(sizeof area);
      rc = inflate(&zs, Z_NO_FLUSH);
      if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
      if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
        inflateEnd(&zs);
        return rc;
      }
      append(out, area, sizeof area - zs.avail_out);
      if (rc == Z_STREAM_END) {
        inflateEnd(&zs);
        return Z_OK;
      }
    } while (zs.avail_out == 0);
  }
  // The input ran out before the end of the stream.
  inflateEnd(&zs);
  return Z_DATA_ERROR;
}

}  // namespace velmo
