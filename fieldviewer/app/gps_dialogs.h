// The GPS dialogs of the field viewer.
//
// CGpsDialog (149 "GPS", modeless) owns the receiver: "Start" makes one on
// the configured port (9600 baud, with the set-up sentences) and stores the
// port in the user settings; each fix is converted to national grid metres,
// shown, and announced to the target window with kGpsFixMessage; "Config"
// and "Traccia GPS" run CGpsConfig (150, modal: port and trace log). The
// trace log is <data>/tolmviewlt/gps_trace.log, appended to, a header of
// five lines each time tracing is switched on.
//
// CGpsPointDlg (151 "Rilievo stazionario") averages a run of fixes into
// one stationary point; CGpsPolyDlg (152 "Acquisizione poligono") counts
// the positions of a polygon walked. Both are modeless and read the fix
// the main dialog hands them (on_fix), all of one fix alike.
//
// Only fixes that are usable (a quality above 0 and a conversion that
// worked) are summed and counted; a failed conversion keeps east and north
// of the last good fix, and every fix is shown and announced.
//
// Threads: the receiver's callbacks run on its reader thread; they write
// the fix under the dialog's lock and only post to the target window. fix()
// gives a copy under that lock; everything else runs on the UI thread. The
// target window must outlive the dialog, which stops and joins the
// receiver first when it goes. Closing a dialog's window only hides it.
#pragma once

#include <functional>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "client/controls/label.h"
#include "fieldviewer/gps_receiver.h"
#include "fieldviewer/led_indicator.h"
#include "platform/ui/dialog.h"

namespace velmo {

class settings_store;

// Posted to the target window after each fix (both parameters 0), and
// handled by the GPS dialogs as a refresh.
inline constexpr uint32_t kGpsFixMessage = platform::ui::WM_APP + 1;
// Posted to the GPS dialog and its target when the receiver falls silent
// or its port goes (gps_fix::link tells which); no fix comes with it.
inline constexpr uint32_t kGpsLinkMessage = platform::ui::WM_APP + 2;

enum : int32_t {
  IDD_GPS = 149,
  IDD_GPS_CONFIG = 150,
  IDD_GPS_POINT = 151,
  IDD_GPS_POLY = 152,
  // 149
  IDC_GPS_STATUS = 1031,
  IDC_GPS_START = 1032,
  IDC_GPS_CONFIG = 1033,
  IDC_GPS_LED = 1043,
  IDC_GPS_TRACE = 1044,
  IDC_GPS_RECEIVE_LED = 1046,  // the receiver's line: see gps_link
  IDC_GPS_RECEIVE = 1047,
  // 150
  IDC_GPS_LOG_ON = 1010,
  IDC_GPS_LOG_OFF = 1011,
  IDC_GPS_LOG_OPEN = 1045,
  IDC_GPS_PORT = 1049,
  // 151
  IDC_GPS_POSITIONS = 1034,
  IDC_GPS_PROGRESS = 1033,
  IDC_GPS_AVVIA = 1036,
  IDC_GPS_ARRESTA = 1037,
  // 152
  IDC_GPS_POLY_STATUS = 1040,
  IDC_GPS_TERMINA = 1010,
};

// The ports the configuration offers: "COM1:" to "COM24:".
inline constexpr int32_t kGpsPortCount = 24;

// The receiver's line as the GPS dialog last heard it.
enum class gps_link {
  off,        // no receiver started (the LED grey)
  receiving,  // fixes come (green)
  silent,     // started, but nothing for the limit (yellow): no fix
  lost,       // the port went (red): Start again
};

// Seconds without a sentence before the GPS dialog shows no fix: GLOBAL
// gps_timeout of the user settings, 3 when unset, at least 1.
inline constexpr int32_t kGpsSilenceSeconds = 3;

// The fix as the GPS dialog keeps it.
struct gps_fix {
  int32_t quality = 0;   // GGA fix quality; 0 no fix
  double longitude = 0;  // degrees, WGS 84, as received
  double latitude = 0;
  double east = 0;  // national grid metres of the last fix that converted
  double north = 0;
  double altitude = 0;        // metres
  double speed = 0;           // km/h, of the last VTG sentence
  bool converted = false;     // this fix's conversion worked
  bool has_position = false;  // east and north hold a fix
  uint64_t sequence = 0;      // fixes since the dialog was made; 0 none yet
  std::u16string status;      // the text of control 1031
  gps_link link = gps_link::off;
  std::string lost_reason;  // why the port went (Windows-1252), with link lost

  bool usable() const { return quality > 0 && converted; }
};

// "Lat: ...\nLong: ...\nAltitudine: ...\n\nN. Sat: ...\n" and the quality's
// text (none for a quality beyond 8).
std::u16string gps_status_text(double latitude, double longitude, double altitude,
                               int32_t satellites, int32_t quality);
// "COM1:" ... "COM24:".
std::u16string gps_port_entry(int32_t number);
// <data>/tolmviewlt/gps_trace.log.
std::string gps_trace_log_path();

class CGpsDialog : public platform::ui::Dialog {
 public:
  CGpsDialog(platform::ui::Wnd* target, settings_store& settings,
             platform::ui::Wnd* parent = nullptr);
  ~CGpsDialog() override;

  gps_fix fix() const;
  bool trace_on() const { return trace_on_.load(); }
  bool has_receiver() const { return receiver_ != nullptr; }

  // The controls from the fix (the kGpsFixMessage handling).
  void Refresh();
  void OnStart();
  void OnConfig();

  std::u16string m_strPort;  // from GLOBAL gps_port
  CLabel m_lblStatus, m_lblStart, m_lblConfig;
  CLed m_ledTrace;

  CLed m_ledReceive;
  // The silence limit (the setting), in seconds.
  int32_t m_nSilenceSeconds = kGpsSilenceSeconds;

  // The receiver's callbacks (reader thread).
  void on_receiver_fix(const fieldviewer::GpsFixRecord& r);
  void on_receiver_course(const fieldviewer::GpsCourseRecord& r);
  void on_receiver_sentence(const std::u16string& sentence);
  // Nothing for the limit: no fix, "in attesa". The port gone: no fix,
  // the reason, Start again.
  void on_receiver_silent();
  void on_receiver_lost(const std::string& why);

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  int64_t OnGpsFix(uint64_t, int64_t);
  void OnLabelClick(platform::ui::Notify& n);
  void StatusLook();
  // The reception LED of the link.
  void ShowLink(gps_link link);
  // The link's state into the fix (under the lock), then both windows told.
  void set_link(gps_link link, std::u16string status);
  void append_trace(const std::string& lines);

  platform::ui::Wnd* target_;
  settings_store& settings_;
  std::atomic<bool> trace_on_{false};
  mutable std::mutex fix_lock_;
  gps_fix fix_;
  std::mutex trace_lock_;
  std::unique_ptr<fieldviewer::CGpsReceiver> receiver_;  // last: stopped first
};

class CGpsConfig : public platform::ui::Dialog {
 public:
  CGpsConfig(std::u16string current_port, bool trace, platform::ui::Wnd* parent = nullptr);

  std::u16string m_strPort;     // chosen on OK
  std::u16string m_strCurrent;  // preselected
  bool m_bTrace;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnLogOn() { m_bTrace = true; }
  void OnLogOff() { m_bTrace = false; }
  void OnLogOpen();
};

// Longitude, latitude, east, north and altitude.
struct gps_sums {
  double longitude = 0, latitude = 0, east = 0, north = 0, altitude = 0;
};

// The point and polygon dialogs: modeless over the GPS dialog, closing
// them only hides them, and each kGpsFixMessage hands them the GPS
// dialog's fix.
class CGpsSurveyDialog : public platform::ui::Dialog {
 public:
  virtual void on_fix(const gps_fix& f) = 0;
  // The receiver fell silent or went: the survey shows that it waits.
  virtual void on_link(const gps_fix& f) = 0;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  CGpsSurveyDialog(int32_t template_id, CGpsDialog& gps, platform::ui::Wnd* parent);
  void OnOK() override { ShowWindow(false); }
  void OnCancel() override { ShowWindow(false); }

  CGpsDialog& gps_;

 private:
  int64_t OnGpsFix(uint64_t, int64_t);
};

class CGpsPointDlg : public CGpsSurveyDialog {
 public:
  CGpsPointDlg(CGpsDialog& gps, platform::ui::Wnd* parent = nullptr);

  void OnAvvia();
  void OnArresta();
  // One fix of the survey: summed while acquiring when usable.
  void on_fix(const gps_fix& f) override;
  void on_link(const gps_fix& f) override;

  bool m_bAcquiring = false;
  int32_t m_nMinCount = 1;
  int32_t m_nTargetCount = 60;
  int32_t m_nCount = 0;
  gps_sums m_sums, m_averages;
  bool m_bDone = false;  // a result is ready
  // Called when the survey is given up: the window closed, or "Arresta"
  // with too few usable fixes.
  std::function<void()> on_abandoned;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowCount();
  // Why no position comes ("" while they come).
  std::string waiting_;
};

class CGpsPolyDlg : public CGpsSurveyDialog {
 public:
  CGpsPolyDlg(CGpsDialog& gps, platform::ui::Wnd* parent = nullptr);

  void OnTermina();
  // One fix of the walk: counted, and corrected when its quality is above
  // 1 (a fix without a usable position is counted but not a vertex).
  void on_fix(const gps_fix& f) override;
  void on_link(const gps_fix& f) override;

  bool m_bFinished = false;
  // Called by "Termina": the walk is stored at once, not on the next fix
  // (a receiver gone before it would lose the walk).
  std::function<void()> on_finished;
  int32_t m_nTotal = 1;  // the first vertex counts
  int32_t m_nCorrected = 1;
  CLabel m_lblStatus;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;

 private:
  void ShowCounts(double speed);
  std::string waiting_;  // as in the point dialog
};

// The survey dialogs' line while the receiver is silent or gone ("" while
// fixes come).
std::string gps_waiting_text(gps_link link);

}  // namespace velmo
