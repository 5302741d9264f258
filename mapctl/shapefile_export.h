// Shapefiles written and inspected by the map control: how a layer maps to
// a .shp geometry file with its .shx index and a .dbf table (with a .cpg
// naming its code page), through shapelib. The control's own operations
// (map_control::export_shapefile, check_shapefile, dbf_column_spec) are
// defined in shapefile_export.cpp; the layer loader is
// control_layer_files.cpp.
//
// Layer kind -> shape type written, and shape types read back as each kind:
//   point 0       -> 1 (point)       <- 1, 21
//   multipoint 1  -> 8 (multipoint)  <- 8, 28
//   line 2        -> not written     <- 3, 23
//   polygon 3     -> 5 (polygon)     <- 5, 15, 25
//   none 4        -> not written     <- any other type, or no file
// A record without geometry is written as a null shape, so shape n and
// table row n stay the same record.
//
// Columns -> .dbf fields, one per column in column order, named after it
// as shapefile_field_names() makes the name fit (the same names the loader
// gives the fields of a file and matches columns by, so values survive the
// round trip):
//   long, char           N, 0 decimals, as wide as the longest value
//   double               N, the fewest decimals (1 to 15) that give every
//                        value back exactly (else 15), as wide as the
//                        longest value so written (at most 255)
//   string, wide string  C, the column's width, at most 255 (wide text in
//                        Windows-1252)
//   binary, virtual      no field
// A numeric column without any value keeps N(10,0) or N(19,9). Every value
// is written and reads back equal within its field's decimals; one too large
// for 255 characters is written in exponent form. An absent value, or a
// double that is not finite, is a null attribute. A layer that would have no
// field gets one, ID, holding the record id: a .dbf without fields holds no
// rows, and other readers would see no shapes. Texts are Windows-1252, which
// the .cpg says ("1252").
//
// Plain functions; no state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry_values.h"

namespace velmo {

// The format's field name for each of `names`, in order: characters other
// than ASCII letters, digits and "_" become "_", a name is cut to the 10
// characters the format keeps, an empty one is "CAMPO" and its position
// from 1, and a name already taken (ignoring case) is cut further to end in
// "_2", "_3", ... until it is unique.
std::vector<std::string> shapefile_field_names(const std::vector<std::string>& names);
class record_schema;
// The field names of the schema's columns (every column, in order).
std::vector<std::string> shapefile_column_names(const record_schema* schema);

// The layer kind read back from a shape type (the table above).
geometry_kind shapefile_kind_of_type(int32_t shape_type);

}  // namespace velmo
