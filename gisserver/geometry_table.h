// Tables of map objects in the server's database: a geometry blob in the
// first column (core/geometry_blob.h), then plain values. A service that
// answers "SELECT geom, ... FROM table" with a column list whose first
// entry has type 6 replies rows with geometry (reply form in services.h),
// so the demo, tests and benchmarks fill their map layers through here.
//
// The writer borrows the database and keeps one transaction open from
// begin() to commit(); one thread at a time, as the database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/geometry_values.h"
#include "gisserver/database.h"

struct sqlite3_stmt;

namespace gisserver {

using velmo::geometry_kind;
using velmo::geometry_value;
using velmo::polygon;
using velmo::vertex_list;

using table_value = std::variant<std::monostate, int64_t, double, std::string>;

class geometry_table_writer {
 public:
  // `columns`: SQL definitions of the value columns ("id INTEGER", "foglio
  // TEXT"); the table is TABLE(geom BLOB, columns...), made when missing.
  geometry_table_writer(gis_database& db, std::string table, std::vector<std::string> columns);
  ~geometry_table_writer();
  geometry_table_writer(const geometry_table_writer&) = delete;
  geometry_table_writer& operator=(const geometry_table_writer&) = delete;

  bool begin();
  // One row; false when the geometry has no blob form or the insert fails.
  bool add(geometry_kind kind, geometry_value& geometry, const std::vector<table_value>& values);
  bool commit();
  const std::string& error() const { return error_; }

 private:
  gis_database& db_;
  std::string table_;
  std::vector<std::string> columns_;
  sqlite3_stmt* insert_ = nullptr;
  std::string error_;
};

// The box of a stored geometry blob (core/geometry_blob.h) of kind `want`
// with at least one point, all finite; none for any other blob.
struct geometry_box {
  double minx, miny, maxx, maxy;
};
std::optional<geometry_box> blob_box(const std::string& blob, geometry_kind want);

// A closed ring of `vertices` points (at least 3) on a circle: a polygon
// of national-grid magnitude for demo and benchmark layers.
polygon ring_polygon(double east, double north, double radius, int32_t vertices);

}  // namespace gisserver
