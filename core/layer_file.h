// Binary layer files: records of a recordset written to bytes and loaded
// back into a recordset of the same geometry kind. The map control's layer
// files (mapctl/layer_file.h), the field viewer's ".slt" work files and the
// demo's local database are all this one format.
//
// Format, all integers u32 little-endian:
//   count
//   count times:
//     id                          the record's id at saving (ignored on load)
//     [n, n bytes]                only when the recordset has geometry (kind
//                                 not none): the geometry blob
//                                 (core/geometry_blob.h); n = 0 for a record
//                                 without geometry
//     [m, m bytes]                only when the recordset has a column schema:
//                                 the record image payload (core/record.h)
// Nothing follows the last record.
//
// Loading reads what the writer wrote for the recordset it loads into: the
// blocks are expected exactly when the target has geometry and a schema.
// Every count and length is checked against the bytes left before anything
// is taken or reserved, and a truncated file, one with bytes after its last
// record or a geometry blob that does not decode is refused whole (false,
// nothing added). Records whose geometry is of another kind than the
// target's are skipped, the stream staying aligned. Loaded records take the
// next free ids in file order.
//
// Plain functions over a recordset the caller owns; its thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velmo {

class recordset;

// The mode of layer files: they are made to be handed to other programs.
inline constexpr unsigned kLayerFileMode = 0644;

// Every record in id order, or the records of `ids` in their order; an id
// the recordset lacks is written as id 0 without geometry and with an empty
// value block, so the count stays true.
std::string layer_file_bytes(recordset& rs);
std::string layer_file_bytes(recordset& rs, std::span<const int32_t> ids);
// Writes the file through a temporary file beside it, so a failed save
// leaves the old file; false when it cannot be written.
bool layer_file_save(recordset& rs, const std::string& path);
bool layer_file_save(recordset& rs, std::span<const int32_t> ids, const std::string& path);
// Appends the records of the bytes (or of the file) to the recordset,
// rebuilding its key indexes once and firing its callback once; false,
// nothing added, for a file that cannot be read, is truncated or is not a
// layer file of this recordset's layout.
bool layer_file_load_bytes(recordset& rs, const uint8_t* bytes, size_t size);
bool layer_file_load(recordset& rs, const std::string& path);

}  // namespace velmo
