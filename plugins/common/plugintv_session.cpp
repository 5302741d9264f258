#include "plugins/common/plugintv_session.h"

namespace velmo {

std::string plugintv_session::step_name(int32_t i) const {
  if (step_names_.empty()) return {};
  if (i < 0) return step_names_.front();
  if (size_t(i) >= step_names_.size()) return step_names_.back();
  return step_names_[size_t(i)];
}

}  // namespace velmo
