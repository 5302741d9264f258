// A reply's payload left in the answer buffer it arrived in: a large reply
// is never copied out of the HTTP answer. The reply holds the buffer while
// it needs its payload and then gives it back to its session's spare, so
// the next answer lands in a block already grown (one thread: the
// session's).
//
// held_answer owns the buffer and remembers where the payload lies in it;
// answer_spare keeps one given-back block (the larger, when two come) for
// the session. A held answer outliving its session frees its buffer.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/net/http_channel.h"

namespace velmo {

class answer_spare {
 public:
  // Moves the spare block into an empty `buffer`; false when there is none
  // or `buffer` has one of its own.
  bool refill(platform::net::answer_buffer& buffer);
  void keep(platform::net::answer_buffer buffer);

 private:
  platform::net::answer_buffer spare_;
};

class held_answer {
 public:
  held_answer(platform::net::answer_buffer buffer, size_t offset, size_t length,
              std::weak_ptr<answer_spare> home);
  ~held_answer();
  held_answer(const held_answer&) = delete;
  held_answer& operator=(const held_answer&) = delete;

  std::string_view bytes() const {
    return std::string_view(reinterpret_cast<const char*>(buffer_.data.get()) + offset_, length_);
  }

 private:
  platform::net::answer_buffer buffer_;
  size_t offset_, length_;
  std::weak_ptr<answer_spare> home_;
};

}  // namespace velmo
