// The loader's CSV lines cut into fields and the row checks: every message
// a row earns, in order, and the fields as the decoding request sends them.
#include "winelists/vineloader/parcel_csv.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

using fields = std::vector<std::string>;

TEST(ParcelCsv, SplitKeepsEmptyFieldsAndDropsOnePairOfQuotes) {
  struct Case {
    const char* what;
    std::string line;
    fields expected;
  } cases[] = {
      {"empty line", "", {}},
      {"four fields", "A123;12;00045;X", {"A123", "12", "00045", "X"}},
      {"leading separator", ";a", {"", "a"}},
      {"adjacent separators", "a;;b", {"a", "", "b"}},
      {"trailing separator", "a;", {"a", ""}},
      {"a lone separator", ";", {"", ""}},
      {"no separator", "A123", {"A123"}},
      {"quoted fields", "\"A123\";\"12\"", {"A123", "12"}},
      {"a quoted separator still cuts", "\"a;b\"", {"\"a", "b\""}},
      {"one pair only, inner quotes stay", "\"\"a\"\"", {"\"a\""}},
      {"a one-quote field stays", "\";x", {"\"", "x"}},
      {"an empty quoted field", "\"\";x", {"", "x"}},
      {"the empty mark alone comes out empty", std::string("\x06;a\x06", 4), {"", "a\x06"}},
      {"blanks are kept", " a ; b", {" a ", " b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_csv_line(c.line), c.expected) << c.what;
}

TEST(ParcelCsv, RowChecksReportEveryFailingRuleInOrder) {
  struct Case {
    const char* what;
    std::string line;
    std::string errors;
    fields after{};  // empty: not compared
  } cases[] = {
      {"valid", "A123;12;00045;X", "", {"A123", "12", "00045", "X"}},
      {"lower-case parcel letter", "A123;12;0004b;X",
       "Numero particella non alpha-numerico (0004b)"},
      {"blanks trimmed, empty fourth field made a blank",
       " A123 ; 12 ;00045;",
       "",
       {"A123", "12", "00045", " "}},
      {"lower-case first letter", "a123;12;00045;X",
       "Primo carattere del codice nazionale errato (a)"},
      {"letter in the numeric part", "A12X;12;00045;X",
       "La seconda parte del codice nazionale non \xE8 numerica (A12X)"},
      {"a minus first in the numeric part", "A-12;12;00045;X", ""},
      {"a point in the numeric part", "A1.2;12;00045;X", ""},
      {"negative sheet", "A123;-12;00045;X", ""},
      {"decimal sheet", "A123;1.5;00045;X", ""},
      {"trailing minus in the sheet", "A123;12-;00045;X", "Numero foglio non numerico (12-)"},
      {"empty sheet", "A123;;00045;X", "Numero foglio vuoto", {"A123", " ", "00045", "X"}},
      {"three fields", "A123;12;00045", "Trovati 3 campi anzich\xE8 4"},
      {"one field", "A123", "Trovati 1 campi anzich\xE8 4"},
      {"five fields", "A123;12;00045;X;Y", "Trovati 5 campi anzich\xE8 4"},
      {"quoted fields", "\"A123\";\"12\";\"00045\";\"X\"", "", {"A123", "12", "00045", "X"}},
      {"two length messages", "X;1;2;3",
       "Lunghezza codice nazionale diversa da 4 caratteri (X)\n"
       "Lunghezza numero particella diversa da 5 caratteri (2)"},
      {"every field empty",
       ";;;",
       "Codice nazionale vuoto\nNumero foglio vuoto\nNumero particella vuoto",
       {" ", " ", " ", " "}},
      {"letter and numeric rules together", "1BCD;x;0000a;",
       "Primo carattere del codice nazionale errato (1)\n"
       "La seconda parte del codice nazionale non \xE8 numerica (1BCD)\n"
       "Numero foglio non numerico (x)\n"
       "Numero particella non alpha-numerico (0000a)"},
      {"two fields, the missing ones unchecked",
       ";12",
       "Trovati 2 campi anzich\xE8 4\nCodice nazionale vuoto",
       {" ", "12"}},
  };
  for (const Case& c : cases) {
    fields f = split_csv_line(c.line);
    EXPECT_EQ(check_parcel_row(f), c.errors) << c.what;
    if (!c.after.empty()) {
      EXPECT_EQ(f, c.after) << c.what;
    }
  }
}

TEST(ParcelCsv, UpperAlnum) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {{"", false}, {"AZ09", true}, {"a", false}, {"A-1", false}, {"\xC8", false}};
  for (const auto& c : cases) EXPECT_EQ(is_upper_alnum(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace velmo
