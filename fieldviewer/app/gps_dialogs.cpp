#include "fieldviewer/app/gps_dialogs.h"

#include <algorithm>
#include <fstream>
#include <numbers>

#include "core/date_text.h"
#include "core/files.h"
#include "core/settings_store.h"
#include "fieldviewer/grid_conversion.h"
#include "platform/base/codepage.h"
#include "platform/base/folders.h"
#include "platform/base/numtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;
using fieldviewer::CGpsReceiver;
using fieldviewer::GpsCallbacks;

namespace {

constexpr int32_t kGpsBaud = 9600;
constexpr double kRadians = std::numbers::pi / 180.0;
constexpr ui::Colour kStatusText{76, 76, 76};
constexpr ui::Colour kStatusBack{220, 255, 220};
constexpr ui::Colour kWhite{255, 255, 255};
constexpr ui::Colour kBlack{0, 0, 0};

const char16_t* const kQualityTexts[] = {
    u"Invalid (no fix)", u"GPS fix (SPS)",  u"DGPS fix", u"PPS fix",    u"Real Time Kinematic",
    u"Float RTK",        u"Estimated (DR)", u"Manual",   u"Simulation",
};

std::u16string wide(const std::string& s) { return platform::cp1252_to_utf16(s); }

ui::ControlDef hidden_button(int32_t id, const char16_t* caption) {
  return ui::ctl(ui::ControlKind::Button, id, caption, ui::WS_HIDDEN);
}

// Registers the template of a GPS dialog (again, replacing it) and gives
// its id, for the constructors.
int32_t gps_template(int32_t id) {
  using K = ui::ControlKind;
  ui::DialogTemplate t;
  switch (id) {
    case IDD_GPS:
      t = {u"GPS",
           {ui::ctl(K::Static, IDC_GPS_STATUS, u"Ricezione GPS", ui::WS_BORDER)
                .at(0, 0)
                .span(1, 2)
                .size(220, 120),
            ui::ctl(K::Static, IDC_GPS_START, u"Start", ui::SS_NOTIFY | ui::SS_CENTER)
                .at(1, 0)
                .size(0, 22),
            ui::ctl(K::Static, IDC_GPS_CONFIG, u"Config", ui::SS_NOTIFY | ui::SS_CENTER)
                .at(1, 1)
                .size(0, 22),
            ui::ctl(K::Static, IDC_GPS_LED, u"Statico").at(2, 0).size(16, 16),
            ui::ctl(K::Static, IDC_GPS_TRACE, u"Traccia GPS", ui::SS_NOTIFY).at(2, 1),
            ui::ctl(K::Static, IDC_GPS_RECEIVE_LED, u"").at(3, 0).size(16, 16),
            ui::ctl(K::Static, IDC_GPS_RECEIVE, u"Ricezione").at(3, 1),
            hidden_button(ui::IDOK, u"OK").at(4, 0),
            hidden_button(ui::IDCANCEL, u"Annulla").at(4, 1)}};
      break;
    case IDD_GPS_CONFIG:
      t = {u"Configurazione GPS",
           {ui::ctl(K::Static, ui::IDC_STATIC, u"Porta comunicazione").at(0, 0),
            ui::ctl(K::ComboBox, IDC_GPS_PORT, u"", ui::CBS_DROPDOWNLIST).at(0, 1).span(1, 3),
            ui::ctl(K::Static, ui::IDC_STATIC, u"GPS Log").at(1, 0),
            ui::ctl(K::Button, IDC_GPS_LOG_ON, u"ON").at(1, 1),
            ui::ctl(K::Button, IDC_GPS_LOG_OFF, u"OFF").at(1, 2),
            ui::ctl(K::Button, IDC_GPS_LOG_OPEN, u"Apri").at(1, 3),
            ui::ctl(K::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(2, 2),
            ui::ctl(K::Button, ui::IDCANCEL, u"Annulla").at(2, 3)}};
      break;
    case IDD_GPS_POINT:
      t = {u"Rilievo stazionario",
           {ui::ctl(K::Static, IDC_GPS_POSITIONS, u"Posizioni:").at(0, 0).span(1, 2).size(200),
            ui::ctl(K::Progress, IDC_GPS_PROGRESS).at(1, 0).span(1, 2),
            ui::ctl(K::Button, IDC_GPS_AVVIA, u"Avvia").at(2, 0),
            ui::ctl(K::Button, IDC_GPS_ARRESTA, u"Arresta", ui::WS_DISABLED).at(2, 1),
            hidden_button(ui::IDOK, u"OK").at(3, 0),
            hidden_button(ui::IDCANCEL, u"Annulla").at(3, 1)}};
      break;
    case IDD_GPS_POLY:
      t = {u"Acquisizione poligono",
           {ui::ctl(K::Static, IDC_GPS_POLY_STATUS, u"", ui::WS_BORDER).at(0, 0).size(200, 80),
            ui::ctl(K::Button, IDC_GPS_TERMINA, u"Termina").at(1, 0),
            hidden_button(ui::IDOK, u"OK").at(2, 0),
            hidden_button(ui::IDCANCEL, u"Annulla").at(3, 0)}};
      break;
    default:
      break;
  }
  ui::resources::add_dialog(id, std::move(t));
  return id;
}

}  // namespace

std::u16string gps_status_text(double latitude, double longitude, double altitude,
                               int32_t satellites, int32_t quality) {
  std::string text = "Lat: " + platform::format_fixed(latitude, 4) +
                     "\nLong: " + platform::format_fixed(longitude, 4) +
                     "\nAltitudine: " + platform::format_fixed(altitude, 1) +
                     "\n\nN. Sat: " + platform::format_int(satellites) + "\n";
  std::u16string out = wide(text);
  if (quality >= 0 && quality < int32_t(std::size(kQualityTexts))) out += kQualityTexts[quality];
  return out;
}

std::string gps_waiting_text(gps_link link) {
  switch (link) {
    case gps_link::silent:
      return "in attesa del GPS";
    case gps_link::lost:
      return "GPS scollegato";
    default:
      return "";
  }
}

std::u16string gps_port_entry(int32_t number) {
  return u"COM" + wide(platform::format_int(number)) + u":";
}

std::string gps_trace_log_path() {
  return platform::user_data_folder() + "/tolmviewlt/gps_trace.log";
}

// ---- CGpsDialog ----

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CGpsDialog, Dialog)
  on_notify(kLabelClickNotify, IDC_GPS_START, &CGpsDialog::OnLabelClick),
  on_notify(kLabelClickNotify, IDC_GPS_CONFIG, &CGpsDialog::OnLabelClick),
  on_notify(STN_CLICKED, IDC_GPS_TRACE, &CGpsDialog::OnConfig),
  on_message(kGpsFixMessage, &CGpsDialog::OnGpsFix),
  on_message(kGpsLinkMessage, &CGpsDialog::OnGpsFix),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CGpsDialog::CGpsDialog(ui::Wnd* target, settings_store& settings, ui::Wnd* parent)
    : Dialog(gps_template(IDD_GPS), parent),
      m_strPort(wide(settings.get("gps_port", kGlobalSection, ""))),
      target_(target),
      settings_(settings) {
  const std::string limit = settings.get("gps_timeout", kGlobalSection, "");
  if (!limit.empty()) m_nSilenceSeconds = std::max<int32_t>(1, int32_t(platform::parse_int(limit)));
}

CGpsDialog::~CGpsDialog() {
  // The reader thread posts to the target and writes the fields: it ends
  // before anything else goes.
  receiver_.reset();
  DestroyWindow();
}

gps_fix CGpsDialog::fix() const {
  std::lock_guard<std::mutex> lock(fix_lock_);
  return fix_;
}

bool CGpsDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  m_lblStatus.SubclassDlgItem(IDC_GPS_STATUS, this);
  m_lblStart.SubclassDlgItem(IDC_GPS_START, this);
  m_lblConfig.SubclassDlgItem(IDC_GPS_CONFIG, this);
  m_ledTrace.SubclassDlgItem(IDC_GPS_LED, this);
  m_ledReceive.SubclassDlgItem(IDC_GPS_RECEIVE_LED, this);
  StatusLook();
  for (CLabel* l : {&m_lblStart, &m_lblConfig})
    l->SetFaceName(u"Arial")
        .SetForeground(kWhite)
        .SetUnderline(true)
        .SetBackground(kBlack)
        .SetBold(true)
        .SetFrame(true)
        .SetSunkenEdge(true)
        .SetHyperlink(true, true);
  m_ledTrace.row = kLedRoundGreen;
  m_ledTrace.state = kLedOff;
  m_ledTrace.Invalidate();
  // The status keeps its caption until a receiver has something to say.
  ShowLink(fix().link);
  return true;
}

void CGpsDialog::StatusLook() {
  m_lblStatus.SetFrame(true).SetForeground(kStatusText).SetBackground(kStatusBack).SetBold(true);
}

// Only hidden: the receiver goes on.
void CGpsDialog::OnOK() { ShowWindow(false); }
void CGpsDialog::OnCancel() { ShowWindow(false); }

void CGpsDialog::OnLabelClick(ui::Notify& n) {
  if (n.id == IDC_GPS_START) OnStart();
  else OnConfig();
}

void CGpsDialog::OnStart() {
  // Start pressed again before the reader began: its Stop could not act
  // yet and would report failure.
  if (receiver_) receiver_->wait_started(std::chrono::seconds(2));
  receiver_.reset();
  GpsCallbacks callbacks;
  callbacks.show_errors = false;
  callbacks.fix = [this](fieldviewer::GpsFixRecord r) { on_receiver_fix(r); };
  callbacks.course = [this](fieldviewer::GpsCourseRecord r) { on_receiver_course(r); };
  callbacks.sentence = [this](const std::u16string& s) { on_receiver_sentence(s); };
  callbacks.silent = [this] { on_receiver_silent(); };
  callbacks.lost = [this](const std::string& why) { on_receiver_lost(why); };
  callbacks.silence_ms = m_nSilenceSeconds * 1000;
  {
    // A new start: what the last receiver left (a port gone) is over.
    std::lock_guard<std::mutex> lock(fix_lock_);
    fix_.link = gps_link::off;
    fix_.lost_reason.clear();
    fix_.quality = 0;
    fix_.status = u"Ricezione GPS";
  }
  Refresh();
  try {
    receiver_ = std::make_unique<CGpsReceiver>(m_strPort, kGpsBaud, true, std::move(callbacks));
  } catch (const std::exception&) {
    {
      std::lock_guard<std::mutex> lock(fix_lock_);
      fix_.status = u"Can't activate GPS on port " + m_strPort;
    }
    Refresh();
  }
  // Stored also when the port failed; the registry gets it at exit.
  settings_.set("gps_port", platform::utf16_to_cp1252(m_strPort), kGlobalSection);
}

void CGpsDialog::on_receiver_fix(const fieldviewer::GpsFixRecord& r) {
  double north = r.latitude * kRadians, east = r.longitude * kRadians;
  const bool converted = fieldviewer::convert_point(north, east, u"");
  {
    std::lock_guard<std::mutex> lock(fix_lock_);
    fix_.quality = r.quality;
    fix_.status = gps_status_text(r.latitude, r.longitude, r.altitude, r.satellites, r.quality);
    fix_.longitude = r.longitude;
    fix_.latitude = r.latitude;
    fix_.converted = converted;
    if (converted) {
      fix_.east = east;
      fix_.north = north;
      fix_.has_position = true;
    }
    fix_.altitude = r.altitude;
    fix_.link = gps_link::receiving;
    ++fix_.sequence;
  }
  if (target_) target_->PostMessage(kGpsFixMessage);
}

void CGpsDialog::set_link(gps_link link, std::u16string status) {
  {
    std::lock_guard<std::mutex> lock(fix_lock_);
    fix_.link = link;
    fix_.quality = 0;
    fix_.converted = false;
    fix_.speed = 0;
    fix_.status = std::move(status);
  }
  PostMessage(kGpsLinkMessage);
  if (target_) target_->PostMessage(kGpsLinkMessage);
}

void CGpsDialog::on_receiver_silent() {
  set_link(gps_link::silent,
           wide("Nessun dato dal GPS da " + platform::format_int(m_nSilenceSeconds) +
                " s:\nin attesa del ricevitore\n\n") +
               kQualityTexts[0]);
}

void CGpsDialog::on_receiver_lost(const std::string& why) {
  {
    std::lock_guard<std::mutex> lock(fix_lock_);
    fix_.lost_reason = why;
  }
  set_link(gps_link::lost, u"GPS scollegato: la porta " + m_strPort +
                               u"\nnon risponde pi\u00F9\n\nPremere Start per riprovare\n" +
                               kQualityTexts[0]);
}

void CGpsDialog::on_receiver_course(const fieldviewer::GpsCourseRecord& r) {
  std::lock_guard<std::mutex> lock(fix_lock_);
  fix_.speed = r.speed_kmh;
}

void CGpsDialog::on_receiver_sentence(const std::u16string& sentence) {
  if (!trace_on_) return;
  std::string line = platform::utf16_to_cp1252(sentence);
  for (size_t at; (at = line.find("\r\n")) != std::string::npos;) line.erase(at, 2);
  append_trace(line + "\n");
}

void CGpsDialog::append_trace(const std::string& lines) {
  std::lock_guard<std::mutex> lock(trace_lock_);
  const std::string path = gps_trace_log_path();
  make_path(path.substr(0, path.rfind('/')));
  // A log that cannot be opened loses the lines.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << lines;
}

int64_t CGpsDialog::OnGpsFix(uint64_t, int64_t) {
  Refresh();
  return 0;
}

void CGpsDialog::Refresh() {
  if (!IsWindow()) return;
  const gps_fix f = fix();
  m_lblStatus.SetCaption(f.status);
  StatusLook();
  ShowLink(f.link);
}

void CGpsDialog::ShowLink(gps_link link) {
  // Grey without a receiver; green while fixes come; yellow while the line
  // is silent; red once the port has gone.
  static constexpr struct {
    int32_t row, state;
  } kLook[] = {{kLedRoundGreen, kLedDisabled},
               {kLedRoundGreen, kLedOn},
               {kLedRoundYellow, kLedOn},
               {kLedRoundRed, kLedOn}};
  const auto& look = kLook[size_t(link)];
  if (m_ledReceive.row != look.row || m_ledReceive.state != look.state) {
    m_ledReceive.row = look.row;
    m_ledReceive.state = look.state;
    m_ledReceive.Invalidate();
  }
}

void CGpsDialog::OnConfig() {
  CGpsConfig config(m_strPort, trace_on(), this);
  if (config.DoModal() == ui::IDOK) {
    m_strPort = config.m_strPort;
    if (config.m_bTrace && !trace_on_) {
      append_trace("*****************************\nStart new GPS logging session\n" +
                   apply_date_mask(current_datetime_text(), kDateTimeMask) +
                   "\n*****************************\n\n");
      trace_on_ = true;
    } else if (!config.m_bTrace) {
      trace_on_ = false;
    }
  }
  m_ledTrace.row = kLedRoundGreen;
  m_ledTrace.state = trace_on_ ? kLedOn : kLedOff;
  m_ledTrace.Invalidate();
}

// ---- CGpsConfig ----

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CGpsConfig, Dialog)
  on_bn_clicked(IDC_GPS_LOG_ON, &CGpsConfig::OnLogOn),
  on_bn_clicked(IDC_GPS_LOG_OFF, &CGpsConfig::OnLogOff),
  on_bn_clicked(IDC_GPS_LOG_OPEN, &CGpsConfig::OnLogOpen),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CGpsConfig::CGpsConfig(std::u16string current_port, bool trace, ui::Wnd* parent)
    : Dialog(gps_template(IDD_GPS_CONFIG), parent),
      m_strCurrent(std::move(current_port)),
      m_bTrace(trace) {}

bool CGpsConfig::OnInitDialog() {
  Dialog::OnInitDialog();
  ui::ComboBox* ports = Item<ui::ComboBox>(IDC_GPS_PORT);
  int selected = 0;
  for (int32_t n = 1; n <= kGpsPortCount; ++n) {
    const int index = ports->AddString(gps_port_entry(n));
    if (gps_port_entry(n) == m_strCurrent) selected = index;
  }
  ports->SetCurSel(selected);
  return true;
}

void CGpsConfig::OnLogOpen() { ui::OpenUrl(wide(gps_trace_log_path())); }

void CGpsConfig::OnOK() {
  ui::ComboBox* ports = Item<ui::ComboBox>(IDC_GPS_PORT);
  const int index = ports->GetCurSel();
  if (index < 0) return;
  m_strPort = ports->GetLBTextW(index);
  EndDialog(ui::IDOK);
}

// ---- CGpsSurveyDialog ----

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CGpsSurveyDialog, Dialog)
  on_message(kGpsFixMessage, &CGpsSurveyDialog::OnGpsFix),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CGpsSurveyDialog::CGpsSurveyDialog(int32_t template_id, CGpsDialog& gps, ui::Wnd* parent)
    : Dialog(gps_template(template_id), parent), gps_(gps) {}

int64_t CGpsSurveyDialog::OnGpsFix(uint64_t, int64_t) {
  on_fix(gps_.fix());
  return 0;
}

// ---- CGpsPointDlg ----

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CGpsPointDlg, CGpsSurveyDialog)
  on_bn_clicked(IDC_GPS_AVVIA, &CGpsPointDlg::OnAvvia),
  on_bn_clicked(IDC_GPS_ARRESTA, &CGpsPointDlg::OnArresta),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CGpsPointDlg::CGpsPointDlg(CGpsDialog& gps, ui::Wnd* parent)
    : CGpsSurveyDialog(IDD_GPS_POINT, gps, parent) {}

bool CGpsPointDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  GetDlgItem(IDC_GPS_ARRESTA)->EnableWindow(false);
  return true;
}

void CGpsPointDlg::ShowCount() {
  SetDlgItemText(IDC_GPS_POSITIONS, "Posizioni: " + platform::format_int(m_nCount) + " / " +
                                        platform::format_int(m_nTargetCount) +
                                        (waiting_.empty() ? std::string() : " - " + waiting_));
  Item<ui::ProgressCtrl>(IDC_GPS_PROGRESS)->SetPos(m_nCount);
}

void CGpsPointDlg::on_link(const gps_fix& f) {
  waiting_ = gps_waiting_text(f.link);
  ShowCount();
}

void CGpsPointDlg::OnAvvia() {
  GetDlgItem(IDC_GPS_AVVIA)->EnableWindow(false);
  GetDlgItem(IDC_GPS_ARRESTA)->EnableWindow(true);
  m_sums = {};
  m_averages = {};
  m_nCount = 0;
  m_bDone = false;
  Item<ui::ProgressCtrl>(IDC_GPS_PROGRESS)->SetRange(0, m_nTargetCount);
  ShowCount();
  m_bAcquiring = true;
}

void CGpsPointDlg::on_fix(const gps_fix& f) {
  if (!waiting_.empty()) {
    waiting_.clear();
    ShowCount();
  }
  if (!m_bAcquiring || !f.usable()) return;
  m_sums.altitude += f.altitude;
  m_sums.east += f.east;
  m_sums.north += f.north;
  m_sums.longitude += f.longitude;
  m_sums.latitude += f.latitude;
  ++m_nCount;
  ShowCount();
  if (m_nCount >= m_nTargetCount) OnArresta();
}

void CGpsPointDlg::OnArresta() {
  GetDlgItem(IDC_GPS_AVVIA)->EnableWindow(true);
  GetDlgItem(IDC_GPS_ARRESTA)->EnableWindow(false);
  m_bAcquiring = false;
  if (m_nCount < m_nMinCount) {
    m_averages = {};
    if (on_abandoned) on_abandoned();
    return;
  }
  const double n = m_nCount;
  m_averages = {m_sums.longitude / n, m_sums.latitude / n, m_sums.east / n, m_sums.north / n,
                m_sums.altitude / n};
  m_bDone = true;
}

void CGpsPointDlg::OnOK() { OnCancel(); }

void CGpsPointDlg::OnCancel() {
  ShowWindow(false);
  m_bAcquiring = false;
  if (!m_bDone && on_abandoned) on_abandoned();
}

// ---- CGpsPolyDlg ----

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CGpsPolyDlg, CGpsSurveyDialog)
  on_bn_clicked(IDC_GPS_TERMINA, &CGpsPolyDlg::OnTermina),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CGpsPolyDlg::CGpsPolyDlg(CGpsDialog& gps, ui::Wnd* parent)
    : CGpsSurveyDialog(IDD_GPS_POLY, gps, parent) {}

bool CGpsPolyDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  m_lblStatus.SubclassDlgItem(IDC_GPS_POLY_STATUS, this);
  ShowCounts(gps_.fix().speed);
  return true;
}

void CGpsPolyDlg::ShowCounts(double speed) {
  // While no fix comes the counts stand still and say why.
  std::string last = "Velocit\xE0: " + platform::format_fixed(speed, 1) + " Km/h";
  if (!waiting_.empty()) last = "Nessun dato: " + waiting_;
  m_lblStatus.SetCaption(wide("Posizioni totali: " + platform::format_int(m_nTotal) +
                              "\nPosizioni corrette: " + platform::format_int(m_nCorrected) +
                              "\n\n" + last));
  m_lblStatus.SetFrame(true).SetForeground(kStatusText).SetBackground(kStatusBack).SetBold(true);
}

void CGpsPolyDlg::on_link(const gps_fix& f) {
  waiting_ = gps_waiting_text(f.link);
  ShowCounts(0);
}

void CGpsPolyDlg::on_fix(const gps_fix& f) {
  waiting_.clear();
  ++m_nTotal;
  if (f.quality > 1) ++m_nCorrected;
  ShowCounts(f.speed);
}

void CGpsPolyDlg::OnTermina() {
  if (m_bFinished) return;
  m_bFinished = true;
  ShowWindow(false);
  if (on_finished) on_finished();
}

}  // namespace velmo
