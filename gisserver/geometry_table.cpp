#include "gisserver/geometry_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry_blob.h"
#include "gisserver/prepared_sql.h"

namespace gisserver {

geometry_table_writer::geometry_table_writer(gis_database& db, std::string table,
                                             std::vector<std::string> columns)
    : db_(db), table_(std::move(table)), columns_(std::move(columns)) {}

geometry_table_writer::~geometry_table_writer() { sqlite3_finalize(insert_); }

bool geometry_table_writer::begin() {
  std::string create = "CREATE TABLE IF NOT EXISTS \"" + table_ + "\" (geom BLOB";
  std::string insert = "INSERT INTO \"" + table_ + "\" VALUES (?1";
  for (size_t i = 0; i < columns_.size(); ++i) {
    create += ", " + columns_[i];
    insert += ", ?" + std::to_string(i + 2);
  }
  create += ")";
  insert += ")";
  if (!db_.exec(create) || !db_.exec("BEGIN")) {
    error_ = db_.error();
    return false;
  }
  note_prepared_sql(insert.c_str());
  if (sqlite3_prepare_v2(db_.handle(), insert.c_str(), -1, &insert_, nullptr) != SQLITE_OK) {
    error_ = sqlite3_errmsg(db_.handle());
    return false;
  }
  return true;
}

bool geometry_table_writer::add(geometry_kind kind, geometry_value& geometry,
                                const std::vector<table_value>& values) {
  if (insert_ == nullptr) return false;
  std::vector<uint8_t> blob = velmo::geometry_to_new_blob(kind, geometry);
  if (blob.empty()) {
    error_ = "geometry without a blob form";
    return false;
  }
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  sqlite3_bind_blob(insert_, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
  for (size_t i = 0; i < values.size() && i < columns_.size(); ++i) {
    const int at = static_cast<int>(i) + 2;
    if (const auto* n = std::get_if<int64_t>(&values[i])) sqlite3_bind_int64(insert_, at, *n);
    else if (const auto* d = std::get_if<double>(&values[i])) sqlite3_bind_double(insert_, at, *d);
    else if (const auto* t = std::get_if<std::string>(&values[i]))
      sqlite3_bind_text(insert_, at, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(insert_) != SQLITE_DONE) {
    error_ = sqlite3_errmsg(db_.handle());
    return false;
  }
  return true;
}

bool geometry_table_writer::commit() {
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (!db_.exec("COMMIT")) {
    error_ = db_.error();
    return false;
  }
  return true;
}

polygon ring_polygon(double east, double north, double radius, int32_t vertices) {
  vertex_list ring;
  for (int32_t i = 0; i < vertices; ++i) {
    const double a = 2.0 * std::numbers::pi * i / vertices;
    ring.points.push_back({east + radius * std::cos(a), north + radius * std::sin(a)});
  }
  polygon p;
  p.add_contour(ring, 0);
  return p;
}

std::optional<geometry_box> blob_box(const std::string& blob, geometry_kind want) {
  geometry_kind kind = geometry_kind::none;
  geometry_value value;
  if (!velmo::geometry_from_blob(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), kind,
                                 value) ||
      kind != want)
    return std::nullopt;
  std::optional<geometry_box> b;
  auto add = [&](const velmo::geo_point& q) {
    if (!b) b = geometry_box{q.x, q.y, q.x, q.y};
    b->minx = std::min(b->minx, q.x), b->maxx = std::max(b->maxx, q.x);
    b->miny = std::min(b->miny, q.y), b->maxy = std::max(b->maxy, q.y);
    return std::isfinite(q.x) && std::isfinite(q.y);
  };
  if (const auto* poly = std::get_if<polygon>(&value)) {
    for (const vertex_list& c : poly->contour)
      for (const velmo::geo_point& q : c.points)
        if (!add(q)) return std::nullopt;
  } else if (const auto* pts = std::get_if<vertex_list>(&value)) {
    for (const velmo::geo_point& q : pts->points)
      if (!add(q)) return std::nullopt;
  }
  return b;
}

}  // namespace gisserver
