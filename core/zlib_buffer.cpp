#include "core/zlib_buffer.h"

#include <zlib.h>

#include <algorithm>

namespace velmo {
namespace {

// zlib counts in 32-bit units: inputs and outputs go to it in pieces.
constexpr size_t kMaxPiece = size_t(1) << 30;
// The most one input byte of a deflate stream can expand to.
constexpr size_t kMaxRatio = 1032;

uInt piece(size_t n) { return uInt(std::min(n, kMaxPiece)); }

}  // namespace

int zlib_deflate_buffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out, int level) {
  size_t needed = length + std::max<size_t>(length / 10, 100) + 4;
  if (out.capacity() < needed) {
    std::vector<uint8_t>().swap(out);
    out.reserve(needed);
  }
  out.assign(4, 0);
  z_stream zs{};
  int rc = deflateInit(&zs, level);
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

int zlib_inflate_buffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                        size_t expanded_size, size_t limit) {
  out.clear();
  // One byte past the limit tells a stream that goes on from one that ends there.
  const size_t room_most = limit == SIZE_MAX ? SIZE_MAX : limit + 1;
  z_stream zs{};
  int rc = inflateInit(&zs);
  if (rc != Z_OK) return rc;
  // A size the caller announces is believed only as far as the input could
  // expand; without one, four times the input fits most replies at once.
  const size_t most = length > SIZE_MAX / kMaxRatio ? SIZE_MAX : length * kMaxRatio + 64;
  size_t want = expanded_size != 0
                    ? std::min(expanded_size, most)
                    : std::max(kZlibChunk, length > SIZE_MAX / 4 ? length : length * 4);
  want = std::min(want, room_most);
  if (out.capacity() < want) out.reserve(want);
  size_t in_left = length;
  const uint8_t* in = data;
  for (;;) {
    if (zs.avail_in == 0 && in_left > 0) {
      zs.next_in = const_cast<Bytef*>(in);
      zs.avail_in = piece(in_left);
      in += zs.avail_in;
      in_left -= zs.avail_in;
    }
    if (out.size() >= room_most) {
      inflateEnd(&zs);
      return kZlibOverLimit;
    }
    if (out.size() == out.capacity())
      out.reserve(std::min(std::max<size_t>(2 * out.capacity(), 64), room_most));
    const size_t at = out.size();
    out.resize(out.capacity());
    zs.next_out = out.data() + at;
    zs.avail_out = piece(std::min(out.size(), room_most) - at);
    const uInt room = zs.avail_out;
    rc = inflate(&zs, Z_NO_FLUSH);
    out.resize(at + (room - zs.avail_out));
    if (rc == Z_STREAM_END) {
      inflateEnd(&zs);
      if (out.size() > limit) return kZlibOverLimit;
      return Z_OK;
    }
    if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
    // No progress with no input left: the stream was cut short.
    if (rc == Z_BUF_ERROR && zs.avail_in == 0 && in_left == 0) rc = Z_DATA_ERROR;
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      inflateEnd(&zs);
      return rc;
    }
  }
}

struct zlib_deflater::state {
  z_stream zs{};
  bool ok = false;
};

zlib_deflater::zlib_deflater(int level) : s_(std::make_unique<state>()) {
  s_->ok = deflateInit(&s_->zs, level) == Z_OK;
}

zlib_deflater::~zlib_deflater() {
  if (s_->ok) deflateEnd(&s_->zs);
}

uint64_t zlib_deflater::total_in() const { return s_->zs.total_in; }

bool zlib_deflater::run(const uint8_t* data, size_t length, bool last, std::string& out) {
  if (!s_->ok) return false;
  z_stream& zs = s_->zs;
  size_t left = length;
  do {
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = piece(left);
    data += zs.avail_in;
    left -= zs.avail_in;
    const bool end = last && left == 0;
    int rc;
    do {
      if (out.size() == out.capacity())
        out.reserve(std::max<size_t>(2 * out.capacity(), kZlibChunk));
      const size_t at = out.size();
      out.resize(out.capacity());
      zs.next_out = reinterpret_cast<Bytef*>(out.data() + at);
      zs.avail_out = piece(out.size() - at);
      const uInt room = zs.avail_out;
      rc = deflate(&zs, end ? Z_FINISH : Z_NO_FLUSH);
      out.resize(at + (room - zs.avail_out));
      if (rc == Z_STREAM_ERROR) return s_->ok = false;
    } while (end ? rc != Z_STREAM_END : zs.avail_out == 0 || zs.avail_in != 0);
  } while (left > 0);
  return true;
}

bool zlib_deflater::add(const uint8_t* data, size_t length, std::string& out) {
  return length == 0 || run(data, length, false, out);
}

bool zlib_deflater::finish(std::string& out) {
  static const uint8_t kNone = 0;
  const bool done = run(&kNone, 0, true, out);
  if (s_->ok) deflateEnd(&s_->zs);
  s_->ok = false;
  return done;
}

struct zlib_inflater::state {
  z_stream zs{};
  const uint8_t* in = nullptr;
  size_t in_left = 0;
  int result = 0;  // 0 going on, 1 ended, else the error
  bool open = false;
};

zlib_inflater::zlib_inflater(const uint8_t* data, size_t length) : s_(std::make_unique<state>()) {
  s_->in = data;
  s_->in_left = length;
  const int rc = inflateInit(&s_->zs);
  s_->open = rc == Z_OK;
  s_->result = rc == Z_OK ? 0 : rc;
}

zlib_inflater::~zlib_inflater() {
  if (s_->open) inflateEnd(&s_->zs);
}

int zlib_inflater::read(std::vector<uint8_t>& out, size_t n) {
  state& s = *s_;
  z_stream& zs = s.zs;
  const size_t start = out.size();
  while (s.result == 0 && out.size() - start < n) {
    if (zs.avail_in == 0 && s.in_left > 0) {
      zs.next_in = const_cast<Bytef*>(s.in);
      zs.avail_in = piece(s.in_left);
      s.in += zs.avail_in;
      s.in_left -= zs.avail_in;
    }
    const size_t at = out.size();
    const size_t want = n - (at - start);
    if (out.capacity() < at + want) out.reserve(std::max(at + want, 2 * out.capacity()));
    out.resize(at + want);
    zs.next_out = out.data() + at;
    zs.avail_out = piece(want);
    const uInt room = zs.avail_out;
    int rc = inflate(&zs, Z_NO_FLUSH);
    out.resize(at + (room - zs.avail_out));
    if (rc == Z_STREAM_END) {
      s.result = 1;
    } else if (rc == Z_NEED_DICT) {
      s.result = Z_DATA_ERROR;
    } else if (rc == Z_BUF_ERROR && zs.avail_in == 0 && s.in_left == 0) {
      s.result = Z_DATA_ERROR;  // cut short
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      s.result = rc;
    }
  }
  if (s.result != 0 && s.open) {
    inflateEnd(&zs);
    s.open = false;
  }
  return s.result;
}

}  // namespace velmo
