#include "core/typed_value.h"

#include <cstring>

#include "core/value_types.h"

namespace velmo {

void typed_value::normalise_type(int32_t type_code, int32_t* type, uint8_t* flags) {
  *type = type_code;
  switch (type_code) {
    case vt_date:
      *flags |= flag_date;
      break;
    case vt_bare_double:
      *type = vt_double;
      *flags |= flag_no_presence;
      break;
    case vt_none_12:
    case vt_none_14:
      *flags |= flag_no_presence;
      break;
    default:
      break;
  }
}

void typed_value::set_type(int32_t type_code) { normalise_type(type_code, &type, &flags); }

void typed_value::set_bytes(const void* bytes, int32_t length) {
  bytes_.clear();
  bytes_.shrink_to_fit();
  if (length <= 0 || bytes == nullptr) return;
  const auto* p = static_cast<const uint8_t*>(bytes);
  bytes_.assign(p, p + length);
}

void typed_value::clear() {
  name_index = 0;
  size = 0;
  flags = 0;
  integer = 0;
  bytes_.clear();
  bytes_.shrink_to_fit();
}

}  // namespace velmo
