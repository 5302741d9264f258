// The main dialog's GPS work: the GPS dialogs it owns, the position shown
// and centred, reference points averaged by a stationary survey, and GPS
// polygons walked continuously or point by point, each stored as recorded
// and as corrected by a reference point moved onto the orthophoto.

#include <set>

#include "client/dialogs/nota.h"
#include "core/date_text.h"
#include "core/geometry_build.h"
#include "core/geometry_simplify.h"
#include "fieldviewer/app/gps_capture.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "fieldviewer/app/tvviewer_resources.h"
#include "mapctl/control_mode.h"
#include "mapctl/table_ops.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr double kSimplifyTolerance = 1.0;  // map units

}  // namespace

int32_t distinct_vertex_count(const std::vector<geo_point>& ring) {
  std::set<std::pair<double, double>> seen;
  for (const geo_point& p : ring) seen.insert({p.x, p.y});
  return int32_t(seen.size());
}

vertex_list corrected_gps_ring(const std::vector<geo_point>& ring, double dx, double dy) {
  vertex_list v;
  v.points = ring;
  if (v.count() > 3) contour_simplify(v, kSimplifyTolerance);
  contour_translate(v, dx, dy);
  return v;
}

void CTvViewerDlg::OnAttivaGps() {
  if (!m_pGps) {
    m_pGps = std::make_unique<CGpsDialog>(this, settings_, this);
    m_pGps->Create(this, true);
  }
  m_pGps->ShowWindow(true);
}

void CTvViewerDlg::OnCentraGps() {
  if (refuse_without_gps()) return;
  const gps_fix f = m_pGps->fix();
  if (f.quality <= 0 || !f.has_position) {
    tell_in_bar(f.link == gps_link::lost ? "Nessuna posizione GPS: GPS scollegato"
                                         : "Nessuna posizione GPS valida (nessun fix)");
    return;
  }
  m_map.show_message("", 3);
  show_gps_point(f.east, f.north);
}

void CTvViewerDlg::show_gps_point(double x, double y) {
  map_layer* point = m_map.find_layer("gps_point");
  if (!point) return;
  point->clear();
  recordset& rs = *point->recordset();
  const int32_t id = rs.add_point(0, x, y);
  rs.update_indexes(false, id);
  m_map.zoom(4, x, y);
}

void CTvViewerDlg::append_gps_position(double x, double y) {
  m_GpsPositions.push_back({x, y});
  m_map.set_drawing_points(m_GpsPositions);
}

void CTvViewerDlg::show_gps_point_dialog() {
  if (!m_pGpsPoint) {
    m_pGpsPoint = std::make_unique<CGpsPointDlg>(*m_pGps, this);
    m_pGpsPoint->on_abandoned = [this] { abandon_gps_survey(); };
    m_pGpsPoint->Create(this, true);
  }
  m_pGpsPoint->ShowWindow(true);
}

// A polygon's survey given up before its walk began leaves nothing busy, so
// the soil, plant and photo commands work again; positions already taken
// point by point are stored as at the end.
void CTvViewerDlg::abandon_gps_survey() {
  if (ws_.busy_kind == kBusyGpsPoints && !m_GpsPositions.empty()) {
    finish_gps_polygon();
    return;
  }
  if (ws_.busy_kind != kBusyGpsContinuous && ws_.busy_kind != kBusyGpsPoints) return;
  if (m_pGpsPoly && !m_pGpsPoly->m_bFinished) return;  // the walk goes on: "Termina" ends it
  m_GpsPositions.clear();
  m_map.set_drawing_points(m_GpsPositions);
  ws_.busy_kind = kBusyIdle;
  m_map.show_message("Rilievo stazionario interrotto: poligono GPS annullato", 1);
}

void CTvViewerDlg::tell(const char16_t* text) {
  ui::MessageBox(this, text, u"TolmviewV2 LT", ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CTvViewerDlg::tell_in_bar(const std::string& text) { m_map.show_message(text, 1); }

bool CTvViewerDlg::refuse_without_gps() {
  if (m_pGps) return false;
  tell_in_bar("GPS non attivo: aprire GPS / Attiva GPS e premere Start");
  return true;
}

bool CTvViewerDlg::refuse_while_busy() {
  static constexpr const char* kWork[] = {
      "",
      "il disegno del suolo",
      "il taglio del suolo",
      "la puntinatura delle piante",
      "la cancellazione delle piante",
      "il punto di scatto",
      "il disegno del condizionamento",
      "il poligono GPS continuo",
      "il poligono GPS per punti",
      "il posizionamento del punto di riferimento",
  };
  const int32_t kind = ws_.busy_kind;
  if (kind == kBusyIdle) return false;
  const bool known = kind > 0 && kind < int32_t(std::size(kWork));
  m_map.show_message(std::string("Comando non disponibile: in corso ") +
                         (known ? kWork[kind] : "un'altra lavorazione"),
                     1);
  return true;
}

void CTvViewerDlg::finish_gps_walk() {
  if (!m_pGpsPoly || ws_.busy_kind != kBusyGpsContinuous) return;
  finish_gps_polygon();
}

void CTvViewerDlg::OnGpsPuntoRiferimento() {
  if (!refuse_without_gps()) show_gps_point_dialog();
}

void CTvViewerDlg::OnGpsPoligono(int32_t id) {
  const bool with_reference = id == ID_GPS_CONTINUO_RIFERIMENTO || id == ID_GPS_PUNTI_RIFERIMENTO;
  const bool continuous = id == ID_GPS_POLIGONO_CONTINUO || id == ID_GPS_CONTINUO_RIFERIMENTO;
  // A polygon under way is not started again, nor another work's taken.
  if (refuse_while_busy()) return;
  map_layer* picked = m_map.find_layer("gps_refpoint_picked");
  if (with_reference) {
    if (!picked || picked->count() != 1) {
      ui::MessageBox(this, u"Selezionare un punto di riferimento", u"TolmviewV2 LT",
                     ui::MB_OK | ui::MB_ICONINFORMATION);
      return;
    }
    picked->first();
    m_nRefPointId = picked->current_id();
  } else {
    m_nRefPointId = 0;
    if (picked) picked->clear();
  }
  if (refuse_without_gps()) return;
  // The window of a walk ended by "Termina" goes with the next polygon.
  if (m_pGpsPoly && m_pGpsPoly->m_bFinished) m_pGpsPoly.reset();
  show_gps_point_dialog();
  int32_t code = m_nCodVarieta;
  const int result = m_runVarietyChoice ? m_runVarietyChoice(code) : ui::IDOK;
  if (result != ui::IDOK) return;
  m_nCodVarieta = code;
  if (ws_.busy_kind == kBusyIdle) ws_.busy_kind = continuous ? kBusyGpsContinuous : kBusyGpsPoints;
}

void CTvViewerDlg::OnVediPoligoni(int32_t id) {
  m_map.set_layer_theme(id == ID_GPS_VEDI_ORIGINALI ? "gps_poly_th_orig" : "gps_poly_th_corr",
                        "gps_poly");
  m_map.repaint_now();
}

void CTvViewerDlg::OnPosizionaRiferimento() {
  if (refuse_while_busy()) return;
  if (map_layer* refs = m_map.find_layer("gps_refpoint"); !refs || refs->count() == 0) {
    tell_in_bar(
        "Nessun punto di riferimento da posizionare: registrarne uno con GPS / "
        "Acquisizione / Punto di riferimento");
    return;
  }
  ws_.busy_kind = kBusyRefPoint;
  m_nInteraction = kInteractRefPoint;
  choose_layer("gps_refpoint");
  set_mode(m_map, 5, 0);
}

int64_t CTvViewerDlg::OnGpsFix(uint64_t, int64_t) {
  if (!m_pGps) return 0;
  const gps_fix f = m_pGps->fix();
  // Messages can come faster than they are handled: each fix is taken once.
  if (f.sequence == m_nLastGpsFix) return 0;
  m_nLastGpsFix = f.sequence;
  m_pGps->Refresh();
  bool used = false;
  if (m_pGpsPoint) {
    m_pGpsPoint->on_fix(f);
    if (m_pGpsPoint->m_bDone) {
      // Cleared first: fixes that come while a box below is open only
      // refresh the dialogs.
      m_pGpsPoint->m_bDone = false;
      const gps_sums average = m_pGpsPoint->m_averages;
      const int32_t count = m_pGpsPoint->m_nCount;
      show_gps_point(average.east, average.north);
      bool keep_survey = false;
      if (ws_.busy_kind == kBusyGpsContinuous) {
        append_gps_position(average.east, average.north);
        used = true;
        m_pGpsPoly = std::make_unique<CGpsPolyDlg>(*m_pGps, this);
        m_pGpsPoly->on_finished = [this] { finish_gps_walk(); };
        m_pGpsPoly->Create(this, true);
      } else if (ws_.busy_kind == kBusyGpsPoints) {
        append_gps_position(average.east, average.north);
        if (ui::MessageBox(this, u"Vuoi proseguire l'acquisizione?", u"Poligono per punti",
                           ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
          keep_survey = true;
        else finish_gps_polygon();
      } else {
        record_reference_point(average, count);
      }
      if (!keep_survey) m_pGpsPoint.reset();
    }
  }
  if (m_pGpsPoly && ws_.busy_kind == kBusyGpsContinuous) {
    // Every fix is counted; a vertex for every usable one but the fix that
    // made the first.
    m_pGpsPoly->on_fix(f);
    if (!used && f.usable()) append_gps_position(f.east, f.north);
    if (m_pGpsPoly->m_bFinished) {
      finish_gps_polygon();
      m_pGpsPoly.reset();
    }
  }
  return 0;
}

int64_t CTvViewerDlg::OnGpsLink(uint64_t, int64_t) {
  if (!m_pGps) return 0;
  const gps_fix f = m_pGps->fix();
  m_pGps->Refresh();
  if (m_pGpsPoint) m_pGpsPoint->on_link(f);
  if (m_pGpsPoly) m_pGpsPoly->on_link(f);
  if (f.link == gps_link::lost)
    m_map.show_message("GPS: " + f.lost_reason + ". Premere Start nella finestra GPS per riprovare",
                       1);
  return 0;
}

void CTvViewerDlg::record_reference_point(const gps_sums& average, int32_t count) {
  CNota nota(this, IDD_NOTA_FIELD_VIEWER, IDC_NOTA_FIELD_VIEWER);
  if (nota.DoModal() != ui::IDOK) return;
  map_layer* refs = m_map.find_layer("gps_refpoint");
  map_layer* point = m_map.find_layer("gps_point");
  if (!refs || !point) return;
  std::set<int32_t> pids;
  refs->collect_long_values("pid", nullptr, pids);
  const int32_t pid = pids.empty() ? 1 : *pids.rbegin() + 1;
  layer_copy_records(*point, *refs);
  // The values go into the record just copied, whatever other records
  // hold.
  if (!refs->seek(int32_t(refs->recordset()->last_id()))) return;
  refs->set_wtext("description", nota.note);
  refs->set_double("x_gps_orig", average.longitude);
  refs->set_double("y_gps_orig", average.latitude);
  refs->set_double("x_gb_orig", average.east);
  refs->set_double("y_gb_orig", average.north);
  refs->set_double("z_orig", average.altitude);
  refs->set_long("positions", count);
  refs->set_text("cod_tecnico", ws_.cod_tecnico);
  refs->set_text("data_lav", current_datetime_text());
  refs->set_long("pid", pid);
  refs->update_indexes();
}

void CTvViewerDlg::finish_gps_polygon() {
  const std::vector<geo_point> ring = std::move(m_GpsPositions);
  m_GpsPositions.clear();
  m_map.set_drawing_points(m_GpsPositions);
  const int32_t kind = ws_.busy_kind;
  ws_.busy_kind = kBusyIdle;
  if (distinct_vertex_count(ring) < 3) {
    ui::MessageBox(this, u"Poligono con meno di 3 vertici, non registrato", u"TolmviewV2 LT",
                   ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  map_layer* polys = m_map.find_layer("gps_poly");
  map_layer* refs = m_map.find_layer("gps_refpoint");
  if (!polys) return;
  double dx = 0, dy = 0;
  int32_t reference_pid = 0;
  if (m_nRefPointId != 0 && refs && refs->seek(m_nRefPointId)) {
    if (const geometry_value* g = refs->current_geometry();
        g && std::holds_alternative<geo_point>(*g)) {
      reference_pid = refs->get_long("pid");
      dx = std::get<geo_point>(*g).x - refs->get_double("x_gb_orig");
      dy = std::get<geo_point>(*g).y - refs->get_double("y_gb_orig");
    }
  }
  const bool continuous = kind == kBusyGpsContinuous;
  const int32_t total = continuous && m_pGpsPoly ? m_pGpsPoly->m_nTotal : int32_t(ring.size());
  const int32_t corrected =
      continuous && m_pGpsPoly ? m_pGpsPoly->m_nCorrected : int32_t(ring.size());
  const std::string when = current_datetime_text();
  vertex_list recorded;
  recorded.points = ring;
  const struct {
    vertex_list ring;
    int32_t from_gps, ref_point_id, tolerance_used;
  } copies[] = {{recorded, 1, 0, 0}, {corrected_gps_ring(ring, dx, dy), 0, reference_pid, 1}};
  recordset& rs = *polys->recordset();
  for (const auto& c : copies) {
    polygon shape;
    shape.add_contour(c.ring, 0);
    const int32_t id = rs.add_geometry(shape, 0);
    if (!polys->seek(id)) continue;
    polys->set_long("from_gps", c.from_gps);
    polys->set_long("ref_point_id", c.ref_point_id);
    polys->set_text("acquisition_mode", continuous ? "T" : "P");
    polys->set_long("tolerance_used", c.tolerance_used);
    polys->set_long("cod_vari", m_nCodVarieta);
    polys->set_text("cod_tecnico", ws_.cod_tecnico);
    polys->set_text("data_lav", when);
    polys->set_long("num_pos_corr", corrected);
    polys->set_long("num_pos_tot", total);
    polys->update_indexes();
  }
}

}  // namespace velmo
