// The main dialog's shooting points of "tv2_scatti": placed by a drag on
// the map or from the GPS position towards the selected parcel, each with
// the direction of the shot, and a JPEG photo copied into the photo folder
// of the local database folder as <parcel>_<shot>.jpg.

#include <cmath>
#include <set>

#include "core/date_text.h"
#include "core/recordset.h"
#include "core/text_utils.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "mapctl/control_mode.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

void editing_error(ui::Wnd* owner, const char16_t* text) {
  ui::MessageBox(owner, text, u"Editing error", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// The centre of the current record's box.
bool current_centre(map_layer& layer, geo_point& centre) {
  const geometry_value* g = layer.current_geometry();
  double box[4];
  if (!g || !geometry_box(layer.recordset()->kind(), *g, box)) return false;
  centre = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  return true;
}

}  // namespace

double shot_rotation(double x1, double y1, double x2, double y2) {
  return std::atan2(y2 - y1, x2 - x1) * (-180.0) / 3.141592;
}

std::string photo_file_name(const std::string& db_folder, int32_t parcel, int32_t shot) {
  return db_folder + "/scatti/" + std::to_string(parcel) + "_" + std::to_string(shot) + ".jpg";
}

void CTvViewerDlg::add_photo_point(double x1, double y1, double x2, double y2) {
  map_layer* shots = m_map.find_layer("tv2_scatti");
  if (shots) {
    const platform::gfx::PointF a = m_map.transform.map_to_window(x1, y1);
    const platform::gfx::PointF b = m_map.transform.map_to_window(x2, y2);
    const double rotation = shot_rotation(a.x, a.y, b.x, b.y);
    std::set<int32_t> ids;
    shots->collect_long_values("id_scatto", nullptr, ids);
    const int32_t shot = ids.empty() ? 1 : *ids.rbegin() + 1;
    const int32_t id = shots->recordset()->add_point(0, x1, y1);
    if (id && shots->seek(id)) {
      shots->set_long("id_scatto", shot);
      shots->set_double("rotation", rotation);
      shots->set_text("cod_tecnico", ws_.cod_tecnico);
      shots->set_text("data_rec", current_datetime_text());
      shots->update_indexes();
    }
  }
  m_map.show_message("", 0);
  ws_.busy_kind = kBusyIdle;
  m_nInteraction = kInteractNone;
  m_map.repaint_now();
}

void CTvViewerDlg::OnScattoDaMappa() {
  if (refuse_while_busy()) return;
  ws_.busy_kind = kBusyPhotoPoint;
  m_map.show_message("Indicare punto di scatto", 0);
  if (map_layer* picked = m_map.find_layer("tv2_scatti_picked")) picked->clear();
  m_nInteraction = kInteractPhotoPoint;
  set_mode(m_map, 14, 0);
}

void CTvViewerDlg::OnScattoDaGps() {
  if (refuse_while_busy()) return;
  map_layer* parcels = m_map.find_layer("part_lav_picked");
  if (!parcels || parcels->count() != 1) {
    choose_layer("part_lav");
    editing_error(this, u"Selezionare una particella (al fine di determinare l'orientamento)");
    return;
  }
  map_layer* gps = m_map.find_layer("gps_point");
  if (!gps || gps->count() != 1) {
    editing_error(this, u"Visualizzare e centrare il punto GPS");
    return;
  }
  geo_point from, to;
  gps->first();
  parcels->first();
  if (!current_centre(*gps, from) || !current_centre(*parcels, to)) return;
  ws_.busy_kind = kBusyPhotoPoint;
  add_photo_point(from.x, from.y, to.x, to.y);
}

void CTvViewerDlg::attach_photo() {
  map_layer* shots = m_map.find_layer("tv2_scatti");
  map_layer* shots_picked = m_map.find_layer("tv2_scatti_picked");
  map_layer* parcels = m_map.find_layer("part_lav_picked");
  if (!shots || !shots_picked || shots_picked->count() != 1) {
    choose_layer("tv2_scatti");
    editing_error(this, u"Selezionare un punto di scatto");
    return;
  }
  if (!parcels || parcels->count() != 1) {
    choose_layer("part_lav");
    editing_error(this, u"Selezionare una particella (lav)");
    return;
  }
  ui::FileDialogOptions options;
  options.must_exist = true;
  if (const auto chosen = ui::ChooseOpenFile(nullptr, options)) {
    const std::string path = platform::utf16_to_cp1252(*chosen);
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos ||
        compare_nocase(std::string_view(path).substr(dot + 1), "jpg") != 0) {
      // The selections stay for the next try.
      editing_error(this, u"Il file scelto non \u00e8 una foto jpg");
      return;
    }
    parcels->first();
    shots_picked->first();
    const std::string target =
        photo_file_name(ws_.local_db_folder, parcels->get_long("id_particella"),
                        shots_picked->get_long("id_scatto"));
    // Through a temporary file, so that a failed copy keeps the old photo.
    std::string bytes;
    if (!platform::read_file(path, bytes) || !platform::write_file_atomic(target, bytes, 0644))
      editing_error(this, u"Copia della foto non riuscita");
  }
  m_map.clear_layers("tv2_scatti_picked;part_lav_picked");
}

void CTvViewerDlg::OnScattoAssociaSelezionato() { attach_photo(); }

void CTvViewerDlg::OnScattoAssociaUltimo() {
  map_layer* shots = m_map.find_layer("tv2_scatti");
  map_layer* picked = m_map.find_layer("tv2_scatti_picked");
  const int32_t last = shots ? int32_t(shots->recordset()->last_id()) : 0;
  if (!shots || !picked || !shots->seek(last)) {
    editing_error(this, u"Nessun punto di scatto inserito");
    return;
  }
  picked->pick_set()->clear();
  picked->pick_set()->add(last);
  attach_photo();
}

void CTvViewerDlg::OnScattoCancella() {
  map_layer* shots = m_map.find_layer("tv2_scatti");
  map_layer* picked = m_map.find_layer("tv2_scatti_picked");
  if (!shots || !picked || picked->count() == 0) {
    choose_layer("tv2_scatti");
    editing_error(this, u"Selezionare un punto di scatto");
    return;
  }
  shots->recordset()->remove_picked(*picked->pick_set());
}

}  // namespace velmo
