// What each parcel's soil, plants and tree units were at the download, so
// that the upload can tell the parcels the field changed from the others.
//
// The download keeps them in "." + code + "_scaricato.slt" beside the work
// files (a name no listing of work files sees): a binary layer file
// (core/layer_file.h) without geometry, columns kDigestColumns, one record a
// parcel, each text the digest of that parcel's records of the work file
// ("" when it has none). The digest of a parcel does not depend on the
// order or the ids of its records, which every save renumbers.
//
// Plain functions; the caller's thread.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace velmo {

inline constexpr std::string_view kDigestColumns =
    "id_particella int,suolo string,piante string,unar string";

struct parcel_state {
  std::string soil, plants, units;
  bool operator==(const parcel_state&) const = default;
};
using parcel_states = std::map<int32_t, parcel_state>;

// The path of the download's record for the municipality.
std::string digest_file_path(const std::string& folder, std::string_view code);
// The states of the municipality's work files in the folder; false when
// one of the three is there and does not load.
bool current_parcel_states(const std::string& folder, std::string_view code, parcel_states& out);
// The record kept at the download; false when there is none or it does
// not load.
bool read_parcel_states(const std::string& path, parcel_states& out);
bool write_parcel_states(const std::string& path, const parcel_states& states);
// The parcels whose state differs between the two (missing counts as
// having nothing).
std::set<int32_t> changed_parcels(const parcel_states& then, const parcel_states& now);

}  // namespace velmo
