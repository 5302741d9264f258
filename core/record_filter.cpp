// Evaluating a compiled filter against one record.
#include "core/record_filter.h"

#include <cmath>
#include <limits>

#include "core/geometry_measures.h"
#include "core/geometry_parts.h"
#include "core/record.h"
#include "core/record_schema.h"
#include "core/text_utils.h"
#include "platform/base/numtext.h"

namespace velmo {

namespace {

int32_t truncate_to_int(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(d);
}

std::string as_text(const filter_operand& op) {
  switch (op.type) {
    case operand_integer:
      return int_to_string(op.integer);
    case operand_double:
      return platform::format_double(op.dbl);
    case operand_text:
      return op.text;
    default:
      return std::string();
  }
}

template <class T>
bool ordered(int32_t code, const T& l, const T& r) {
  switch (code) {
    case filter_lt:
      return l < r;
    case filter_le:
      return l <= r;
    case filter_gt:
      return l > r;
    case filter_ge:
      return l >= r;
    case filter_eq:
      return l == r;
    case filter_ne:
      return l != r;
    default:
      return true;
  }
}

double param(const std::vector<double>& p, size_t i) { return i < p.size() ? p[i] : 0.0; }

}  // namespace

void record_filter::resolve_columns(const record_schema& schema, std::vector<int32_t>& left,
                                    std::vector<int32_t>& right) const {
  left.assign(terms_.size(), 0);
  right.assign(terms_.size(), 0);
  for (size_t i = 0; i < terms_.size(); ++i) {
    if (terms_[i].left.kind == filter_field) left[i] = schema.column_index(terms_[i].left.text);
    if (terms_[i].right.kind == filter_field) right[i] = schema.column_index(terms_[i].right.text);
  }
}

int32_t record_filter::geometry_measure(int32_t code, filter_operand& op, const std::vector<double>& p) {
  const bool integer = code == measure_num_contours || code == measure_gaps || code == measure_num_isles;
  op.type = integer ? operand_integer : operand_double;
  op.integer = 0;
  op.dbl = 0.0;
  if (!op.geometry) return op.type;
  const polygon* poly = op.geometry_type == geometry_kind::polygon ? std::get_if<polygon>(op.geometry) : nullptr;
  const vertex_list* line = op.geometry_type == geometry_kind::line ? std::get_if<vertex_list>(op.geometry) : nullptr;
  switch (code) {
    case measure_area:
      if (poly) op.dbl = polygon_area(*poly);
      break;
    case measure_perimeter:
      if (line) op.dbl = vertex_list_open_length(*line);
      if (poly) op.dbl = polygon_perimeter(*poly);
      break;
    case measure_num_contours:
      if (line) op.integer = 1;
      if (poly) op.integer = poly->count();
      break;
    case measure_parallelism:
      if (poly) op.dbl = polygon_parallel_sides_share(*poly, param(p, 0), param(p, 1), param(p, 2));
      break;
    case measure_stretch_factor:
      if (poly) op.dbl = polygon_box_ratio(*poly);
      break;
    case measure_orthogonality:
      if (poly) op.dbl = polygon_right_angle_share(*poly, param(p, 0), param(p, 1));
      break;
    case measure_gaps:
      if (poly) op.integer = polygon_sharp_corners(*poly, param(p, 0), param(p, 1), nullptr) ? 1 : 0;
      break;
    case measure_horiz_or_vert:
      if (poly) {
        double perimeter = polygon_perimeter(*poly);
        if (perimeter != 0) op.dbl = 100 * polygon_axis_parallel_length(*poly) / perimeter;
      }
      break;
    case measure_num_isles:
      if (line) op.integer = 1;
      if (poly) op.integer = polygon_outer_count(*poly);
      break;
    default:
      op.type = operand_none;
      break;
  }
  return op.type;
}

int32_t record_filter::load_operands(const record& r, size_t n, bool right_side, filter_operand& op) const {
  const term& t = terms_[n];
  const side& s = right_side ? t.right : t.left;
  op.type = operand_none;
  switch (s.kind) {
    case filter_field: {
      const record_schema* schema = r.schema();
      int32_t col = -1;
      if (schema) {
        const auto& cols = right_side ? schema->filter_right_columns : schema->filter_left_columns;
        if (n < cols.size()) col = schema->check_column_index(cols[n]);
      }
      if (col == -1) {
        op.type = operand_text;
        op.text = r.eval_expression(s.text);
        break;
      }
      switch (schema->column_type(col)) {
        case col_long:
        case col_char:
        case col_virtual:
          op.type = operand_integer;
          op.integer = r.get_long_at(col);
          break;
        case col_double:
          op.type = operand_double;
          op.dbl = r.get_double_at(col);
          break;
        case col_string:
        case col_wstring:
          op.type = operand_text;
          op.text = r.get_text_at(col);
          break;
        default:  // binary and reserved types
          break;
      }
      break;
    }
    case filter_constant:
      op.type = s.constant.type;
      op.integer = s.constant.integer;
      op.dbl = s.constant.dbl;
      op.text = s.constant.text;
      break;
    case filter_pseudo_field:
      if (compare_nocase(s.text, ":modified") == 0) {
        op.type = operand_integer;
        op.integer = r.is_modified() ? 1 : 0;
      }
      break;
    case filter_measure:
      if (s.measure >= measure_area && s.measure <= measure_num_isles)
        geometry_measure(s.measure, op, s.parameters);
      break;
    default:
      break;
  }
  return op.type;
}

void record_filter::convert_operand(const filter_operand& left, filter_operand& right) {
  if (right.type == operand_none || left.type == operand_none) return;
  switch (left.type) {
    case operand_integer:
      if (right.type == operand_double) right.integer = truncate_to_int(right.dbl);
      if (right.type == operand_text) right.integer = string_to_int(right.text);
      break;
    case operand_double:
      if (right.type == operand_integer) right.dbl = right.integer;
      if (right.type == operand_text) right.dbl = text_to_double(right.text);
      break;
    case operand_text:
      right.text = as_text(right);
      break;
    default:
      return;
  }
  right.type = left.type;
}

bool record_filter::rejects(const record& r, const geometry_value* geometry, geometry_kind kind) const {
  record_schema* schema = r.schema();
  if (schema && (schema->resolved_filter != identity_ || schema->resolved_filter_text != text_ ||
                 schema->filter_left_columns.size() != terms_.size() ||
                 schema->filter_right_columns.size() != terms_.size())) {
    resolve_columns(*schema, schema->filter_left_columns, schema->filter_right_columns);
    schema->resolved_filter = identity_;
    schema->resolved_filter_text = text_;
  }
  filter_operand left, right;
  left.geometry = right.geometry = geometry;
  left.geometry_type = right.geometry_type = kind;
  for (size_t n = 0; n < terms_.size(); ++n) {
    const term& t = terms_[n];
    if (t.code == filter_always || t.code == filter_no_test) continue;
    if (t.code == filter_is_null) {
      // Only a column of the schema can hold a value; anything else is null.
      int32_t col = -1;
      if (schema && t.left.kind == filter_field && n < schema->filter_left_columns.size())
        col = schema->check_column_index(schema->filter_left_columns[n]);
      if (col != -1 && !r.is_null_at(col)) return true;
      continue;
    }
    load_operands(r, n, false, left);
    load_operands(r, n, true, right);
    // Nothing to order or compare on the left: the ordered and equality
    // tests hold. The text tests still look at the (empty) left text.
    if (left.type == operand_none && t.code >= filter_lt && t.code <= filter_ne) continue;
    if (right.type == operand_none) {
      // The word null or an unknown pseudo-field: the left type's zero.
      right.type = left.type;
      right.integer = 0;
      right.dbl = 0.0;
      right.text.clear();
    } else if (right.type != left.type) {
      convert_operand(left, right);
    }
    bool holds;
    if (t.code >= filter_contains && t.code <= filter_begins_with) {
      std::string l = as_text(left), rt = as_text(right);
      if (t.ignore_case) {
        l = to_upper(l);
        rt = to_upper(rt);
      }
      if (t.code == filter_contains) {
        holds = l.find(rt) != std::string::npos;
      } else if (t.code == filter_ends_with) {
        holds = ends_with(l, rt);
      } else {
        holds = starts_with(l, rt);
      }
    } else if (left.type == operand_integer) {
      holds = ordered(t.code, left.integer, right.integer);
    } else if (left.type == operand_double) {
      bool nan = std::isnan(left.dbl) || std::isnan(right.dbl);
      holds = nan && t.code <= filter_ge ? true : ordered(t.code, left.dbl, right.dbl);
    } else if (t.ignore_case && (t.code == filter_eq || t.code == filter_ne)) {
      holds = ordered(t.code, to_upper(left.text), to_upper(right.text));
    } else {
      holds = ordered(t.code, left.text, right.text);
    }
    if (!holds) return true;
  }
  return false;
}

}  // namespace velmo
