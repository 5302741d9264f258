// Polygon repair: splitting into single parts, merging a piece into its
// neighbour, dropping small rings and finding sharp corners.
//
// Functions change only the values they say they change. Thread-safe over
// distinct values.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/geometry_values.h"

namespace velmo {

// Splits a polygon of several outer rings into polygons of one outer ring
// with the holes (flag exactly 1) that lie inside it. Smaller outer rings
// claim holes first; holes no outer ring takes are dropped.
std::vector<polygon> polygon_split_parts(const polygon& p);

// The neighbour sharing most of P's boundary (the first with contours on
// ties or when none shares any) is replaced by its union with P. Nothing
// changes when no neighbour has contours.
void polygon_merge_into_neighbour(std::span<polygon> neighbours, const polygon& piece);

// Drops the contours of area below the threshold, unless none or all are
// below it. True when contours were removed.
bool polygon_remove_small_contours(polygon& p, double area_threshold);

struct sharp_corner {
  geo_point corner, preceding, following;
};

// Corners whose angle between the nearest neighbours at least min_distance
// away on each side is below the angle (radians). Every sharp corner is
// appended to `out` when given; without it the scan stops after the first
// contour that has one. True when one was found.
bool polygon_sharp_corners(const polygon& p, double angle, double min_distance,
                           std::vector<sharp_corner>* out);

}  // namespace velmo
