#include "core/date_text.h"

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/base/env.h"
#include "platform/base/local_time.h"
#include "testsupport/scoped_env.h"

namespace {

// Runs the tests in a fixed time zone with daylight saving.
class DateText : public ::testing::Test {
 protected:
  void SetUp() override {
    tz_ = std::make_unique<velmo::testing::scoped_env>("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    platform::reload_time_zone();
  }
  void TearDown() override {
    tz_.reset();
    platform::reload_time_zone();
  }
  std::unique_ptr<velmo::testing::scoped_env> tz_;
};

TEST_F(DateText, DisplayForms) {
  struct Case { const char* date; const char* mask; const char* want; };
  const Case cases[] = {
      {"20110404", nullptr, "04/04/2011"},
      {"20110404093005", nullptr, "04/04/2011 09:30:05"},
      {"", nullptr, ""},
      {"20110404", "dd-mm-yyyy hh24:mi", "04-04-2011 HH24:MI"},
      {"20110404093005", "dd-mm-yyyy hh24:mi", "04-04-2011 09:30"},
      {"20110404093005", "HH24 HH", "09 09"},  // HH24 goes first
      {"20110404093005", "yyyymmdd", "20110404"},
      {"", "DD/MM/YYYY", ""},
      {"2011040409", "DD HH:MI:SS", "04 09::"},  // fields past the end are absent
  };
  for (const auto& c : cases) {
    std::string got = c.mask ? velmo::apply_date_mask(c.date, c.mask)
                             : velmo::format_date_text(c.date);
    EXPECT_EQ(got, c.want) << c.date << " / " << (c.mask ? c.mask : "(display)");
  }
  EXPECT_EQ(velmo::format_date_text_w(u"20110404093005"), u"04/04/2011 09:30:05");
  EXPECT_EQ(velmo::format_date_text_w(u""), u"");
  EXPECT_EQ(velmo::apply_date_mask_w(u"20110404", u"dd.mm.yyyy"), u"04.04.2011");
}

TEST_F(DateText, PreviousSecond) {
  struct Case { const char* text; const char* want; };
  const Case cases[] = {
      {"20110101000000", "20101231235959"},  // across a year end
      {"20120301000000", "20120229235959"},  // leap year
      {"20110404093005", "20110404093004"},
      {"20111030030000", "20111030025959"},  // back into summer time's last hour
      {"20110404", "20110403235959"},        // a date alone is its midnight
      {"2011", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(velmo::previous_second_text(c.text), c.want) << c.text;
}

TEST_F(DateText, CompactFields) {
  EXPECT_EQ(velmo::format_compact_datetime(2011, 4, 4, 9, 3, 5), "20110404090305");
  int32_t y = -1, mo = -1, d = -1, h = -1, mi = -1, s = -1;
  velmo::parse_compact_date_fields("093005", y, mo, d, h, mi, s);
  EXPECT_EQ((std::vector<int32_t>{y, mo, d, h, mi, s}),
            (std::vector<int32_t>{-1, -1, -1, 9, 30, 5}));
  velmo::parse_compact_date_fields("20110404", y, mo, d, h, mi, s);
  EXPECT_EQ((std::vector<int32_t>{y, mo, d, h, mi, s}),
            (std::vector<int32_t>{2011, 4, 4, 9, 30, 5}));
  velmo::parse_compact_date_fields("20101231235958", y, mo, d, h, mi, s);
  EXPECT_EQ((std::vector<int32_t>{y, mo, d, h, mi, s}),
            (std::vector<int32_t>{2010, 12, 31, 23, 59, 58}));

  std::tm tm{};
  ASSERT_TRUE(velmo::parse_compact_date("20110404093005", tm));
  EXPECT_EQ(tm.tm_year, 111);
  EXPECT_EQ(tm.tm_mon, 3);
  EXPECT_EQ(tm.tm_mday, 4);
  EXPECT_EQ(tm.tm_hour, 9);
  EXPECT_EQ(tm.tm_isdst, -1);
  EXPECT_EQ(tm.tm_wday, -1);
  EXPECT_FALSE(velmo::parse_compact_date("0404", tm));
}

TEST_F(DateText, ClockReadingsUseTheInstalledClock) {
  // 2010-12-31 23:00:00 UTC is 2011-01-01 00:00:00 in this zone.
  platform::manual_clock clock(1293836400);
  platform::scoped_clock use(clock);
  EXPECT_EQ(velmo::current_date_text(), "20110101");
  EXPECT_EQ(velmo::current_time_text(), "000000");
  clock.advance_ms(3723 * 1000);
  EXPECT_EQ(velmo::current_datetime_text(), "20110101010203");
}

}  // namespace
