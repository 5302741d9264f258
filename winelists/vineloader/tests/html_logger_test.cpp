// The loader's HTML log: the bytes of its entries, the threshold that
// keeps them out, and level 0 that passes any threshold.
#include "winelists/vineloader/html_logger.h"

#include <gtest/gtest.h>

#include "core/date_text.h"
#include "platform/base/clock.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

std::string contents(const std::string& path) {
  std::string text;
  return platform::read_file(path, text) ? text : "<missing>";
}

class HtmlLog : public ::testing::Test {
 protected:
  platform::manual_clock clock;
  platform::scoped_clock use{clock};
  platform::temp_dir dir;
  HtmlLogger log{dir.file("LOG")};
};

TEST_F(HtmlLog, EachEntryIsABreakALineEndAndTheMessage) {
  EXPECT_EQ(log.file_name, dir.file("LOG.html"));
  EXPECT_EQ(contents(log.file_name), "<missing>") << "the constructor leaves the file alone";
  const std::string when = format_date_text(current_datetime_text());
  ASSERT_EQ(when.size(), 19u);
  ASSERT_EQ(when.substr(2, 1) + when.substr(5, 1) + when.substr(13, 1), "//:");
  log_info(log, "Apertura del file a.csv");
  log_info(log, "Chiusura del file a.csv");
  EXPECT_EQ(contents(log.file_name), "<BR>\nINFO " + when +
                                         " - Apertura del file a.csv<BR>\nINFO " + when +
                                         " - Chiusura del file a.csv");
  EXPECT_EQ(log.message, "");
}

TEST_F(HtmlLog, ThresholdThreeWritesNothingButLevelZeroPasses) {
  log.threshold = 3;
  log_info(log, "INIZIO CARICAMENTO LAVORAZIONI VINO");
  EXPECT_EQ(contents(log.file_name), "<missing>");
  EXPECT_NE(log.message.find("INIZIO"), std::string::npos) << "a filtered message stays pending";
  log.level = 0;
  log.message = "sempre";
  log.write_break();
  log.write_message();
  EXPECT_EQ(contents(log.file_name), "<BR>\nsempre");
  log_info(log, "dopo");
  EXPECT_EQ(contents(log.file_name), "<BR>\nsempre") << "level 1 is still held back";
}

TEST_F(HtmlLog, AFileThatCannotBeOpenedIsSkipped) {
  HtmlLogger nowhere(dir.file("missing/LOG"));
  log_info(nowhere, "x");
  EXPECT_EQ(contents(nowhere.file_name), "<missing>");
}

}  // namespace
}  // namespace velmo
