// The recordset's schema binding, server source and store filler setups.

#include <array>
#include <optional>

#include "core/recordset.h"

namespace velmo {

void filler_setup::add_field(const typed_value& value, std::string name) {
  index_[name] = fields_.size();
  fields_.emplace_back(value, std::move(name));
}

const filler_field* filler_setup::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &fields_[it->second];
}

void recordset::set_schema(std::shared_ptr<record_schema> schema) {
  record_schema* next = schema.get();
  // Re-lay the records while the old schema still exists: freeing a value
  // reads its column's type from it.
  for (record* r : records_) {
    std::optional<std::array<double, 4>> box;
    std::optional<std::array<double, 2>> label;
    if (r->bbox()) box.emplace(std::array<double, 4>{r->bbox()[0], r->bbox()[1], r->bbox()[2], r->bbox()[3]});
    if (r->label_point()) label.emplace(std::array<double, 2>{r->label_point()[0], r->label_point()[1]});
    r->attach_schema(next);
    r->set_bbox(box ? box->data() : nullptr);
    r->set_label_point(label ? label->data() : nullptr);
  }
  schema_ = next;
  shared_schema_ = std::move(schema);
  owned_schema_.reset();
  if (!records_.empty()) update_indexes(true, 0);
}

void recordset::bind_source(std::shared_ptr<const source_description> source) {
  source_ = std::move(source);
  filler_setup& setup = fillers_[0];
  setup.field_list.clear();
  if (!source_ || source_->columns.empty()) return;
  std::string list;
  for (const filler_field& column : source_->columns) {
    setup.add_field(column, column.field_name);
    if (!list.empty()) list += ',';
    list += "c:";
    list += column.field_name;
  }
  setup.field_list = std::move(list);
}

}  // namespace velmo
