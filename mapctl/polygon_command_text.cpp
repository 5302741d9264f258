// The grammar of the polygon command text (mapctl/polygon_command.h).

#include <array>
#include <utility>

#include "core/text_utils.h"
#include "mapctl/polygon_command.h"

namespace velmo {

namespace {

constexpr std::string_view kCommandSeparators = ";\t\r\n";
constexpr std::string_view kParameterSeparators = "=:";

constexpr std::array<std::pair<std::string_view, polygon_verb>, 16> kWords{{
    {"min_allowed", polygon_verb::min_allowed},
    {"rectify_tol", polygon_verb::rectify_tol},
    {"fill_holes", polygon_verb::fill_holes},
    {"sup_compose", polygon_verb::sup_compose},
    {"filter_compose", polygon_verb::filter_compose},
    {"decompose", polygon_verb::decompose},
    {"decompose_clear", polygon_verb::decompose_clear},
    {"filter_delete", polygon_verb::filter_delete},
    {"make_rectangles", polygon_verb::make_rectangles},
    {"create_holes", polygon_verb::create_holes},
    {"transform", polygon_verb::transform},
    {"clear_holes", polygon_verb::clear_holes},
    {"exclude_out_edit_limit", polygon_verb::exclude_out_edit_limit},
    {"oliarea", polygon_verb::oliarea},
    {"resolve_intersections", polygon_verb::resolve_intersections},
    {"union_polygons_same_value", polygon_verb::union_polygons_same_value},
}};

}  // namespace

double polygon_step::number(size_t i, double missing) const {
  return i < parameters.size() ? text_to_double(parameters[i]) : missing;
}

int32_t polygon_step::whole(size_t i, int32_t missing) const {
  return i < parameters.size() ? string_to_int(parameters[i]) : missing;
}

std::string_view polygon_step::text(size_t i) const {
  return i < parameters.size() ? std::string_view(parameters[i]) : std::string_view();
}

std::vector<polygon_step> parse_polygon_command(std::string_view text) {
  std::vector<polygon_step> steps;
  for (const std::string& command : split(text, kCommandSeparators)) {
    std::vector<std::string> tokens = split(command, kParameterSeparators);
    if (tokens.empty()) continue;
    const std::string& word = tokens.front();
    polygon_step step;
    bool known = false;
    for (const auto& [name, verb] : kWords) {
      if (compare_nocase(word, name) != 0) continue;
      step.verb = verb;
      known = true;
      break;
    }
    if (!known) continue;
    step.whole_result = step.verb == polygon_verb::fill_holes && word == "FILL_HOLES";
    if (step.verb == polygon_verb::union_polygons_same_value) {
      // The key expression may hold the separators itself.
      const size_t start =
          command.find_first_not_of(kParameterSeparators, command.find(word) + word.size());
      if (start != std::string::npos) step.parameters.push_back(command.substr(start));
    } else {
      step.parameters.assign(std::make_move_iterator(tokens.begin() + 1),
                             std::make_move_iterator(tokens.end()));
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace velmo
