// The main dialog's commands that change what the map shows: the label
// switches, the four orthophoto years (their folder and note, and their
// display as the background raster "0ortofoto"), the clearing of every
// selection and the area measure.

#include <algorithm>
#include <cmath>

#include "client/dialogs/nota.h"
#include "client/views/ortofoto_image_service.h"
#include "core/geometry_measures.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "fieldviewer/app/tvviewer_resources.h"
#include "mapctl/control_mode.h"
#include "mapctl/coverage_progress.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kBackground = "BACKGROUND";
// The selection zoomed to gets this much of its size around it on each side.
constexpr double kSelectionMargin = 0.05;

struct label_switch {
  int32_t id;
  const char* style;
  std::initializer_list<const char*> layers;
};

const label_switch kLabelSwitches[] = {
    {ID_ETICHETTA_PART_TIPO,
     "label_field:tipo_particella;label_on_off:on",
     {"part_lav", "part_ext", "part_evid"}},
    {ID_ETICHETTA_PART_NUMERO,
     "label_field:particella|sub;label_on_off:on",
     {"part_lav", "part_ext", "part_evid"}},
    {ID_ETICHETTA_PART_NESSUNA,
     "label_field:particella;label_on_off:off",
     {"part_lav", "part_ext", "part_evid"}},
    {ID_ETICHETTA_SUOLO_VARIETA,
     "label_field:cod_varieta;label_on_off:on",
     {"suolo_lav", "suolo_ext", "suolo_evid"}},
    {ID_ETICHETTA_SUOLO_NUMERO,
     "label_field:particella|sub;label_on_off:on",
     {"suolo_lav", "suolo_ext", "suolo_evid"}},
    {ID_ETICHETTA_SUOLO_NESSUNA,
     "label_field:particella;label_on_off:off",
     {"suolo_lav", "suolo_ext", "suolo_evid"}},
    {ID_ETICHETTA_CONDIZ_CODICE,
     "label_field:codice_dettaglio;label_on_off:on",
     {"condiz", "condiz_evid"}},
    {ID_ETICHETTA_CONDIZ_NESSUNA,
     "label_field:codice_dettaglio;label_on_off:off",
     {"condiz", "condiz_evid"}},
    {ID_ETICHETTA_GPSPOLY_VARIETA,
     "label_field:cod_vari;label_on_off:on",
     {"gps_poly_corretto", "gps_poly_orig"}},
    {ID_ETICHETTA_GPSPOLY_NESSUNA,
     "label_field:cod_vari;label_on_off:off",
     {"gps_poly_corretto", "gps_poly_orig"}},
    {ID_ETICHETTA_GPSPUNTI_DESCRIZIONE,
     "label_field:description;label_on_off:on",
     {"gps_refpoint"}},
    {ID_ETICHETTA_GPSPUNTI_NESSUNA, "label_field:description;label_on_off:off", {"gps_refpoint"}},
};

// The year of a set or show command (1 to 4).
int32_t year_of(int32_t id, int32_t first) { return (id - first) / 2 + 1; }

// The files of a year's folder the raster reader takes, by name.
std::vector<std::string> year_files(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : platform::list_folder(folder)) {
    if (e.is_dir) continue;
    for (const std::string& mask : raster_file_masks()) {
      // "*.ecw": the extension, any case as the file system of the field
      // computers matches it.
      if (ends_with_nocase(e.name, std::string_view(mask).substr(1))) {
        files.push_back(folder + "/" + e.name);
        break;
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::u16string measure_text(double area, double perimeter) {
  std::string text = "Area: #SUP# mq.\n\nPerimetro: #PER# m.";
  const auto put = [&text](std::string_view key, double v) {
    text.replace(text.find(key), key.size(), std::to_string(int64_t(std::trunc(v))));
  };
  put("#SUP#", area);
  put("#PER#", perimeter);
  return platform::cp1252_to_utf16(text);
}

void CTvViewerDlg::OnEtichetta(int32_t id) {
  for (const label_switch& s : kLabelSwitches) {
    if (s.id != id) continue;
    for (const char* layer : s.layers) m_map.define_style(layer, s.style);
  }
  m_map.repaint_now();
}

void CTvViewerDlg::OnImpostaAnnualita(int32_t id) {
  const int32_t n = year_of(id, ID_IMPOSTA_ANNUALITA_1);
  const std::string folder = choose_local_folder();
  if (folder.empty()) return;
  const size_t slot = size_t(n - 1);
  ClearRasterFiles(m_OrtoReaders[slot]);
  ws_.orto_cov[slot] = folder;
  ws_.orto_des[slot] = "N.D.";
  CNota nota(this, IDD_NOTA_FIELD_VIEWER, IDC_NOTA_FIELD_VIEWER);
  if (nota.DoModal() == ui::IDOK) ws_.orto_des[slot] = platform::utf16_to_cp1252(nota.note);
  ws_.orto_ecw[slot] = "Y";
  const std::string year = std::to_string(n);
  settings_.set("orto_ecw_" + year, "Y", kBackground);
  settings_.set("orto_cov_" + year, ws_.orto_cov[slot], kBackground);
  settings_.set("orto_des_" + year, ws_.orto_des[slot], kBackground);
}

void CTvViewerDlg::OnVisualizzaOrtofoto(int32_t id) {
  const int32_t n = year_of(id, ID_VISUALIZZA_ORTOFOTO_1);
  const size_t slot = size_t(n - 1);
  OrtofotoContext context(0, m_map, m_strWorkFolder, "");
  context.application = "tolmviewlt";
  context.caption = "Caption:TolmviewV2 LT";
  if (!m_bEcwLoaded) {
    LocateEcwLibrary("");
    LoadEcwLibrary("");
    m_bEcwLoaded = true;
  }
  CRasterMosaic& reader = m_OrtoReaders[slot];
  const std::string& folder = ws_.orto_cov[slot];
  if (!folder.empty() && reader.files.empty()) {
    const std::vector<std::string> files = year_files(folder);
    // The coverage of the files, shown in the progress panel.
    CoverageProgressStart(int32_t(files.size()), &m_map);
    for (size_t i = 0; i < files.size(); ++i) {
      CoverageProgressStep(int32_t(i), &m_map);
      AddRasterFile(reader, files[i]);
    }
    IndexRasterFiles(reader);
    CoverageProgressEnd(0, &m_map);
  }
  LoadOrtofotoImageService(context, 0, "0ortofoto", folder, ws_.orto_ecw[slot], reader, n);
  // Nothing to show is said, with what to do about it.
  map_layer* image = m_map.find_layer("0ortofoto");
  if (folder.empty())
    tell_in_bar("Annualit\xE0 " + std::to_string(n) +
                " non impostata: usare Imposta annualit\xE0 (" + std::to_string(n) + ")");
  else if (!image || image->count() == 0)
    tell_in_bar("Nessuna ortofoto dell'annualit\xE0 " + std::to_string(n) +
                " per questa zona (cartella " + folder + ")");
  m_map.repaint_now();
}

void CTvViewerDlg::OnPulisciSelezione() {
  std::vector<std::string> names;
  for (const auto& [name, slot] : m_map.layers()) names.push_back(name);
  for (const std::string& name : names) {
    if (compare_nocase(m_map.get_env(name, "pickable"), "on") != 0) continue;
    if (map_layer* picked = m_map.find_layer(name + "_picked"); picked && picked->is_selection())
      picked->clear();
  }
  m_map.repaint_now();
}

void CTvViewerDlg::OnMisura() {
  choose_layer("ll_misura");
  m_nInteraction = kInteractMeasure;
  if (m_map.mode.mode != 7) set_mode(m_map, 7, m_map.mode.mode);
}

void CTvViewerDlg::OnZoom(int32_t id) {
  switch (id) {
    case ID_ZOOM_FINESTRA:
      // Modes 2 and 3 are the two corners of one window.
      if (m_map.mode.mode != 2 && m_map.mode.mode != 3) set_mode(m_map, 2, 0);
      break;
    case ID_ZOOM_PRECEDENTE:
      m_map.zoom(8, 0, 0);
      break;
    case ID_ZOOM_FOGLIO:
      // As the sheet opened.
      m_map.zoom_to_layer("all");
      break;
    case ID_ZOOM_SELEZIONE: {
      extent all;
      bool any = false;
      for (const auto& [name, slot] : m_map.layers()) {
        if (compare_nocase(m_map.get_env(name, "pickable"), "on") != 0) continue;
        map_layer* picked = m_map.find_layer(name + "_picked");
        if (!picked || !picked->is_selection() || picked->count() == 0) continue;
        const extent e = picked->pick_set()->get_extent();
        if (!any) all = e;
        else all.expand(e.x1, e.y1, e.x2, e.y2);
        any = true;
      }
      if (!any) {
        m_map.show_message("Zoom selezione: nessun oggetto selezionato", 1);
        break;
      }
      const double mx = all.absolute_width() * kSelectionMargin;
      const double my = all.absolute_height() * kSelectionMargin;
      const geo_point c = all.centre();
      // One point (or a line along an axis) keeps the scale, centred on it.
      if (mx == 0 || my == 0) m_map.zoom(4, c.x, c.y);
      else
        m_map.zoom_to_rect(std::min(all.x1, all.x2) - mx, std::min(all.y1, all.y2) - my,
                           std::max(all.x1, all.x2) + mx, std::max(all.y1, all.y2) + my);
      break;
    }
    default:
      return;
  }
  m_map.invalidate();
}

void CTvViewerDlg::show_measure(int32_t id) {
  map_layer* measure = m_map.find_layer("ll_misura");
  if (!measure) return;
  if (measure->seek(id)) {
    if (const auto* p = std::get_if<polygon>(measure->current_geometry()))
      ui::MessageBox(this, measure_text(polygon_area(*p), polygon_perimeter(*p)), u"Info",
                     ui::MB_OK | ui::MB_ICONINFORMATION);
  }
  m_map.clear_layers("ll_misura");
  m_nInteraction = kInteractNone;
  m_map.repaint_now();
}

}  // namespace velmo
