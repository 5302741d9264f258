// The geometry blob: the byte form of one geometry value inside record
// images, layer files, reply rows and service parameters.
//
// All numbers little-endian, doubles IEEE 754 binary64, no padding; offsets
// from the start of the blob:
//
//   kind byte | meaning    | after the kind byte (offset 1)          | size
//   1         | point      | x f64 at 1, y f64 at 9                  | 17
//   2         | multipoint | u32 count n at 1; n x (x f64, y f64)    | 5 + 16n
//   3         | line       | as multipoint                           | 5 + 16n
//   4         | polygon    | u32 contour count c at 1; c records of: | 5 + 5c + 16(sum m)
//             |            |   u8 hole (0 outer), u32 m, m x (x, y)  |
//
// The writer puts every outer contour first, then every hole, each group in
// stored order; outer rings run counter-clockwise and holes clockwise, and
// every ring is closed by writing its first point again (m = stored count + 1,
// after trailing repeats of the first point have been dropped from the
// caller's value). The reader keeps counts, closing points and order as
// stored.
//
// Plain functions; a blob_buffer belongs to one writer at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry_values.h"

namespace velmo {

// A writer's reusable output buffer: the bytes, the size of the last blob
// written and the buffer's capacity.
struct blob_buffer {
  std::unique_ptr<uint8_t[]> data;
  uint32_t size = 0;
  uint32_t capacity = 0;
};

// Writes the blob of the value into `buffer`. The buffer is kept when its
// capacity suffices and replaced by one of exactly the blob's size otherwise.
// A polygon first loses trailing repeats of its first point (the caller's
// value changes). Returns false and leaves size 0 and the buffer untouched
// when the kind is not point, multipoint, line or polygon, when the value is
// not of the kind, when a contour has no points, or when the blob would not
// fit a 32-bit size.
bool geometry_to_blob_holder(geometry_kind kind, geometry_value& value, blob_buffer& buffer);

// The blob in a new byte array; empty when nothing can be written.
std::vector<uint8_t> geometry_to_new_blob(geometry_kind kind, geometry_value& value);

// Reads the blob of `size` bytes into a new value. Returns false, leaves the
// value empty and the kind untouched for an unknown kind byte or a blob whose
// counts would read past its size; reads nothing beyond `size`.
bool geometry_from_blob(const uint8_t* blob, size_t size, geometry_kind& kind,
                        geometry_value& value);

}  // namespace velmo
