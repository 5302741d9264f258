#include "core/record_schema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velmo::record_schema;

struct Col {
  std::string name;
  int type;
  int width;
};

// Every column of a schema as name, type code and width.
std::vector<Col> columns_of(const record_schema& s) {
  std::vector<Col> out;
  for (int32_t i = 0; i < s.column_count(); ++i) {
    EXPECT_EQ(s.column(i).index, i);
    out.push_back({s.column_name(i), s.column_type(i), s.column_width(i)});
  }
  return out;
}

bool operator==(const Col& a, const Col& b) {
  return a.name == b.name && a.type == b.type && a.width == b.width;
}

void PrintTo(const Col& c, std::ostream* os) {
  *os << c.name << ":" << c.type << "(" << c.width << ")";
}

TEST(ColumnList, TypesWidthsAndSeparators) {
  const struct {
    const char* columns;
    std::vector<Col> want;
  } cases[] = {
      {"id_particella long, se_row_id long, comune string, particella string",
       {{"ID_PARTICELLA", 0, 255}, {"SE_ROW_ID", 0, 255}, {"COMUNE", 2, 255}, {"PARTICELLA", 2, 255}}},
      {"SEZIONE VARCHAR2(10),NOME VARCHAR2(70),ID_SEZIONE LONG",
       {{"SEZIONE", 2, 10}, {"NOME", 2, 70}, {"ID_SEZIONE", 0, 255}}},
      {"id_lavoro int,anno int,descrizione string(255)",
       {{"ID_LAVORO", 0, 255}, {"ANNO", 0, 255}, {"DESCRIZIONE", 2, 255}}},
      {"ID:LONG", {{"ID", 0, 255}}},
      {"ID  LONG", {{"ID", 0, 255}}},  // two blanks
      {"ID LONG NOT NULL", {{"ID", 0, 255}}},
      {"A INTEGER", {{"A", 2, 255}}},  // only the exact word INT is a long
      {"A INT", {{"A", 0, 255}}},
      {"A int", {{"A", 0, 255}}},
      {"A double;B char\tC text(12)\nD bin\rE wstring(10)",
       {{"A", 1, 255}, {"B", 3, 255}, {"C", 2, 12}, {"D", 7, 255}, {"E", 6, 10}}},
      {"A VARCHAR2", {{"A", 2, 255}}},
      {"A VARCHAR2()", {{"A", 2, 255}}},
      {"A VARCHAR2(ab)", {{"A", 2, 0}}},
      {"A VARCHAR2(12", {{"A", 2, 255}}},  // no closing parenthesis
      {"A STRING(7x)", {{"A", 2, 7}}},     // read as atol reads it
      {"A STRING(-3)", {{"A", 2, -3}}},
      {"A STRING( 7)", {{"A", 2, 255}}},   // the blank splits the type word
      {"A WSTRING(8)", {{"A", 6, 8}}},     // not a STRING type
      {"A BINARY", {{"A", 7, 255}}},
      {"A DATE", {{"A", 2, 255}}},  // unknown words make strings
      {"A", {{"A", 2, 255}}},       // no type word
      {"A LONG, a DOUBLE, B CHAR", {{"A", 0, 255}, {"B", 3, 255}}},  // the first wins
      {",,; ,\t", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    record_schema s(c.columns);
    EXPECT_EQ(columns_of(s), c.want) << c.columns;
    EXPECT_EQ(s.column_text(), c.columns);
  }
}

TEST(ColumnList, RowLayout) {
  record_schema s("A LONG, B DOUBLE, C CHAR");
  EXPECT_EQ(s.row_size(), 16);
  EXPECT_EQ(s.presence_count(), 3);
  EXPECT_EQ(s.value_offsets(), (std::vector<int32_t>{0, 5, 14}));
  EXPECT_EQ(s.presence_offsets(), (std::vector<int32_t>{4, 13, 15}));

  record_schema all("S STRING, W WSTRING, B BIN, L LONG, D DOUBLE, C CHAR, T TEXT");
  EXPECT_EQ(all.value_offsets(), (std::vector<int32_t>{0, 5, 10, 15, 20, 29, 31}));
  EXPECT_EQ(all.presence_offsets(), (std::vector<int32_t>{4, 9, 14, 19, 28, 30, 35}));
  EXPECT_EQ(all.row_size(), 36);
  EXPECT_EQ(all.string_column_count(), 2);

  record_schema none("");
  EXPECT_EQ(none.row_size(), 0);
  EXPECT_EQ(none.column_count(), 0);
}

TEST(ColumnList, LookUpByName) {
  record_schema s("SEZIONE VARCHAR2(10),NOME VARCHAR2(70),ID_SEZIONE LONG");
  EXPECT_EQ(s.column_index("NOME"), 1);
  EXPECT_EQ(s.column_index("nome"), 1);
  EXPECT_EQ(s.column_index("Id_Sezione"), 2);
  EXPECT_EQ(s.column_index("COGNOME"), -1);
  EXPECT_EQ(s.column_index(""), -1);
  EXPECT_EQ(s.check_column_index(2), 2);
  EXPECT_EQ(s.check_column_index(3), -1);
  EXPECT_EQ(s.check_column_index(-1), -1);
  EXPECT_EQ(s.name(), "recordset");
  s.set_name("fogli");
  EXPECT_EQ(s.name(), "fogli");
}

TEST(ColumnList, FormatWords) {
  record_schema s("A LONG");
  EXPECT_EQ(s.format_code("LEFT"), 0);
  EXPECT_EQ(s.format_code("RIGHT"), 1);
  EXPECT_EQ(s.format_code("RLZ"), 2);
  EXPECT_EQ(s.format_code("TRIM"), 3);
  EXPECT_EQ(s.format_code("LPAD_0"), 5);
  EXPECT_EQ(s.format_code("FOO"), 4);
  EXPECT_EQ(s.format_code(""), 4);
}

}  // namespace
