// Binary layer files: the records of a layer's view (every record of a data
// layer, the picked ones of a selection layer), loaded back into a layer of
// the same geometry kind.
//
// Format, all integers u32 little-endian:
//   count
//   count times:
//     id                          the record's id at saving (ignored on load)
//     [n, n bytes]                only when the layer has geometry (kind not
//                                 none): the geometry blob (core/geometry_blob.h);
//                                 n = 0 for a record without geometry
//     [m, m bytes]                only when the recordset has a column schema:
//                                 the record image payload (core/record.h)
// Nothing follows the last record.
//
// Loading reads what the writer wrote for the layer it loads into: the
// blocks are expected exactly when the target layer has geometry and a
// schema. Every count and length is checked against the bytes left before
// anything is taken or reserved, and a truncated file, one with bytes after
// its last record or a geometry blob that does not decode is refused whole
// (false, nothing added). Records whose geometry is of another kind than
// the layer's are skipped, the stream staying aligned. Loaded records take
// the next free ids in file order.
//
// Plain functions over a layer the caller owns; the control's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

class map_layer;

// The mode of the layer and definition files the control writes: they are
// made to be handed to other programs.
inline constexpr unsigned kLayerFileMode = 0644;

// A definition text as its file holds it: every line feed preceded by a
// carriage return (definition_texts.cpp).
std::string with_crlf(std::string_view text);

// The layer's view as the bytes of a layer file.
std::string layer_file_bytes(map_layer& layer);
// Writes the file through a temporary file beside it, so a failed save
// leaves the old file; false when it cannot be written.
bool layer_save_file(map_layer& layer, const std::string& path);
// Appends the records of the bytes (or of the file) to the layer's
// recordset, rebuilding its key indexes once and firing the recordset's and
// the layer's callbacks once; false, nothing added, for a file that cannot
// be read, is truncated or is not a layer file of this layer's layout.
bool layer_load_bytes(map_layer& layer, const uint8_t* bytes, size_t size);
bool layer_load_file(map_layer& layer, const std::string& path);

}  // namespace velmo
