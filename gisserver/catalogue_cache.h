// The catalogue as the protocol engine serves it: the applications by the
// ELF hash of their wire name and, per application, its services (by the
// hash of their wire name too) and groups, read from the database once and
// kept until the catalogue generation (database.h) moves, which any change
// to the catalogue's tables makes, from this process or an administrative
// command. A check costs one PRAGMA when nothing was committed meanwhile.
//
// Services are shared: a request keeps its row while a reload replaces
// the catalogue. Not thread-safe: the engine calls it under its lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gisserver/database.h"

namespace gisserver {

struct application_catalogue {
  std::vector<std::shared_ptr<const service_row>> services;  // in id order
  std::map<uint32_t, std::shared_ptr<const service_row>> by_hash;
  std::vector<group_row> groups;
};

class catalogue_cache {
 public:
  explicit catalogue_cache(gis_database& db) : db_(db) {}

  // The application whose wire name has this hash, or null.
  const application_row* application(uint32_t hash);
  // The catalogue of an application (read now when not held).
  std::shared_ptr<const application_catalogue> of(const std::string& application);
  // How often the database was read (tests).
  uint64_t reads() const { return reads_; }

 private:
  // Forgets what it holds when the generation moved.
  void check();

  gis_database& db_;
  std::pair<int64_t, int64_t> mark_{-2, -2};
  int64_t generation_ = -2;
  bool apps_loaded_ = false;
  std::map<uint32_t, application_row> apps_;
  std::map<std::string, std::shared_ptr<const application_catalogue>> catalogues_;
  uint64_t reads_ = 0;
};

}  // namespace gisserver
