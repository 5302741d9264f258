#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/controls/report_compare.h"
#include "client/controls/report_layout.h"
#include "platform/base/codepage.h"

namespace velmo {
namespace {

TEST(ReportLayoutTest, LayoutTextsAreReadAsWritten) {
  struct Case {
    std::u16string layout;
    std::vector<report_column> columns;
  };
  const Case cases[] = {
      {u"Cod, 80; Descrizione, 300",
       {{u"Cod", 80, kLayoutLeft}, {u" Descrizione", 300, kLayoutLeft}}},
      {u"Foglio, 70 ,2", {{u"Foglio", 70, kLayoutRight}}},
      {u"Descrizione, 150;On, 40;Snap, 40",
       {{u"Descrizione", 150, kLayoutLeft}, {u"On", 40, kLayoutLeft}, {u"Snap", 40, kLayoutLeft}}},
      // Captions without widths, two semicolons between and one at the end.
      {u"Comune;;Sezione;", {{u"Comune", 100, kLayoutLeft}, {u"Sezione", 100, kLayoutLeft}}},
      // A fourth field is ignored.
      {u"Superficie, 50, 2, mq", {{u"Superficie", 50, kLayoutRight}}},
      {u"Id, 0;Stato, 60, 1", {{u"Id", 0, kLayoutLeft}, {u"Stato", 60, kLayoutCentre}}},
      // A width without digits hides the column; reading stops at the first non-digit.
      {u"Nota, larga; Qualit\u00E0 , 25px, 3",
       {{u"Nota", 0, kLayoutLeft}, {u" Qualit\u00E0 ", 25, kLayoutLeft}}},
      // Empty fields are dropped, so the width moves up; an entry of commas is skipped.
      {u"Data,, 90;,,;  ", {{u"Data", 90, kLayoutLeft}, {u"  ", 100, kLayoutLeft}}},
      {u"", {}},
      {u";;;", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_report_layout(c.layout), c.columns) << platform::utf16_to_utf8(c.layout);
}

TEST(ReportCompareTest, PairsCompareByTheFirstTestBothPass) {
  struct Case {
    std::u16string a, b;
    int sign;
    const char* why;
  };
  const Case cases[] = {
      {u"9", u"10", -1, "digits are hexadecimal: 9 < 0x10"},
      {u"0x1A", u"25", -1, "0x1A = 26 < 0x25 = 37"},
      {u"cab", u"Dad", -1, "words of a to f compare as hexadecimal, case aside"},
      {u"1e3", u"500", -1, "1e3 is 0x1E3, not a thousand"},
      {u"-5", u"3", 1, "a minus negates modulo 2^32"},
      {u" 12", u" 9", 1, "leading blanks are skipped"},
      {u"FFFFFFFFF", u"FFFFFFFF", 1, "overflow reads as 0xFFFFFFFF, equal, so the text decides"},
      {u"2.5", u"10", -1, "decimal when hexadecimal fails"},
      {u"10%", u"9%", 1, "a closing percent sign is allowed"},
      {u"1,5", u"1,25", 1, "a comma is not a decimal point: text"},
      {u"31/12/1999", u"01/01/2000", -1, "dates"},
      {u"02/01/2000 10:00", u"02/01/2000 9:30", 1, "dates with a time of day"},
      {u"1/2/03", u"1/2/1999", 1, "a two-digit year under 30 is 20xx"},
      {u"15-06-1999", u"14.07.1999", -1, "dashes and dots separate too"},
      {u"31/02/2000", u"01/03/2000", 1, "no 31 February: text"},
      {u"", u"0", -1, "an empty text sorts first"},
      {u"", u"", 0, "two empty texts are equal"},
      {u"Zeta", u"alfa", -1, "text by code unit, case counting"},
      {u"Citt\u00E0", u"Citta", 1, "accented letters by code"},
      {u"Vigneto", u"Vigneto", 0, "equal texts"},
  };
  for (const Case& c : cases) {
    const int got = compare_report_cells(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.why;
    const int back = compare_report_cells(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.why << " (swapped)";
  }
}

TEST(ReportCompareTest, ValuesOfEachTest) {
  EXPECT_EQ(report_hex_value(u"-5"), 0xFFFFFFFBu);
  EXPECT_EQ(report_hex_value(u"+0Xff"), 255u);
  EXPECT_EQ(report_hex_value(u"0x"), std::nullopt) << "\"x\" is left over";
  EXPECT_EQ(report_hex_value(u"12 "), std::nullopt) << "a trailing blank is left over";
  EXPECT_EQ(report_hex_value(u"-123456789"), 0xFFFFFFFFu) << "overflow, whatever the sign";
  EXPECT_EQ(report_decimal_value(u"-2.5e1%"), -25.0);
  EXPECT_EQ(report_decimal_value(u"5%%"), std::nullopt);
  EXPECT_EQ(report_decimal_value(u"%"), std::nullopt);
  EXPECT_EQ(report_date_value(u"30/12/1899"), 0.0);
  EXPECT_EQ(report_date_value(u"31/12/1899 12:00"), 1.5);
  EXPECT_EQ(report_date_value(u"29/12/1899 18:00"), -0.25) << "time runs forward before the epoch";
  EXPECT_EQ(report_date_value(u"29/02/2001"), std::nullopt);
  EXPECT_EQ(report_date_value(u"01/13/2001"), std::nullopt);
  EXPECT_EQ(report_date_value(u"01/12/2001 24:00"), std::nullopt);
  EXPECT_EQ(report_date_value(u"01/12/2001 10"), std::nullopt);
}

}  // namespace
}  // namespace velmo
