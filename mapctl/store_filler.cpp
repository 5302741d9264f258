#include "mapctl/store_filler.h"

#include <variant>

#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "core/value_types.h"
#include "mapctl/map_layer.h"

namespace velmo {

namespace {

struct word_row {
  std::string_view word;
  filler_word code;
};

constexpr word_row kWords[] = {
    {"null", filler_word::null_value},      {"geom:poly_area", filler_word::poly_area},
    {"geom:polygon", filler_word::polygon}, {"geom:point", filler_word::point},
    {"geom:multipoint", filler_word::multipoint}, {"geom:line", filler_word::line},
    {"i", filler_word::integer},            {"d", filler_word::real},
    {"date", filler_word::date},            {"s", filler_word::text},
    {"c", filler_word::constant},
};

filler_word table_code(std::string_view word) {
  for (const word_row& r : kWords)
    if (r.word == word) return r.code;
  return filler_word::column;
}

[[noreturn]] void fail(std::string_view word, filler_error code) {
  throw ex_store_filler(std::string(word), int32_t(code));
}

void put_geometry_blob(const map_layer& layer, bin_store& store) {
  geometry_value* g = layer.current_geometry();
  std::vector<uint8_t> blob;
  if (g) blob = geometry_to_new_blob(layer.recordset()->kind(), *g);
  store.put_blob(blob.data(), uint32_t(blob.size()));
}

void put_constant(const filler_field& c, std::string_view word, bin_store& store) {
  switch (c.type) {
    case vt_byte: store.put_byte(uint8_t(c.integer)); break;
    case vt_short: store.put_short(uint16_t(c.integer)); break;
    case vt_int: store.put_long(c.integer); break;
    case vt_text: store.put_string(c.text, true); break;
    case vt_none:
    case vt_double: store.put_double(c.number); break;
    case vt_date:
      if (c.text.empty()) {
        store.put_marker(0);
      } else {
        store.put_date(c.text);
      }
      break;
    case vt_wide_text: store.put_wstring(to_wide(c.text), true); break;
    case vt_box: store.put_bbox(0.0, 0.0, 0.0, 0.0); break;
    case vt_block: break;
    default: fail(word, filler_error::constant_type);
  }
}

void put_column(const map_layer& layer, std::string_view word, bin_store& store) {
  const record_schema* schema = layer.schema();
  const int32_t col = schema ? schema->column_index(word) : -1;
  if (col < 0) fail(word, filler_error::no_column);
  switch (schema->column_type(col)) {
    case col_long: store.put_long(layer.get_long_at(col)); break;
    case col_double: store.put_double(layer.get_double_at(col)); break;
    case col_string: store.put_string(layer.get_text_at(col)); break;
    case col_char:
    case col_virtual: store.put_byte(uint8_t(layer.get_long_at(col))); break;
    case col_wstring: store.put_wstring(layer.get_wtext_at(col)); break;
    case col_binary: break;
    default: fail(word, filler_error::column_type);
  }
}

}  // namespace

std::vector<std::string_view> split_field_list(std::string_view list) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    if (comma > start) words.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return words;
}

filler_term classify_filler_word(std::string_view word) {
  filler_word code = table_code(word);
  if (code >= filler_word::null_value && code <= filler_word::line) return {code, {}};
  const size_t colon = word.find(':');
  if (colon != std::string_view::npos) {
    code = table_code(word.substr(0, colon));
    if (code >= filler_word::integer) return {code, word.substr(colon + 1)};
  }
  return {filler_word::column, word};
}

void fill_store(const filler_setup& setup, const map_layer& layer, bin_store& store,
                std::string_view list) {
  if (list.empty()) list = setup.field_list;
  for (std::string_view word : split_field_list(list)) {
    const filler_term term = classify_filler_word(word);
    switch (term.code) {
      case filler_word::null_value: store.put_marker(0); break;
      case filler_word::poly_area: {
        const geometry_value* g = layer.current_geometry();
        const polygon* p = g ? std::get_if<polygon>(g) : nullptr;
        store.put_double(p ? polygon_area(*p) : 0.0);
        break;
      }
      case filler_word::polygon:
      case filler_word::point:
      case filler_word::multipoint:
      case filler_word::line: put_geometry_blob(layer, store); break;
      case filler_word::integer: store.put_long(string_to_int(term.operand)); break;
      case filler_word::real: store.put_double(text_to_double(term.operand)); break;
      case filler_word::date: store.put_date(term.operand); break;
      case filler_word::text: store.put_string(term.operand); break;
      case filler_word::constant: {
        const filler_field* c = setup.find(term.operand);
        if (!c) fail(word, filler_error::no_constant);
        put_constant(*c, word, store);
        break;
      }
      case filler_word::column: put_column(layer, word, store); break;
    }
  }
}

}  // namespace velmo
