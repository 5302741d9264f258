// GPS capture in the main dialog, over a receiver on a pseudo-terminal
// mapped to COM1: the test plays the receiver's sentences, one fix at a
// time, and waits until the main dialog has taken each. Polygons walked
// point by point and continuously, corrected by a reference point moved on
// the map; reference points and their pid; the position shown; the themes
// of the GPS polygons and the placement of a reference point.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "client/dialogs/nota.h"
#include "fieldviewer/app/tests/gps_feed.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "fieldviewer/tools/gps_walk.h"
#include "platform/base/codepage.h"
#include "platform/serial/pty_pair.h"
#include "testsupport/scoped_env.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
// On the demo's first sheet: in the East zone, as the conversion by
// longitude gives it.
constexpr double kEast = 2479100.0;
constexpr double kNorth = 4639700.0;

struct vertex {
  double x, y;
};

std::vector<vertex> ring_of(const geometry_value* g) {
  std::vector<vertex> out;
  if (!g || !std::holds_alternative<polygon>(*g)) return out;
  const polygon& p = std::get<polygon>(*g);
  if (p.contour.size() != 1) return out;
  for (const geo_point& v : p.contour[0].points) out.push_back({v.x, v.y});
  return out;
}

class GpsCapture : public testing::tvviewer_fixture {
 protected:
  void SetUp() override {
    tvviewer_fixture::SetUp();
    ASSERT_TRUE(feed.use_as_com1(settings));
    hooks.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(c);
      if (c.buttons == ui::MB_YESNO) {
        if (during_question) during_question();
        if (answers.empty()) {
          ADD_FAILURE() << "no answer left";
          return ui::IDNO;
        }
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
      }
      return ui::IDOK;
    };
    hooks.dialog = [this](ui::Dialog& d) {
      if (!dynamic_cast<CNota*>(&d)) {
        ADD_FAILURE() << "unexpected dialog";
        return ui::IDCANCEL;
      }
      d.SetDlgItemText(IDC_NOTA_FIELD_VIEWER, note);
      return note_answer;
    };
    rehook();
    open(dir.path());
    ws.cod_tecnico = "T002";
    // The variety dialog (135) has its own tests: here it answers OK with
    // the current code.
    dlg->m_runVarietyChoice = [](int32_t&) { return ui::IDOK; };
    ASSERT_TRUE(command(ID_ATTIVA_GPS));
    ASSERT_TRUE(dlg->m_pGps);
    dlg->m_pGps->OnStart();
    ASSERT_TRUE(boxes.empty()) << platform::utf16_to_cp1252(boxes.front().text);
  }
  void TearDown() override {
    tvviewer_fixture::TearDown();  // the main dialog stops the receiver
  }

  gps_fix send(double east, double north, int32_t quality = 2) {
    return feed.send(*dlg, east, north, quality);
  }
  vertex survey(double east, double north, int fixes = 2) {
    const fieldviewer::grid_point mean = feed.survey(*dlg, east, north, fixes);
    return {mean.east, mean.north};
  }
  // The "gps_poly" records by from_gps (1 recorded, 0 corrected).
  struct poly_record {
    std::vector<vertex> ring;
    int32_t ref_point_id, tolerance_used, cod_vari, corr, tot;
    std::string mode, technician, when;
  };
  std::map<int32_t, std::vector<poly_record>> polygons() {
    std::map<int32_t, std::vector<poly_record>> out;
    map_layer& l = layer("gps_poly");
    for (l.first(); !l.eof(); l.next())
      out[l.get_long("from_gps")].push_back(
          {ring_of(l.current_geometry()), l.get_long("ref_point_id"), l.get_long("tolerance_used"),
           l.get_long("cod_vari"), l.get_long("num_pos_corr"), l.get_long("num_pos_tot"),
           l.get_text("acquisition_mode"), l.get_text("cod_tecnico"), l.get_text("data_lav")});
    return out;
  }
  // Records a reference point at the point through command 32858.
  void reference_point(double east, double north, const char* text) {
    ASSERT_TRUE(command(ID_GPS_PUNTO_RIFERIMENTO));
    note = text;
    survey(east, north);
    EXPECT_FALSE(dlg->m_pGpsPoint) << "the survey's dialog goes";
  }
  size_t boxes_saying(const char16_t* text) const {
    size_t n = 0;
    for (const auto& b : boxes) n += b.text == text;
    return n;
  }

  // The port's mapping goes into a registry of this test's own.
  testing::scoped_env registry{"VELMO_REGISTRY", dir.file("registry")};
  platform::serial::pty_pair pty;
  testing::gps_feed feed{pty};
  std::vector<int> answers;
  std::function<void()> during_question;
  std::string note = "nota";
  int note_answer = ui::IDOK;
};

void expect_ring(const std::vector<vertex>& got, const std::vector<vertex>& want,
                 const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << what << " vertex " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << what << " vertex " << i;
  }
}

TEST_F(GpsCapture, PointByPointYesYesNoStoresTwoCopiesOfThreeVertices) {
  dlg->m_runVarietyChoice = [](int32_t& code) {
    code = 42;
    return ui::IDOK;
  };
  ASSERT_TRUE(command(ID_GPS_POLIGONO_PUNTI));
  EXPECT_EQ(ws.busy_kind, kBusyGpsPoints);
  const vertex stops[] = {{kEast, kNorth}, {kEast + 30, kNorth}, {kEast + 30, kNorth + 20}};
  answers = {ui::IDYES, ui::IDYES, ui::IDNO};
  std::vector<vertex> means;
  size_t track = 0;
  // A fix while the second question is open only refreshes the dialogs.
  during_question = [&] {
    if (means.size() != 1) return;
    track = dlg->m_GpsPositions.size();
    const gps_fix f = send(kEast + 500, kNorth + 500);
    EXPECT_EQ(dlg->m_GpsPositions.size(), track);
    EXPECT_EQ(dlg->m_pGps->m_lblStatus.GetWindowTextW(), f.status);
    EXPECT_EQ(layer("gps_poly").count(), 0);
  };
  for (const vertex& s : stops) {
    means.push_back(survey(s.x, s.y));
    map_layer& shown = layer("gps_point");
    ASSERT_EQ(shown.count(), 1) << "the averaged point is shown";
  }
  EXPECT_EQ(track, 2u);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(boxes_saying(u"Vuoi proseguire l'acquisizione?"), 3u);
  EXPECT_EQ(boxes.back().caption, u"Poligono per punti");
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_FALSE(dlg->m_pGpsPoint);
  EXPECT_TRUE(dlg->m_GpsPositions.empty());

  auto p = polygons();
  ASSERT_EQ(p[1].size(), 1u);
  ASSERT_EQ(p[0].size(), 1u);
  for (const poly_record& r : {p[1][0], p[0][0]}) {
    expect_ring(r.ring, means, "the stops' means");
    EXPECT_EQ(r.mode, "P");
    EXPECT_EQ(r.corr, 3);
    EXPECT_EQ(r.tot, 3);
    EXPECT_EQ(r.cod_vari, 42);
    EXPECT_EQ(r.technician, "T002");
    EXPECT_EQ(r.when.size(), 14u);
    EXPECT_EQ(r.ref_point_id, 0);
  }
  EXPECT_EQ(p[1][0].tolerance_used, 0);
  EXPECT_EQ(p[0][0].tolerance_used, 1);
}

TEST_F(GpsCapture, FewerThanThreeDistinctVerticesStoreNothingAndSaySo) {
  const struct Case {
    const char* what;
    std::vector<vertex> stops;
    std::vector<int> answers;
  } cases[] = {
      {"No at the first stop", {{kEast, kNorth}}, {ui::IDNO}},
      {"three stops on two places",
       {{kEast, kNorth}, {kEast + 30, kNorth}, {kEast, kNorth}},
       {ui::IDYES, ui::IDYES, ui::IDNO}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    ASSERT_TRUE(command(ID_GPS_POLIGONO_PUNTI));
    answers = c.answers;
    for (const vertex& s : c.stops) survey(s.x, s.y);
    EXPECT_EQ(boxes_saying(u"Poligono con meno di 3 vertici, non registrato"), 1u);
    EXPECT_EQ(boxes.back().caption, u"TolmviewV2 LT");
    EXPECT_EQ(layer("gps_poly").count(), 0);
    EXPECT_EQ(ws.busy_kind, kBusyIdle);
    EXPECT_TRUE(dlg->m_GpsPositions.empty());
  }
}

TEST_F(GpsCapture, ContinuousWalkIsCorrectedByTheMovedReferencePoint) {
  reference_point(kEast - 10, kNorth - 10, "pilastro");
  map_layer& refs = layer("gps_refpoint");
  ASSERT_EQ(refs.count(), 1);
  refs.first();
  const int32_t ref_id = refs.current_id();
  const int32_t pid = refs.get_long("pid");
  // Moved on the orthophoto 1.5 m east and 0.5 m south.
  const geo_point at = std::get<geo_point>(*refs.current_geometry());
  refs.recordset()->set_geometry(refs.recordset()->slot_of(ref_id),
                                 geo_point{at.x + 1.5, at.y - 0.5});
  layer("gps_refpoint_picked").pick_set()->add(ref_id);

  ASSERT_TRUE(command(ID_GPS_CONTINUO_RIFERIMENTO));
  EXPECT_EQ(ws.busy_kind, kBusyGpsContinuous);
  const vertex first = survey(kEast, kNorth);
  ASSERT_TRUE(dlg->m_pGpsPoly);
  EXPECT_EQ(dlg->m_pGpsPoly->m_nTotal, 2) << "the fix that made the first vertex counts";
  // A 40 x 20 m rectangle with a fix half way along each side, the walk
  // ending by standing at the last corner; one fix without a position.
  const vertex walk[] = {{kEast + 20, kNorth},      {kEast + 40, kNorth},
                         {kEast + 40, kNorth + 10}, {kEast + 40, kNorth + 20},
                         {kEast + 20, kNorth + 20}, {kEast, kNorth + 20}};
  std::vector<vertex> recorded = {first};
  for (const vertex& w : walk) {
    const gps_fix f = send(w.x, w.y);
    recorded.push_back({f.east, f.north});
  }
  send(kEast + 5, kNorth + 20, 0);  // no fix: counted, not a vertex
  EXPECT_NE(dlg->m_pGpsPoly->m_lblStatus.GetWindowTextW().find(u"Velocit\u00e0: 3.6 Km/h"),
            std::u16string::npos)
      << "the speed of the receiver's VTG";
  EXPECT_EQ(dlg->m_GpsPositions.size(), recorded.size());
  // "Termina" stores the walk at once: no fix need follow (the receiver
  // may be gone), and one that does adds nothing.
  platform::ui::user::click(*dlg->m_pGpsPoly->Item<ui::Button>(IDC_GPS_TERMINA));
  EXPECT_EQ(polygons()[1].size(), 1u) << "stored before any other fix";
  EXPECT_FALSE(dlg->m_pGpsPoly->IsWindowVisible());
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_TRUE(dlg->m_GpsPositions.empty());
  send(kEast, kNorth + 20);
  EXPECT_TRUE(dlg->m_GpsPositions.empty());

  auto p = polygons();
  ASSERT_EQ(p[1].size(), 1u);
  ASSERT_EQ(p[0].size(), 1u);
  expect_ring(p[1][0].ring, recorded, "recorded");
  // Simplified to the four corners, then shifted.
  std::vector<vertex> corrected;
  for (size_t i : {0u, 2u, 4u, 6u}) corrected.push_back({recorded[i].x + 1.5, recorded[i].y - 0.5});
  expect_ring(p[0][0].ring, corrected, "corrected");
  EXPECT_EQ(p[0][0].ref_point_id, pid);
  EXPECT_EQ(p[1][0].ref_point_id, 0);
  for (const poly_record& r : {p[1][0], p[0][0]}) {
    EXPECT_EQ(r.mode, "T");
    EXPECT_EQ(r.tot, 9);  // first vertex's survey end, six steps, no fix
    EXPECT_EQ(r.corr, 8);
  }
}

TEST_F(GpsCapture, ReferencePointsTakeTheNextPidAndLeaveOtherRecordsAlone) {
  const double x_of[] = {kEast, kEast + 100};
  reference_point(x_of[0], kNorth, "primo");
  reference_point(x_of[1], kNorth, "secondo");
  map_layer& refs = layer("gps_refpoint");
  std::map<int32_t, std::string> pids;
  for (refs.first(); !refs.eof(); refs.next()) {
    pids[refs.get_long("pid")] = refs.get_text("description");
    const int32_t pid = refs.get_long("pid");
    const geo_point at = std::get<geo_point>(*refs.current_geometry());
    EXPECT_NEAR(refs.get_double("x_gb_orig"), at.x, 1e-9) << pid;
    EXPECT_NEAR(refs.get_double("x_gb_orig"), x_of[pid - 1], 0.5) << pid;
    EXPECT_NEAR(refs.get_double("y_gb_orig"), kNorth, 0.5) << pid;
    EXPECT_NEAR(refs.get_double("y_gps_orig"), 41.0, 1.5) << "degrees";
    EXPECT_EQ(refs.get_long("positions"), 2);
    EXPECT_EQ(refs.get_text("cod_tecnico"), "T002");
    EXPECT_EQ(refs.get_text("data_lav").size(), 14u);
  }
  EXPECT_EQ(pids, (std::map<int32_t, std::string>{{1, "primo"}, {2, "secondo"}}));

  // A record without a description (from elsewhere) stays as it was.
  add("gps_refpoint", geo_point{kEast + 7, kNorth + 7}).set_long("pid", 5);
  const int32_t other = last_id;
  reference_point(kEast + 200, kNorth, "terzo");
  ASSERT_TRUE(refs.seek(other));
  EXPECT_TRUE(refs.is_null("description"));
  EXPECT_TRUE(refs.is_null("x_gb_orig"));
  EXPECT_EQ(refs.get_long("pid"), 5);
  refs.seek(int32_t(refs.recordset()->last_id()));
  EXPECT_EQ(refs.get_text("description"), "terzo");
  EXPECT_EQ(refs.get_long("pid"), 6);

  // A note dialog cancelled records nothing.
  note_answer = ui::IDCANCEL;
  reference_point(kEast + 300, kNorth, "no");
  EXPECT_EQ(refs.count(), 4);
}

TEST_F(GpsCapture, CentringNeedsAFix) {
  map_layer& shown = layer("gps_point");
  ASSERT_TRUE(command(ID_CENTRA_GPS));
  EXPECT_EQ(shown.count(), 0) << "no fix yet";
  send(kEast + 3, kNorth + 4, 0);
  ASSERT_TRUE(command(ID_CENTRA_GPS));
  EXPECT_EQ(shown.count(), 0) << "quality 0";
  const gps_fix f = send(kEast + 3, kNorth + 4);
  ASSERT_TRUE(command(ID_CENTRA_GPS));
  ASSERT_EQ(shown.count(), 1);
  shown.first();
  const geo_point at = std::get<geo_point>(*shown.current_geometry());
  EXPECT_DOUBLE_EQ(at.x, f.east);
  EXPECT_DOUBLE_EQ(at.y, f.north);
  EXPECT_NEAR(at.x, kEast + 3, 0.5);
}

TEST_F(GpsCapture, ThemesAndThePlacementOfAReferencePoint) {
  const struct Case {
    int32_t command;
    const char* theme;
  } cases[] = {{ID_GPS_VEDI_ORIGINALI, "gps_poly_th_orig"},
               {ID_GPS_VEDI_CORRETTI, "gps_poly_th_corr"},
               {ID_GPS_VEDI_ORIGINALI, "gps_poly_th_orig"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(command(c.command));
    ASSERT_NE(map().find_theme(c.theme), nullptr);
    EXPECT_EQ(layer("gps_poly").theme, map().find_theme(c.theme)) << c.theme;
  }

  // Without a reference point there is nothing to place: said, not started.
  ASSERT_TRUE(command(ID_GPS_POSIZIONA_RIFERIMENTO));
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_NE(map().bottom_message.find(u"Nessun punto di riferimento da posizionare"),
            std::u16string::npos);
  add("gps_refpoint", geo_point{kEast, kNorth}).set_long("pid", 1);
  ASSERT_TRUE(command(ID_GPS_POSIZIONA_RIFERIMENTO));
  EXPECT_EQ(ws.busy_kind, kBusyRefPoint);
  EXPECT_EQ(dlg->m_nInteraction, kInteractRefPoint);
  ASSERT_NE(map().current_layer, nullptr);
  EXPECT_EQ(map().current_layer->name, "gps_refpoint");
  EXPECT_EQ(map().mode.mode, 5);
  dlg->OnObjectPicked("gps_refpoint");
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_EQ(dlg->m_nInteraction, kInteractNone);

  // Busy: the placement does not start.
  ws.busy_kind = kBusyGpsPoints;
  ASSERT_TRUE(command(ID_GPS_POSIZIONA_RIFERIMENTO));
  EXPECT_EQ(ws.busy_kind, kBusyGpsPoints);
  EXPECT_EQ(dlg->m_nInteraction, kInteractNone);
  ws.busy_kind = kBusyIdle;

  // With a reference point asked for, none selected: told, nothing starts.
  ASSERT_TRUE(command(ID_GPS_PUNTI_RIFERIMENTO));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, u"Selezionare un punto di riferimento");
  EXPECT_EQ(boxes.back().caption, u"TolmviewV2 LT");
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_FALSE(dlg->m_pGpsPoint);
}

TEST_F(GpsCapture, AnAbandonedSurveyLeavesTheSoilCommandsFree) {
  struct Case {
    const char* what;
    int32_t command;
    bool started;  // "Avvia" clicked before it is given up
  } cases[] = {
      {"continuous, window closed", ID_GPS_POLIGONO_CONTINUO, false},
      {"point by point, window closed", ID_GPS_POLIGONO_PUNTI, false},
      {"continuous, Arresta without a fix", ID_GPS_POLIGONO_CONTINUO, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(command(c.command));
    ASSERT_NE(ws.busy_kind, kBusyIdle);
    ASSERT_TRUE(dlg->m_pGpsPoint);
    // Busy: the cut does not start, and says why.
    ASSERT_TRUE(command(ID_SUOLO_TAGLIA));
    EXPECT_NE(ws.busy_kind, kBusySoilCut);
    EXPECT_NE(map().bottom_message.find(u"Comando non disponibile: in corso il poligono GPS"),
              std::u16string::npos);
    CGpsPointDlg& survey = *dlg->m_pGpsPoint;
    if (c.started) {
      platform::ui::user::click(*survey.Item<ui::Button>(IDC_GPS_AVVIA));
      send(kEast, kNorth, 0);  // no usable fix
      platform::ui::user::click(*survey.Item<ui::Button>(IDC_GPS_ARRESTA));
    } else {
      platform::ui::user::key(survey, ui::VK_ESCAPE);
      EXPECT_FALSE(survey.IsWindowVisible());
    }
    EXPECT_EQ(ws.busy_kind, kBusyIdle);
    EXPECT_TRUE(dlg->m_GpsPositions.empty());
    EXPECT_EQ(map().bottom_message, u"Rilievo stazionario interrotto: poligono GPS annullato");
    ASSERT_TRUE(command(ID_SUOLO_TAGLIA));
    EXPECT_EQ(ws.busy_kind, kBusySoilCut) << "the cut runs";
    ws.busy_kind = kBusyIdle;
    if (survey.IsWindowVisible()) platform::ui::user::key(survey, ui::VK_ESCAPE);
  }
  EXPECT_TRUE(layer("gps_poly").count() == 0);
}

// A walk that stops, a terminal that closes: within the limit (here the
// setting at 1 s) the GPS window shows no fix and its LED says why, the
// walk's counts stand still and say the capture waits; the port gone is
// said once in the message bar, and Start takes a new receiver.
TEST_F(GpsCapture, AStoppedWalkOrAClosedTerminalShowsNoFixAndWaits) {
  CGpsDialog& gps = *dlg->m_pGps;
  gps.m_nSilenceSeconds = 1;
  // Dragged aside, as the user keeps it beside the walk's window.
  const ui::Rect at = gps.GetWindowRect();
  gps.MoveWindow({0, 0, at.Width(), at.Height()});
  // Bounded waits while the windows take what comes.
  const auto wait_for_link = [&](gps_link want) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gps.fix().link != want && std::chrono::steady_clock::now() < until) {
      ui::pump_until_idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ui::pump_until_idle();
    return gps.fix().link == want;
  };
  // The LED as drawn: its middle pixel.
  const auto led = [&] {
    ui::pump_until_idle();
    const auto shot = ui::grab_window(gps.m_ledReceive);
    EXPECT_NE(shot, nullptr);
    return shot ? shot->get_pixel(shot->width() / 2, shot->height() / 2) : platform::gfx::Color();
  };
  const auto status = [&] { return gps.m_lblStatus.GetWindowTextW(); };
  const auto walking = [&] { return dlg->m_pGpsPoly->m_lblStatus.GetWindowTextW(); };

  // A receiver of the test's own on COM1, started by the user.
  auto spare = std::make_unique<platform::serial::pty_pair>();
  testing::gps_feed spare_feed{*spare};
  ASSERT_TRUE(spare_feed.use_as_com1(settings));
  ui::user::click(gps.m_lblStart);
  spare_feed.sent = feed.sent;
  ASSERT_TRUE(command(ID_GPS_POLIGONO_CONTINUO));
  spare_feed.survey(*dlg, kEast, kNorth);
  ASSERT_TRUE(dlg->m_pGpsPoly);
  spare_feed.send(*dlg, kEast + 10, kNorth);
  ASSERT_EQ(gps.fix().link, gps_link::receiving);
  const auto green = led();
  EXPECT_GT(green.g(), 200);
  EXPECT_LT(green.r(), 100);

  const struct Case {
    const char* what;
    gps_link link;
    const char16_t* status_starts;
    const char16_t* walk_says;
    bool red;  // else yellow
  } cases[] = {
      {"the walk stopped", gps_link::silent,
       u"Nessun dato dal GPS da 1 s:\nin attesa del ricevitore", u"Nessun dato: in attesa del GPS",
       false},
      {"the terminal closed", gps_link::lost, u"GPS scollegato: la porta COM1:",
       u"Nessun dato: GPS scollegato", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t total = dlg->m_pGpsPoly->m_nTotal;
    const size_t positions = dlg->m_GpsPositions.size();
    const std::string device = spare->slave_path();
    if (c.link == gps_link::lost) spare.reset();
    ASSERT_TRUE(wait_for_link(c.link));
    EXPECT_EQ(status().rfind(c.status_starts, 0), 0u) << platform::utf16_to_cp1252(status());
    EXPECT_TRUE(status().ends_with(u"Invalid (no fix)"));
    EXPECT_EQ(gps.fix().quality, 0);
    const auto colour = led();
    EXPECT_GT(colour.r(), 200);
    if (c.red) EXPECT_LT(colour.g(), 80);
    else EXPECT_GT(colour.g(), 200);
    EXPECT_LT(colour.b(), 80);
    EXPECT_TRUE(walking().ends_with(c.walk_says)) << platform::utf16_to_cp1252(walking());
    EXPECT_EQ(dlg->m_pGpsPoly->m_nTotal, total) << "the counts stand still";
    EXPECT_EQ(dlg->m_GpsPositions.size(), positions);
    EXPECT_EQ(ws.busy_kind, kBusyGpsContinuous) << "the walk is kept";
    if (c.link == gps_link::lost)
      EXPECT_EQ(map().bottom_message,
                u"GPS: la porta \"COM1:\" (" + platform::cp1252_to_utf16(device) +
                    u") non risponde pi\u00F9: ricevitore scollegato o chiuso. Premere Start "
                    u"nella finestra GPS per riprovare");
    else spare_feed.send(*dlg, kEast + 20, kNorth);  // walking on
  }
  EXPECT_TRUE(boxes.empty()) << "no boxes in the field: "
                             << (boxes.empty() ? "" : platform::utf16_to_cp1252(boxes[0].text));

  // Start again, on the receiver now at COM1: the walk goes on.
  platform::serial::pty_pair again;
  testing::gps_feed again_feed{again};
  ASSERT_TRUE(again_feed.use_as_com1(settings));
  ui::user::click(gps.m_lblStart);
  again_feed.sent = spare_feed.sent;
  const int32_t total = dlg->m_pGpsPoly->m_nTotal;
  again_feed.send(*dlg, kEast + 20, kNorth + 10);
  EXPECT_EQ(gps.fix().link, gps_link::receiving);
  EXPECT_EQ(dlg->m_pGpsPoly->m_nTotal, total + 1);
  EXPECT_NE(walking().find(u"Velocit\u00e0: 3.6 Km/h"), std::u16string::npos);
  const auto back = led();
  EXPECT_GT(back.g(), 200);
  EXPECT_LT(back.r(), 100);
  platform::ui::user::click(*dlg->m_pGpsPoly->Item<ui::Button>(IDC_GPS_TERMINA));
  EXPECT_EQ(polygons()[1].size(), 1u) << "the walk across the loss is stored";
}

}  // namespace
}  // namespace velmo
