// The GPS dialogs: the status text of a fix and its grid position, Start
// without a port, the port list and the trace log of the configuration,
// the stationary survey and the polygon's counts.
#include "fieldviewer/app/gps_dialogs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "core/settings_store.h"
#include "fieldviewer/app/tvviewer_resources.h"
#include "fieldviewer/grid_conversion.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/serial/pty_pair.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using fieldviewer::GpsFixRecord;

constexpr double kRadians = std::numbers::pi / 180.0;

class GpsDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { register_tvviewer_resources(); }
  void SetUp() override {
    hooks.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    hooks.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(platform::utf16_to_cp1252(c.text));
      return ui::IDOK;
    };
    ui::set_modal_hooks(hooks);
  }
  void TearDown() override {
    gps.reset();
    ui::clear_modal_hooks();
  }
  CGpsDialog& make_gps() {
    gps = std::make_unique<CGpsDialog>(nullptr, settings);
    EXPECT_TRUE(gps->Create(nullptr, true));
    return *gps;
  }
  // Runs "Config" with `drive` acting on the configuration dialog.
  void config(const std::function<int(CGpsConfig&)>& drive) {
    hooks.dialog = [&](ui::Dialog& d) { return drive(dynamic_cast<CGpsConfig&>(d)); };
    ui::set_modal_hooks(hooks);
    gps->OnConfig();
    hooks.dialog = nullptr;
    ui::set_modal_hooks(hooks);
  }
  void set_trace(bool on) {
    config([&](CGpsConfig& d) {
      platform::ui::user::click(*d.Item<ui::Button>(on ? IDC_GPS_LOG_ON : IDC_GPS_LOG_OFF));
      return ui::IDOK;
    });
  }
  static GpsFixRecord record(double latitude, double longitude, int32_t quality) {
    GpsFixRecord r;
    r.latitude = latitude;
    r.longitude = longitude;
    r.quality = quality;
    r.satellites = 8;
    r.altitude = 100;
    return r;
  }

  platform::temp_dir dir;
  testing::scoped_env data{"XDG_DATA_HOME", dir.path()};
  settings_store settings;
  ui::ModalHooks hooks;
  std::vector<std::string> boxes;
  std::unique_ptr<CGpsDialog> gps;
};

TEST_F(GpsDialogs, StatusTextOfAFixAndItsGridPosition) {
  const struct Case {
    double latitude, longitude, altitude;
    int32_t satellites, quality;
    const char16_t* text;
  } cases[] = {
      {41.9, 12.5, 30.0, 7, 2,
       u"Lat: 41.9000\nLong: 12.5000\nAltitudine: 30.0\n\nN. Sat: 7\nDGPS fix"},
      {41.9, 12.5, 30.0, 7, 9, u"Lat: 41.9000\nLong: 12.5000\nAltitudine: 30.0\n\nN. Sat: 7\n"},
      {45.12346, 9.87654, -2.25, 12, 0,
       u"Lat: 45.1235\nLong: 9.8765\nAltitudine: -2.2\n\nN. Sat: 12\nInvalid (no fix)"},
      {40.0, 16.0, 0, 4, 8,
       u"Lat: 40.0000\nLong: 16.0000\nAltitudine: 0.0\n\nN. Sat: 4\nSimulation"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gps_status_text(c.latitude, c.longitude, c.altitude, c.satellites, c.quality), c.text)
        << c.quality;

  CGpsDialog& d = make_gps();
  // Before any receiver: the caption, the reception LED grey.
  EXPECT_EQ(d.m_lblStatus.GetWindowTextW(), u"Ricezione GPS");
  EXPECT_EQ(d.m_ledReceive.state, kLedDisabled);
  d.on_receiver_fix(record(41.9, 12.5, 2));
  double north = 41.9 * kRadians, east = 12.5 * kRadians;
  ASSERT_TRUE(fieldviewer::convert_point(north, east, u""));
  gps_fix f = d.fix();
  EXPECT_EQ(f.quality, 2);
  EXPECT_DOUBLE_EQ(f.east, east);
  EXPECT_DOUBLE_EQ(f.north, north);
  EXPECT_GT(f.east, 2300000);  // the East zone's metres, not radians
  EXPECT_EQ(f.latitude, 41.9);
  EXPECT_EQ(f.sequence, 1u);
  d.Refresh();
  EXPECT_EQ(d.m_lblStatus.GetWindowTextW(), f.status);

  // A conversion that fails is shown, but keeps the last good position.
  d.on_receiver_fix(record(95.0, 12.5, 1));
  f = d.fix();
  EXPECT_FALSE(f.converted);
  EXPECT_FALSE(f.usable());
  EXPECT_EQ(f.latitude, 95.0);
  EXPECT_DOUBLE_EQ(f.east, east);
  EXPECT_DOUBLE_EQ(f.north, north);
  EXPECT_EQ(f.sequence, 2u);
}

TEST_F(GpsDialogs, StartWithoutAPortTellsAndStoresTheEmptyPort) {
  CGpsDialog& d = make_gps();
  ASSERT_TRUE(d.m_strPort.empty());
  d.OnStart();
  EXPECT_EQ(boxes,
            (std::vector<std::string>{"CreateFile failed",
                                      "GPS_Start failed!! Porta \"\": nessuna porta impostata"}));
  EXPECT_TRUE(settings.has("gps_port", kGlobalSection));
  EXPECT_EQ(settings.get("gps_port", kGlobalSection, "x"), "");
  EXPECT_TRUE(d.has_receiver());
  ui::pump_until_idle();
  EXPECT_EQ(d.fix().sequence, 0u) << "no fix";
}

// Start clicked again at once, before the reader of the first has begun:
// the first goes quietly and the second reads.
TEST_F(GpsDialogs, StartClickedTwiceAtOnceGoesQuietly) {
  platform::serial::pty_pair pty;
  ASSERT_TRUE(pty.ok());
  CGpsDialog& d = make_gps();
  d.m_strPort = platform::cp1252_to_utf16(pty.slave_path());
  d.ShowWindow(true);
  for (int round = 0; round < 10; ++round) {
    platform::ui::user::click(d.m_lblStart);
    platform::ui::user::click(d.m_lblStart);
  }
  EXPECT_EQ(boxes, std::vector<std::string>{});
  ASSERT_TRUE(pty.send("$GPGGA,123519,4154.000,N,01230.000,E,2,08,0.9,30.0,M,46.9,M,,*71\r\n"));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (d.fix().sequence == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(d.fix().sequence, 1u) << "the last receiver reads";
  EXPECT_EQ(d.fix().link, gps_link::receiving);
}

TEST_F(GpsDialogs, PortListPreselectsTheSavedPort) {
  const struct Case {
    const char* saved;
    const char16_t* selected;
  } cases[] = {{"COM7:", u"COM7:"},
               {"COM24:", u"COM24:"},
               {"COM25:", u"COM1:"},
               {"/dev/ttyUSB0", u"COM1:"},
               {"", u"COM1:"}};
  for (const Case& c : cases) {
    settings.set("gps_port", c.saved, kGlobalSection);
    make_gps();
    std::vector<std::u16string> entries;
    std::u16string selected;
    config([&](CGpsConfig& d) {
      ui::ComboBox* ports = d.Item<ui::ComboBox>(IDC_GPS_PORT);
      for (int i = 0; i < ports->GetCount(); ++i) entries.push_back(ports->GetLBTextW(i));
      selected = ports->GetLBTextW(ports->GetCurSel());
      ports->SetCurSel(2);
      return ui::IDOK;
    });
    ASSERT_EQ(entries.size(), 24u) << c.saved;
    EXPECT_EQ(entries.front(), u"COM1:");
    EXPECT_EQ(entries[9], u"COM10:");
    EXPECT_EQ(entries.back(), u"COM24:");
    EXPECT_EQ(selected, c.selected) << c.saved;
    EXPECT_EQ(gps->m_strPort, u"COM3:") << "OK takes the entry chosen";
  }
  // "Annulla" keeps the port.
  config([](CGpsConfig& d) {
    d.Item<ui::ComboBox>(IDC_GPS_PORT)->SetCurSel(5);
    return ui::IDCANCEL;
  });
  EXPECT_EQ(gps->m_strPort, u"COM3:");
}

TEST_F(GpsDialogs, TraceLogHeadersAndSentences) {
  CGpsDialog& d = make_gps();
  const std::string log = gps_trace_log_path();
  EXPECT_EQ(log, dir.path() + "/tolmviewlt/gps_trace.log");
  d.on_receiver_sentence(u"$GPGGA,1*00\r\n");  // tracing off: nothing
  EXPECT_FALSE(platform::path_exists(log));

  set_trace(true);
  EXPECT_TRUE(d.trace_on());
  EXPECT_EQ(d.m_ledTrace.state, kLedOn);
  set_trace(true);  // on again: no second header
  d.on_receiver_sentence(u"$GPGGA,123519,4807.038,N*47\r\n");
  d.on_receiver_sentence(u"");
  set_trace(false);
  EXPECT_EQ(d.m_ledTrace.state, kLedOff);
  d.on_receiver_sentence(u"$GPVTG,lost*00\r\n");
  set_trace(true);
  d.on_receiver_sentence(u"$GPVTG,054.7,T*48\r\n");

  std::string text;
  ASSERT_TRUE(platform::read_file(log, text));
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), 13u) << text;
  const char* const stars = "*****************************";
  for (size_t header : {0u, 7u}) {
    EXPECT_EQ(lines[header], stars);
    EXPECT_EQ(lines[header + 1], "Start new GPS logging session");
    // DD/MM/YYYY HH:MI:SS
    const std::string& when = lines[header + 2];
    ASSERT_EQ(when.size(), 19u) << when;
    EXPECT_TRUE(when[2] == '/' && when[5] == '/' && when[10] == ' ' && when[13] == ':') << when;
    EXPECT_EQ(lines[header + 3], stars);
    EXPECT_EQ(lines[header + 4], "");
  }
  EXPECT_EQ(lines[5], "$GPGGA,123519,4807.038,N*47");
  EXPECT_EQ(lines[6], "") << "a read without a sentence";
  EXPECT_EQ(lines[12], "$GPVTG,054.7,T*48");
  EXPECT_EQ(text.find('\r'), std::string::npos);

  // "Apri" hands the log to the desktop's opener.
  std::vector<std::u16string> opened;
  hooks.open_url = [&](const std::u16string& t) {
    opened.push_back(t);
    return true;
  };
  config([](CGpsConfig& c) {
    platform::ui::user::click(*c.Item<ui::Button>(IDC_GPS_LOG_OPEN));
    return ui::IDCANCEL;
  });
  EXPECT_EQ(opened, std::vector<std::u16string>{platform::cp1252_to_utf16(log)});
  EXPECT_TRUE(d.trace_on()) << "Annulla changes nothing";
}

gps_fix usable_fix(int32_t n, int32_t quality = 2) {
  gps_fix f;
  f.quality = quality;
  f.converted = true;
  f.has_position = true;
  f.longitude = 12.5 + n * 1e-6;
  f.latitude = 41.9 + n * 2e-6;
  f.east = 2300000.0 + n;
  f.north = 4640000.0 + 2.0 * n;
  f.altitude = 30.0 + 0.5 * n;
  f.sequence = uint64_t(n + 1);
  return f;
}

TEST_F(GpsDialogs, StationarySurveyAveragesItsFixes) {
  const struct Case {
    int fixes;           // usable fixes given
    bool press_arresta;  // else it stops by itself
    int bad_fixes;       // quality 0 between them, not summed
    const char* text;
    bool done;
  } cases[] = {
      {70, false, 0, "Posizioni: 60 / 60", true},
      {3, true, 2, "Posizioni: 3 / 60", true},
      {0, true, 1, "Posizioni: 0 / 60", false},
  };
  make_gps();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CGpsPointDlg point(*gps);
    ASSERT_TRUE(point.Create(nullptr, true));
    EXPECT_FALSE(point.GetDlgItem(IDC_GPS_ARRESTA)->IsWindowEnabled());
    point.on_fix(usable_fix(99));  // before "Avvia": nothing
    platform::ui::user::click(*point.Item<ui::Button>(IDC_GPS_AVVIA));
    EXPECT_FALSE(point.GetDlgItem(IDC_GPS_AVVIA)->IsWindowEnabled());
    EXPECT_TRUE(point.GetDlgItem(IDC_GPS_ARRESTA)->IsWindowEnabled());
    for (int b = 0; b < c.bad_fixes; ++b) point.on_fix(usable_fix(500 + b, 0));
    for (int n = 0; n < c.fixes; ++n) point.on_fix(usable_fix(n));
    if (c.press_arresta) platform::ui::user::click(*point.Item<ui::Button>(IDC_GPS_ARRESTA));
    EXPECT_EQ(point.GetDlgItemText(IDC_GPS_POSITIONS), c.text);
    EXPECT_FALSE(point.m_bAcquiring);
    EXPECT_TRUE(point.GetDlgItem(IDC_GPS_AVVIA)->IsWindowEnabled());
    EXPECT_EQ(point.m_bDone, c.done);
    const int n = std::min(c.fixes, 60);
    EXPECT_EQ(point.m_nCount, n);
    EXPECT_EQ(point.Item<ui::ProgressCtrl>(IDC_GPS_PROGRESS)->GetPos(), n);
    if (!c.done) {
      EXPECT_EQ(point.m_averages.east, 0.0);
      continue;
    }
    // The mean of 0 .. n - 1.
    const double mean = (n - 1) / 2.0;
    EXPECT_NEAR(point.m_averages.east, 2300000.0 + mean, 1e-6);
    EXPECT_NEAR(point.m_averages.north, 4640000.0 + 2.0 * mean, 1e-6);
    EXPECT_NEAR(point.m_averages.longitude, 12.5 + mean * 1e-6, 1e-9);
    EXPECT_NEAR(point.m_averages.latitude, 41.9 + mean * 2e-6, 1e-9);
    EXPECT_NEAR(point.m_averages.altitude, 30.0 + 0.5 * mean, 1e-9);
  }
}

TEST_F(GpsDialogs, PolygonDialogCountsPositionsAndShowsTheSpeed) {
  make_gps();
  CGpsPolyDlg poly(*gps);
  ASSERT_TRUE(poly.Create(nullptr, false));
  EXPECT_EQ(poly.m_lblStatus.GetWindowTextW(),
            u"Posizioni totali: 1\nPosizioni corrette: 1\n\nVelocit\u00e0: 0.0 Km/h");
  gps_fix f = usable_fix(1, 2);
  f.speed = 4.26;
  poly.on_fix(f);
  EXPECT_EQ(poly.m_nTotal, 2);
  EXPECT_EQ(poly.m_nCorrected, 2);
  EXPECT_EQ(poly.m_lblStatus.GetWindowTextW(),
            u"Posizioni totali: 2\nPosizioni corrette: 2\n\nVelocit\u00e0: 4.3 Km/h");
  poly.on_fix(usable_fix(2, 1));  // a plain GPS fix: not corrected
  poly.on_fix(usable_fix(3, 0));  // no fix: counted all the same
  EXPECT_EQ(poly.m_nTotal, 4);
  EXPECT_EQ(poly.m_nCorrected, 2);
  // The message takes the GPS dialog's fix.
  gps->on_receiver_fix(record(41.9, 12.5, 4));
  poly.SendMessage(kGpsFixMessage);
  EXPECT_EQ(poly.m_nTotal, 5);
  EXPECT_EQ(poly.m_nCorrected, 3);
  EXPECT_FALSE(poly.m_bFinished);
  poly.ShowWindow(true);
  platform::ui::user::click(*poly.Item<ui::Button>(IDC_GPS_TERMINA));
  EXPECT_TRUE(poly.m_bFinished);
  EXPECT_FALSE(poly.IsWindowVisible());
}

TEST_F(GpsDialogs, PicturesOfTheFourDialogs) {
  CGpsDialog& d = make_gps();
  d.on_receiver_fix(record(41.9, 12.5, 2));
  d.Refresh();
  d.ShowWindow(true);
  ui::pump_until_idle();
  auto shot = ui::grab_window(d);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "gps_149.png");

  std::unique_ptr<platform::gfx::Bitmap> config_shot;
  config([&](CGpsConfig& c) {
    ui::pump_until_idle();
    config_shot = ui::grab_window(c);
    return ui::IDCANCEL;
  });
  ASSERT_NE(config_shot, nullptr);
  testing::expect_golden(*config_shot, "gps_150.png");

  CGpsPointDlg point(*gps);
  ASSERT_TRUE(point.Create(nullptr, true));
  platform::ui::user::click(*point.Item<ui::Button>(IDC_GPS_AVVIA));
  for (int n = 0; n < 20; ++n) point.on_fix(usable_fix(n));
  ui::pump_until_idle();
  shot = ui::grab_window(point);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "gps_151.png");

  CGpsPolyDlg poly(*gps);
  ASSERT_TRUE(poly.Create(nullptr, true));
  gps_fix f = usable_fix(1, 2);
  f.speed = 3.6;
  poly.on_fix(f);
  ui::pump_until_idle();
  shot = ui::grab_window(poly);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "gps_152.png");
}

}  // namespace
}  // namespace velmo
