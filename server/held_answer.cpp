#include "server/held_answer.h"

#include <utility>

namespace velmo {

bool answer_spare::refill(platform::net::answer_buffer& buffer) {
  if (buffer.data != nullptr || spare_.data == nullptr) return false;
  buffer = std::move(spare_);
  spare_ = {};
  buffer.length = 0;
  return true;
}

void answer_spare::keep(platform::net::answer_buffer buffer) {
  if (buffer.data != nullptr && buffer.capacity > spare_.capacity) spare_ = std::move(buffer);
}

held_answer::held_answer(platform::net::answer_buffer buffer, size_t offset, size_t length,
                         std::weak_ptr<answer_spare> home)
    : buffer_(std::move(buffer)), offset_(offset), length_(length), home_(std::move(home)) {}

held_answer::~held_answer() {
  if (auto home = home_.lock()) home->keep(std::move(buffer_));
}

}  // namespace velmo
