// The step dialog's surfaces as a step plug-in's tests see them, behind the
// four host services: the message and result areas (0, 1) gather lines
// ("" or a clear empties them), the other areas hold one value each, and
// the choices offered are kept. A test host derives from it and hands
// itself, as a dialog_areas pointer, to the context's step_dialog.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/step_plugin.h"
#include "core/text_utils.h"

namespace velmo::testing {

class dialog_areas {
 public:
  // The lines of area 0 or 1 since it was last emptied.
  const std::vector<std::string>& lines(int32_t area) { return lines_[area]; }
  void set_value(int32_t area, const std::string& text) { values_[area] = to_wide(text); }
  std::string value(int32_t area) { return to_narrow(values_[area]); }
  // (description, code text) of every choice offered.
  std::vector<std::pair<std::string, std::string>> choices;

  static step_host_service services(int32_t n) {
    switch (n) {
      case 1:
        return reinterpret_cast<step_host_service>(&clear_area);
      case 2:
        return reinterpret_cast<step_host_service>(&write_area);
      case 3:
        return reinterpret_cast<step_host_service>(&add_choice);
      case 4:
        return reinterpret_cast<step_host_service>(&read_area);
      default:
        return nullptr;
    }
  }

 private:
  static dialog_areas& of(void* dialog) { return *static_cast<dialog_areas*>(dialog); }
  static void clear_area(void* d, int32_t area) {
    of(d).lines_[area].clear();
    of(d).values_[area].clear();
  }
  static void write_area(void* d, int32_t area, const char16_t* text, int32_t) {
    const std::u16string t = text ? text : u"";
    if (area == 0 || area == 1) {
      if (t.empty()) of(d).lines_[area].clear();
      else of(d).lines_[area].push_back(to_narrow(t));
    } else {
      of(d).values_[area] = t;
    }
  }
  static int32_t add_choice(void* d, int32_t, const char16_t* description, int32_t,
                            const char16_t* code, int32_t) {
    of(d).choices.emplace_back(to_narrow(description), to_narrow(code));
    return 1;
  }
  static void read_area(void* d, int32_t area, char16_t* buffer, int32_t size) {
    const std::u16string t = of(d).values_[area].substr(0, size_t(size - 1));
    std::copy(t.begin(), t.end(), buffer);
    buffer[t.size()] = 0;
  }

  std::map<int32_t, std::vector<std::string>> lines_;
  std::map<int32_t, std::u16string> values_;
};

}  // namespace velmo::testing
