// Shapes of shapefiles (shapelib's SHPObject) to geometry values and back.
//
// Only x and y travel: z and m are dropped on reading and written as 0.
// Shapefiles should run outer rings clockwise and holes counter-clockwise,
// but not every writer does; the system's polygons carry a hole flag per
// contour instead. Reading therefore takes the flag from the nesting, as
// readers of the format do: a ring inside no other ring of the shape is an
// outer ring whatever its orientation, one inside an outer ring a hole, one
// inside a hole an outer ring again; each is stored the way the control
// keeps rings (outer counter-clockwise, holes clockwise). Writing reverses
// every contour whose orientation disagrees with its flag and closes every
// ring.
//
// Reading never goes past the shape's vertex count, whatever its part start
// table says. New shapes belong to the caller, who releases them with
// SHPDestroyObject. Plain functions; no state.
#pragma once

#include <shapefil.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry_values.h"

namespace velmo {

// Owners of shapelib's handles and shapes, for std::unique_ptr.
struct shp_closer {
  void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct dbf_closer {
  void operator()(DBFInfo* h) const { DBFClose(h); }
};
struct shape_closer {
  void operator()(SHPObject* s) const { SHPDestroyObject(s); }
};
using shape_ptr = std::unique_ptr<SHPObject, shape_closer>;
using shp_ptr = std::unique_ptr<SHPInfo, shp_closer>;

// Opens the shapefile for reading; null when it cannot be opened, or when
// its index (.shx) announces more records than the index file holds:
// shapelib sizes its record tables by that announcement, so a lying header
// would take hundreds of megabytes before anything is read.
shp_ptr open_shapefile(const std::string& path);

// The table's field names as the map control names them
// (shapefile_field_names in mapctl/shapefile_export.h).
std::vector<std::string> dbf_field_names(DBFInfo* dbf);

// One contour per non-empty part, in part order, with vertices consumed
// consecutively from vertex 0 (a part's count is the next part's start, or
// the vertex count, less the vertices taken so far), flagged by nesting.
// False, and the polygon left empty, when no part holds a vertex.
bool shape_to_polygon(const SHPObject& shape, polygon& p);
// Each contour's hole flag becomes the parity of the number of other
// contours that contain it, and its points run counter-clockwise for an
// outer ring, clockwise for a hole. A shape whose nesting would take more
// than a bounded amount of work (thousands of rings stacked over one
// another) is flagged by orientation instead, clockwise rings outer.
void flag_rings_by_nesting(polygon& p);
// Every vertex in order, parts ignored.
void shape_to_vertex_list(const SHPObject& shape, vertex_list& v);
// The first vertex; (0, 0) for a shape without vertices.
geo_point shape_to_point(const SHPObject& shape);

// A multipoint shape (type 8) of the list's points, no parts.
SHPObject* vertex_list_to_shape(const vertex_list& v, int32_t shape_id);
// A point shape (type 1).
SHPObject* point_to_shape(const geo_point& p, int32_t shape_id);
// A polygon shape (type 5), one part per contour. The polygon loses its
// repeated closing points and has its contours turned to the shapefile's
// orientation, in place. part_starts and part_types need one entry per
// contour; they receive the start of each part and its type (SHPP_OUTERRING
// for outer contours, SHPP_INNERRING for holes).
SHPObject* polygon_to_shape(polygon& p, int32_t shape_id, int* part_starts, int* part_types);

}  // namespace velmo
