// entitaBase: the common part of every map entity the document files in its
// entity table (parcels, soil, sheets, overlays...). So far only the keys
// every entity carries; the kinds, loading, zooming and editing operations
// come with the entity classes. Narrow texts are Windows-1252.
//
// The document owns every entity in its table. UI thread only.
#pragma once

#include <cstdint>
#include <string>

namespace velmo {

class entitaBase {
 public:
  virtual ~entitaBase() = default;

  int32_t kind = 0;
  std::u16string name = u"N.D.";
  int32_t id = 0;
  int32_t second_id = 0;
  std::u16string description;
  std::string ext_layer;
  std::string layer;
  std::string instance_layer;
  std::string style;
  std::string loader;
  std::string second_loader;
  std::string param;
  int32_t table_key = -1;
  int32_t panel_row = -1;
};

}  // namespace velmo
