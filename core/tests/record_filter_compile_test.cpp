#include "core/record_filter.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(RecordFilterCompile, OperandsAndOperators) {
  struct Case {
    const char* text;
    int32_t left_kind;
    const char* op_word;
    int32_t code;
    int32_t ignore_case;
    int32_t right_kind;
    int32_t const_type;
    const char* const_text;
    int32_t const_int;
    double const_dbl;
  } cases[] = {
      {"cod_varieta is null", filter_field, "IS", filter_is_null, 0, filter_none, operand_none, "", 0, 0},
      {"a IS NOT NULL", filter_field, "IS", filter_is_null, 0, filter_field, operand_none, "", 0, 0},
      {":modified = 1", filter_pseudo_field, "=", filter_eq, 0, filter_constant, operand_integer, "", 1, 0},
      {"geometry:area > 50", filter_measure, ">", filter_gt, 0, filter_constant, operand_integer, "", 50, 0},
      {"x >= -2.5", filter_field, ">=", filter_ge, 0, filter_constant, operand_double, "", 0, -2.5},
      {"x <= .5e1", filter_field, "<=", filter_le, 0, filter_constant, operand_double, "", 0, 5},
      {"x < -12", filter_field, "<", filter_lt, 0, filter_constant, operand_integer, "", -12, 0},
      {"x <> 3", filter_field, "<>", filter_lt, 0, filter_constant, operand_integer, "", 3, 0},
      {"x 1-2 3", filter_field, "1-2", filter_always, 0, filter_constant, operand_integer, "", 3, 0},
      {"x 12-3", filter_field, "12-3", filter_always, 0, filter_none, operand_none, "", 0, 0},
      {"y = 12-3", filter_field, "=", filter_eq, 0, filter_constant, operand_double, "", 0, 12},
      {"TIPO_ISOLA =u \"dis\"", filter_field, "=U", filter_eq, 1, filter_constant, operand_text, "dis", 0, 0},
      {"t != 'a'", filter_field, "!=", filter_ne, 0, filter_constant, operand_text, "a", 0, 0},
      {"t !=U 'a'", filter_field, "!=U", filter_ne, 1, filter_constant, operand_text, "a", 0, 0},
      {"t ! 'a'", filter_field, "!", filter_no_test, 0, filter_constant, operand_text, "a", 0, 0},
      {"controllo = 'A  B'", filter_field, "=", filter_eq, 0, filter_constant, operand_text, "A B", 0, 0},
      {"t like '%ab%'", filter_field, "LIKE", filter_contains, 0, filter_constant, operand_text, "ab", 0, 0},
      {"t like '%ab'", filter_field, "LIKE", filter_ends_with, 0, filter_constant, operand_text, "ab", 0, 0},
      {"t like 'ab%'", filter_field, "LIKE", filter_begins_with, 0, filter_constant, operand_text, "ab", 0, 0},
      {"t lu 'ab'", filter_field, "LU", filter_contains, 1, filter_constant, operand_text, "ab", 0, 0},
      {"t like '%'", filter_field, "LIKE", filter_ends_with, 0, filter_constant, operand_text, "", 0, 0},
      {"t = '", filter_field, "", filter_always, 0, filter_none, operand_none, "", 0, 0},
      {"t = \"", filter_field, "", filter_always, 0, filter_none, operand_none, "", 0, 0},
      {"t = ''", filter_field, "=", filter_eq, 0, filter_constant, operand_text, "", 0, 0},
      {"t = NuLl", filter_field, "=", filter_eq, 0, filter_none, operand_none, "", 0, 0},
      {"Geometry:area > 1", filter_field, ">", filter_gt, 0, filter_constant, operand_integer, "", 1, 0},
  };
  for (const auto& c : cases) {
    auto f = record_filter::compile(c.text);
    ASSERT_EQ(f->terms().size(), 1u) << c.text;
    const auto& t = f->terms()[0];
    EXPECT_EQ(t.left.kind, c.left_kind) << c.text;
    EXPECT_EQ(t.operator_word, c.op_word) << c.text;
    EXPECT_EQ(t.code, c.code) << c.text;
    EXPECT_EQ(t.ignore_case, c.ignore_case) << c.text;
    EXPECT_EQ(t.right.kind, c.right_kind) << c.text;
    if (c.right_kind == filter_constant) {
      EXPECT_EQ(t.right.constant.type, c.const_type) << c.text;
      EXPECT_EQ(t.right.constant.text, c.const_text) << c.text;
      EXPECT_EQ(t.right.constant.integer, c.const_int) << c.text;
      EXPECT_DOUBLE_EQ(t.right.constant.dbl, c.const_dbl) << c.text;
    }
  }
}

TEST(RecordFilterCompile, TermsAndMeasures) {
  auto f = record_filter::compile("&a = 1 &&  & geometry:parallelism(0.1,2,3.5) > 0 & geometry:Num_Isles( = 1&b");
  ASSERT_EQ(f->terms().size(), 4u);
  EXPECT_EQ(f->terms()[0].left.text, "a");
  const auto& par = f->terms()[1].left;
  EXPECT_EQ(par.measure, measure_parallelism);
  EXPECT_EQ(par.parameters, (std::vector<double>{0.1, 2, 3.5}));
  // The blank splits "geometry:Num_Isles(" from "=": the name is still read.
  EXPECT_EQ(f->terms()[2].left.measure, measure_num_isles);
  EXPECT_EQ(f->terms()[2].operator_word, "=");
  // A term of one word has no operator: it always holds.
  EXPECT_EQ(f->terms()[3].code, filter_always);
  EXPECT_EQ(f->terms()[3].right.kind, filter_none);

  struct M {
    const char* word;
    int32_t code;
  } measures[] = {
      {"geometry:area", measure_area},           {"geometry:perimeter", measure_perimeter},
      {"geometry:num_contours", measure_num_contours}, {"geometry:stretch_factor", measure_stretch_factor},
      {"geometry:orthogonality(0.1,1)", measure_orthogonality}, {"geometry:gaps(0.2,3)", measure_gaps},
      {"geometry:HORIZ_OR_VERT", measure_horiz_or_vert}, {"geometry:volume", measure_unknown},
      {"geometry", measure_unknown},
  };
  for (const auto& m : measures) EXPECT_EQ(filter_measure_code(m.word, nullptr), m.code) << m.word;

  EXPECT_TRUE(record_filter::compile("")->terms().empty());
  EXPECT_TRUE(record_filter::compile(" & ")->terms().empty());
  auto g = record_filter::compile("a = 1");
  g->set_text("b > 2 & c < 3");
  EXPECT_EQ(g->terms().size(), 2u);
  EXPECT_EQ(g->text(), "b > 2 & c < 3");
}

}  // namespace
}  // namespace velmo
