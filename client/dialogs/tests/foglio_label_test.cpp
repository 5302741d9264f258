#include "client/dialogs/foglio_label.h"

#include <gtest/gtest.h>

#include <iterator>

namespace velmo {
namespace {

TEST(FoglioLabel, Table) {
  struct label_case {
    std::u16string name, section;
    int32_t sheet;
    std::u16string label;
  };
  const label_case cases[] = {
      {u"Roma", u"A", 12, u"ROMA F. 12 S. A"},
      // The sheet search labels by the municipality code as typed.
      {u"h501", u"A", 12, u"H501 F. 12 S. A"},
      {u"h501", u" ", 12, u"H501 F. 12"},
      {u"Roma", u" ", 12, u"ROMA F. 12"},
      {u"Roma", u"", 12, u"ROMA F. 12"},
      {u"Roma", u"  ", 3, u"ROMA F. 3 S.   "},  // only one blank counts as none
      {u"Forl\u00EC", u"B", 7, u"FORL\u00CC F. 7 S. B"},
      {u"San Donà di Piave", u"", 40, u"SAN DONÀ DI PIAVE F. 40"},
      // The whole code page: à..þ, ÿ, š, œ, ž; ß, µ and ÷ have no capital.
      {u"\u00E0\u00E9\u00F6\u00F8\u00FE\u00FF\u0161\u0153\u017E", u"", 1,
       u"\u00C0\u00C9\u00D6\u00D8\u00DE\u0178\u0160\u0152\u017D F. 1"},
      {u"\u00DF\u00B5\u00F7x", u"", 0, u"\u00DF\u00B5\u00F7X F. 0"},
      {u"", u"c", -1, u" F. -1 S. c"},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(MakeFoglioLabel(cases[i].name, cases[i].section, cases[i].sheet), cases[i].label)
        << "case " << i;
}

}  // namespace
}  // namespace velmo
