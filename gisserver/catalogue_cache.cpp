#include "gisserver/catalogue_cache.h"

#include "core/hashes.h"
#include "platform/base/codepage.h"

namespace gisserver {

namespace {

uint32_t wire_hash(const std::string& utf8_name) {
  return velmo::elf_hash_string(platform::utf8_to_cp1252(utf8_name));
}

}  // namespace

void catalogue_cache::check() {
  const std::pair<int64_t, int64_t> mark = db_.change_mark();
  if (mark == mark_ && mark.first >= 0) return;
  mark_ = mark;
  const int64_t generation = db_.catalogue_generation();
  // Without a generation every commit may have changed the catalogue.
  if (generation == generation_ && generation >= 0) return;
  generation_ = generation;
  apps_loaded_ = false;
  apps_.clear();
  catalogues_.clear();
}

const application_row* catalogue_cache::application(uint32_t hash) {
  check();
  if (!apps_loaded_) {
    ++reads_;
    for (auto& a : db_.applications()) apps_[wire_hash(a.name)] = a;
    apps_loaded_ = true;
  }
  auto it = apps_.find(hash);
  return it == apps_.end() ? nullptr : &it->second;
}

std::shared_ptr<const application_catalogue> catalogue_cache::of(const std::string& application) {
  check();
  auto it = catalogues_.find(application);
  if (it != catalogues_.end()) return it->second;
  ++reads_;
  auto c = std::make_shared<application_catalogue>();
  for (service_row& s : db_.services_of(application)) {
    auto row = std::make_shared<const service_row>(std::move(s));
    // Of two services with one hash the later row answers, as before.
    c->by_hash[wire_hash(row->name)] = row;
    c->services.push_back(std::move(row));
  }
  c->groups = db_.groups_of(application);
  catalogues_[application] = c;
  return c;
}

}  // namespace gisserver
