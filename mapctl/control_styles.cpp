// Styles, filters and themes of the control, and their binding to layers.

#include "core/record_filter.h"
#include "core/record_schema.h"
#include "core/text_utils.h"
#include "mapctl/captions.h"
#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"

namespace velmo {

namespace {

constexpr std::string_view kNoStyle = "nothing";
constexpr std::string_view kRasterPathRole = "raster_full_path";

template <class Table>
auto* find_in(const Table& table, std::string_view name) {
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second.get();
}

}  // namespace

std::string layer_theme::rules_text() const {
  std::string t;
  for (size_t i = 0; i < rule_count(); ++i) {
    t += filters[i]->name();
    t += ':';
    if (styles[i]) t += styles[i]->name;
    t += ';';
  }
  return t;
}

const layer_style* layer_theme::style_on_top(const record& r, const geometry_value* geometry,
                                             geometry_kind kind) const {
  for (size_t i = rule_count(); i-- > 0;)
    if (styles[i] && styles[i]->on_off && !filters[i]->rejects(r, geometry, kind)) return styles[i];
  return nullptr;
}

void map_control::define_style(std::string_view name, std::string_view text) {
  auto it = styles_.find(name);
  if (it == styles_.end()) {
    auto style = std::make_unique<layer_style>();
    style->name = name;
    it = styles_.emplace(std::string(name), std::move(style)).first;
  }
  it->second->parse(text);
  map_dirty = true;
  const auto unread = unreadable_style_entries(text);
  if (unread.empty()) return;
  std::string message = "Stile \"" + std::string(name) + "\": valori non leggibili";
  for (const auto& [key, value] : unread) message += "\n" + key + ": \"" + value + "\"";
  show_definition_warning(message);
}

void map_control::show_definition_warning(const std::string& text) {
  std::string caption(kDefaultCaption);
  caption_from_text(caption, request_options);
  show_warning_box(caption, text);
}

void map_control::check_filter_fields(const record_filter& filter, const map_layer& layer) {
  if (filters_reported_.count(&filter)) return;
  record_schema* schema = layer.recordset()->schema();
  std::vector<std::string> unknown;
  auto check = [&](const record_filter::side& side) {
    if (side.kind != filter_field) return;
    if (!schema) {
      unknown.push_back(side.text);
      return;
    }
    // A field operand may be a field expression: each field it names counts.
    const int32_t number = schema->parse_expression(side.text);
    for (const key_part& part : schema->expression_parts(number))
      if (part.kind == 0 && schema->column_index(part.text) < 0) unknown.push_back(part.text);
  };
  for (const record_filter::term& t : filter.terms()) {
    if (t.code == filter_always) continue;  // the term holds whatever it names
    check(t.left);
    if (t.code != filter_is_null) check(t.right);
  }
  if (unknown.empty()) return;
  filters_reported_.insert(&filter);
  std::string message = "Filtro \"" + filter.name() + "\": ";
  for (size_t i = 0; i < unknown.size(); ++i) message += (i ? ", \"" : "\"") + unknown[i] + "\"";
  message += unknown.size() > 1 ? " non sono colonne" : " non \xE8 una colonna";
  message += " del layer \"" + layer.name + "\"";
  show_definition_warning(message);
}

layer_style* map_control::find_style(std::string_view name) const { return find_in(styles_, name); }

void map_control::define_filter(std::string_view name, std::string_view text) {
  auto it = filters_.find(name);
  if (it == filters_.end()) {
    auto filter = std::make_unique<record_filter>();
    filter->set_name(name);
    it = filters_.emplace(std::string(name), std::move(filter)).first;
  }
  // A new text has a new identity, so every recordset resolves its
  // columns again at the next evaluation.
  it->second->set_text(text);
  filters_reported_.erase(it->second.get());
  map_dirty = true;
}

record_filter* map_control::find_filter(std::string_view name) const {
  return find_in(filters_, name);
}

bool map_control::apply_filter(std::string_view layer_name, std::string_view filter_name) {
  map_layer* layer = find_layer(layer_name);
  const record_filter* filter = find_filter(filter_name);
  if (!layer || !filter) return false;
  check_filter_fields(*filter, *layer);
  if (layer->pick_matching(filter, false) == 0) return false;
  map_dirty = true;
  return true;
}

void map_control::define_theme(std::string_view name) {
  auto it = themes_.find(name);
  if (it == themes_.end()) {
    themes_.emplace(std::string(name), std::make_unique<layer_theme>(std::string(name)));
  } else {
    it->second->filters.clear();
    it->second->styles.clear();
  }
  map_dirty = true;
}

layer_theme* map_control::find_theme(std::string_view name) const { return find_in(themes_, name); }

bool map_control::add_theme_rule(std::string_view theme_name, std::string_view filter_name,
                                 std::string_view style_name) {
  layer_theme* theme = find_theme(theme_name);
  const record_filter* filter = find_filter(filter_name);
  if (!theme || !filter) return false;
  theme->filters.push_back(filter);
  theme->styles.push_back(find_style(style_name));
  map_dirty = true;
  return true;
}

bool map_control::set_layer_theme(std::string_view theme_name, std::string_view layer_name) {
  const layer_theme* theme = find_theme(theme_name);
  if (!theme) return false;
  if (select_layer(layer_name)) {
    current_layer->theme = theme;
    map_dirty = true;
    // Checked here, where the user chose the theme, not while painting.
    for (const record_filter* f : theme->filters) check_filter_fields(*f, *current_layer);
  }
  return true;
}

void map_control::clear_layer_theme(std::string_view layer_name) {
  if (select_layer(layer_name)) current_layer->theme = nullptr;
  map_dirty = true;
}

bool map_control::set_layer_style(std::string_view style_name, std::string_view layer_name) {
  const layer_style* style = find_style(style_name);
  if (!style && !style_name.empty() && compare_nocase(style_name, kNoStyle) != 0) return false;
  map_layer* layer = find_layer(layer_name);
  if (!layer) return false;
  layer->style = style;
  if (layer->pick_set()) layer->pick_set()->set_callback(&map_control::on_layer_changed, this);
  else layer->recordset()->set_callback(&map_control::on_layer_changed, this);
  layer->set_callback(&map_control::on_layer_changed, this);
  map_dirty = true;
  return true;
}

bool map_control::set_column_role(std::string_view layer_name, std::string_view column_name,
                                  std::string_view role) {
  map_layer* layer = find_layer(layer_name);
  if (!layer || !layer->schema()) return false;
  if (compare_nocase(role, kRasterPathRole) == 0)
    layer->recordset()->raster_path_column = layer->schema()->column_index(column_name);
  return true;
}

int32_t map_control::current_record_id() const {
  return current_layer ? current_layer->current_id() : 0;
}

}  // namespace velmo
