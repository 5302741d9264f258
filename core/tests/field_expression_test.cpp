#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record.h"
#include "core/record_schema.h"

namespace {

using velmo::key_part;
using velmo::record;
using velmo::record_schema;

// A part as text: F/L, the text, the format and width, and "&" when joined.
std::string describe(const key_part& p) {
  std::string out = (p.kind == 1 ? "L:" : "F:") + p.text;
  if (p.format != 4) out += "/" + std::to_string(p.format) + "," + std::to_string(p.width);
  if (p.joined) out += "&";
  return out;
}

std::vector<std::string> parts_of(record_schema& s, const char* expression) {
  std::vector<std::string> out;
  for (const key_part& p : s.expression_parts(s.parse_expression(expression)))
    out.push_back(describe(p));
  return out;
}

using Parts = std::vector<std::string>;

TEST(FieldExpressionParse, PartsFormatsAndJoins) {
  const struct {
    const char* text;
    Parts want;
  } cases[] = {
      {"LPAD_0(numero,5)&'-'&sub", {"F:numero/5,5&", "L:-&", "F:sub"}},
      {"NUMERO|SUB", {"F:NUMERO", "F:SUB"}},
      {"  A  &  \"x y\" | 12.5|-3", {"F:A&", "L:x y", "L:12.5", "L:-3"}},
      {"left(cod,3)&Right(cod,2)|RLZ(cod)|TRIM(cod)", {"F:cod/0,3&", "F:cod/1,2", "F:cod/2,0", "F:cod/3,0"}},
      {"RLZ(cod,9)", {"F:cod/2,0"}},         // RLZ and TRIM take no width
      {"LEFT(cod,x)", {"F:cod/0,0"}},        // a width that is no number
      {"LEFT(cod)", {"F:cod/0,0"}},
      {"FOO(numero)", {}},                   // unknown format: no part
      {"LEFT()", {}},                        // no argument at all
      {"(cod)", {"F:(cod)"}},                // nothing before "("
      {"'A&B'", {"F:'A&", "F:B'"}},          // no quoting inside a part
      {"''&A", {"F:''&", "F:A"}},            // an empty literal names a field
      {"&&A&", {"F:A&"}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    record_schema s("A LONG");
    EXPECT_EQ(parts_of(s, c.text), c.want) << c.text;
  }
}

TEST(FieldExpressionParse, CachedPerText) {
  record_schema s("A LONG");
  int32_t n = s.parse_expression("LPAD_0(numero,5)&'-'&sub");
  int32_t count = s.expression_count();
  EXPECT_EQ(s.parse_expression("LPAD_0(numero,5)&'-'&sub"), n);
  EXPECT_EQ(s.expression_count(), count);
  EXPECT_EQ(s.expression_parts(n).size(), 3u);
  int32_t empty = s.parse_expression("");
  EXPECT_NE(empty, n);
  EXPECT_TRUE(s.expression_parts(empty).empty());
  EXPECT_EQ(s.parse_expression("lpad_0(numero,5)&'-'&sub"), count + 1);  // exact text only
}

TEST(FieldExpressionEval, FormatsAndSeparators) {
  record_schema s("COD STRING, NUMERO LONG, SUB STRING, D DOUBLE");
  const struct {
    const char* cod;
    const char* expression;
    const char* want;
  } cases[] = {
      {"12345", "RIGHT(COD,3)", "345"},
      {"12", "RIGHT(COD,3)", "12"},
      {"12345", "LEFT(cod,2)", "12"},
      {"12", "LEFT(COD,5)", "12"},
      {"12", "LPAD_0(COD,5)", "00012"},
      {"123456", "LPAD_0(COD,5)", "123456"},
      {"000", "RLZ(COD)", ""},
      {"0042", "RLZ(COD)", "42"},
      {"  a b ", "TRIM(COD)", "a b"},
      {"x", "NUMERO&'-'&SUB", "7-&b"},  // a field after "&" is preceded by "&"
      {"x", "NUMERO|'-'|SUB", "7-b"},
      {"x", "cod&numero", "x&7"},
      {"x", "NUMERO&MISSING&SUB", "7&&b"},  // a missing column gives ""
      {"x", "D|'/'|LPAD_0(NUMERO,3)", "2.5/007"},
      {"x", "\"[\"|COD|\"]\"", "[x]"},
  };
  for (const auto& c : cases) {
    record r(&s);
    r.set_text("COD", c.cod);
    r.set_long("NUMERO", 7);
    r.set_text("SUB", "b");
    r.set_double("D", 2.5);
    EXPECT_EQ(r.eval_expression(c.expression), c.want) << c.cod << " " << c.expression;
  }
  // A foreign text's width pads to 4096 characters at most.
  record r(&s);
  r.set_text("COD", "7");
  EXPECT_EQ(r.eval_expression("LPAD_0(COD,544444444)").size(), 4096u);
}

TEST(FieldExpressionEval, AbsentValuesAndNoSchema) {
  record_schema s("COD STRING, N LONG");
  record r(&s);
  EXPECT_EQ(r.eval_expression("LPAD_0(COD,3)|N"), "000");
  record bare;
  EXPECT_EQ(bare.eval_expression("COD"), "");
}

}  // namespace
