// Compiled attribute filters: "cod_varieta is null", ":modified = 1",
// "geometry:area > 50", "TIPO_ISOLA =U 'dis' & anno >= 2020".
//
// Language. The text is split into terms at '&' (empty pieces dropped); a
// record passes when every term holds. Each term is split into words at
// blanks; quoted words among the first three are rejoined with one blank;
// the words are left operand, operator, right operand (more are ignored).
// Operands: a leading quote makes a text literal (first and last characters
// dropped); a leading digit, '.' or '-' a number (integer when it is digits
// with an optional leading '-', else double); a leading ':' a pseudo-field
// (":modified"); "null" (any case) nothing; "geometry..." a geometry measure
// geometry:name or geometry:name(p1,p2,...); anything else a field (a column,
// or a field expression when no column has that name). Operators, upper-
// cased, by their first characters: < <= > >= = != (a 'U' after "=" or "!="
// compares texts ignoring case), "!" alone always holds, "I..." (IS) tests
// the left column for null, "L..." (LIKE) tests text containment chosen by
// the '%' marks of a literal right operand: "%x%" contains, "%x" ends with,
// "x%" begins with, no mark contains; the marks are removed at compile time
// (a 'U' right after the 'L' ignores case). Anything else always holds.
// Compilation never fails.
//
// Evaluation: rejects() is true as soon as one term fails. Operands load as
// integer, double, text or none; the right operand is converted to the left
// one's type; a left operand of type none holds for < <= > >= = != and is
// the empty text for the containment tests (so only an empty pattern holds). A
// right operand of type none (the word null, an unknown pseudo-field)
// compares as the left type's zero value (0, 0.0, empty text).
//
// State: the filter is immutable once compiled. Evaluation writes the
// resolved-column cache of the record's schema, keyed by the filter's
// identity (the ELF hash of its text), so two threads must not evaluate
// filters over records of one schema at the same time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry_values.h"

namespace velmo {

class record;
class record_schema;

// Operand kinds.
enum : int32_t {
  filter_field = 0,
  filter_constant = 1,
  filter_pseudo_field = 2,
  filter_none = 3,
  filter_measure = 4,
};

// Operand value types.
enum : int32_t {
  operand_none = 0,
  operand_integer = 1,
  operand_double = 2,
  operand_text = 3,
};

// Comparison codes.
enum : int32_t {
  filter_always = 0,  // unknown operator word: holds
  filter_lt = 1,
  filter_le = 2,
  filter_gt = 3,
  filter_ge = 4,
  filter_eq = 5,
  filter_ne = 6,
  filter_no_test = 7,
  filter_contains = 8,
  filter_ends_with = 9,
  filter_begins_with = 10,
  filter_is_null = 11,
};

// Geometry measure codes, in the words of the filter text after "geometry:".
enum : int32_t {
  measure_unknown = 0,
  measure_area = 1,
  measure_perimeter = 2,
  measure_num_contours = 3,
  measure_parallelism = 4,
  measure_stretch_factor = 5,
  measure_orthogonality = 6,
  measure_gaps = 7,
  measure_horiz_or_vert = 8,
  measure_num_isles = 9,
};

// One side of a term as evaluated, or a compiled constant. Loading a side
// reads the geometry (of the layer's kind) for measures.
struct filter_operand {
  int32_t type = operand_none;
  int32_t integer = 0;
  double dbl = 0.0;
  std::string text;
  const geometry_value* geometry = nullptr;
  geometry_kind geometry_type = geometry_kind::none;
};

class record_filter {
 public:
  struct side {
    int32_t kind = filter_none;
    std::string text;  // as written (a field, expression or pseudo-field)
    filter_operand constant;  // kind constant
    int32_t measure = measure_unknown;  // kind measure
    std::vector<double> parameters;  // kind measure
  };
  struct term {
    side left, right;
    std::string operator_word;  // upper-cased
    int32_t code = filter_always;
    int32_t ignore_case = 0;
  };

  record_filter() = default;

  // A filter without a name compiled from text.
  static std::unique_ptr<record_filter> compile(std::string_view text);
  // Sets identity and text and compiles them, replacing the terms.
  void set_text(std::string_view text);

  const std::string& text() const { return text_; }
  const std::string& name() const { return name_; }
  void set_name(std::string_view name) { name_ = name; }
  uint32_t identity() const { return identity_; }
  const std::vector<term>& terms() const { return terms_; }

  // True when some term fails for the record (false: keep it). geometry is
  // the record's value (may be null), kind the layer's geometry kind.
  // Resolves the filter's columns in the record's schema first when the
  // schema holds another filter's.
  bool rejects(const record& r, const geometry_value* geometry, geometry_kind kind) const;
  // Loads one side of one term into op (whose geometry fields the caller
  // sets); returns the operand type.
  int32_t load_operands(const record& r, size_t term_number, bool right_side, filter_operand& op) const;
  // Converts the right operand's value to the left operand's type.
  static void convert_operand(const filter_operand& left, filter_operand& right);
  // One geometry measure of op's geometry into op; returns the type.
  static int32_t geometry_measure(int32_t code, filter_operand& op, const std::vector<double>& parameters);
  // Column index of every field operand in the schema (-1: a field
  // expression); other operands 0. Both lists get one entry per term.
  void resolve_columns(const record_schema& schema, std::vector<int32_t>& left,
                       std::vector<int32_t>& right) const;

  // The filter expression of a named filter; not used by the evaluation.
  std::string second_text;

 private:
  void parse_terms();
  void decode_operators();

  uint32_t identity_ = 0;
  std::string text_;
  std::string name_;
  std::vector<term> terms_;
};

// Reads the measure name and parameters of a "geometry:name(p1,...)" word.
int32_t filter_measure_code(std::string_view word, std::vector<double>* parameters);

}  // namespace velmo
