// Binary layer files of a layer's view: every record of a data layer, the
// picked ones of a selection layer, loaded back into a layer of the same
// geometry kind. The byte layout, its checks and the atomic write are
// core/layer_file.h's; here the view chooses the records and the layer is
// told of what it loaded.
//
// Plain functions over a layer the caller owns; the control's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/layer_file.h"

namespace velmo {

class map_layer;

// A definition text as its file holds it: every line feed preceded by a
// carriage return (definition_texts.cpp).
std::string with_crlf(std::string_view text);

// The layer's view as the bytes of a layer file.
std::string layer_file_bytes(map_layer& layer);
// False when the file cannot be written (the old file stays).
bool layer_save_file(map_layer& layer, const std::string& path);
// Appends the records to the layer's recordset (core/layer_file.h), then
// fires the layer's callback once; false, nothing added, for a file that
// cannot be read or is not a layer file of this layer's layout.
bool layer_load_bytes(map_layer& layer, const uint8_t* bytes, size_t size);
bool layer_load_file(map_layer& layer, const std::string& path);

}  // namespace velmo
