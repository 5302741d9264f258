// Named filters for the polygon command tests, answered through the map
// control's filter look-up as its filter table answers it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/record_filter.h"
#include "mapctl/map_control.h"

namespace velmo::testing {

struct named_filters {
  std::map<std::string, std::unique_ptr<record_filter>, std::less<>> filters;
  void add(const std::string& name, const std::string& text) {
    filters[name] = record_filter::compile(text);
  }
  // The table must outlive the control's use of it.
  void install(map_control& ctl) {
    ctl.filter_lookup = [this](std::string_view name) -> const record_filter* {
      auto it = filters.find(name);
      return it == filters.end() ? nullptr : it->second.get();
    };
  }
};

}  // namespace velmo::testing
