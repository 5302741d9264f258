// The map prints of a work list: per sheet a JPEG of the sheet outline, the
// islands themed by their control state, the parcels with their numbers and
// the orthophoto of slot 0 (its folder, coverage or flight), and one closing overview of the
// municipality with the sheets printed. Each is drawn by a map control of its own at the size
// asked; the document's layers reach it through layer files written into the print folder and
// deleted afterwards, so the document's map keeps its view, layers and styles.
//
// Files: <data>/controlli_v2/DD-MM-YYYY/<name>.jpg, the name the sheet's
// description with every character but letters, digits, blank, "-", "_"
// and "." turned into "_" ("foglio_<id>" when empty, "_<id>" added when the
// name was written already since the last overview).
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/gis_view_print_names.h"
#include "client/views/ortofoto_loaders.h"
#include "core/date_text.h"
#include "core/files.h"
#include "mapctl/map_control.h"
#include "mapctl/table_ops.h"
#include "platform/base/codepage.h"
#include "platform/base/folders.h"
#include "platform/base/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kScaleStep = 500;
constexpr int32_t kScaleBarText = 40;
constexpr int32_t kMessageText = 30;
constexpr std::string_view kSheetSeparator = "  -  Foglio ";

struct definition {
  const char* name;
  const char* text;
};

constexpr definition kSheetRecordsets[] = {
    {"ilo_azienda",
     "id_ilo long,superficie double,cod_nazionale string,TIPO_LAVORAZIONE string,TIPO_ISOLA "
     "string,lavorata string,controllo string,label int"},
    {"tolmpart", "id_particella long, se_row_id long, comune string, particella string"},
    {"gis_tavo_foglio", "ID_FOGLIO long,ID_TAVO long,TAVOLA long"},
    {"raster", "filename varchar2(150)"},
};
constexpr definition kSheetStyles[] = {
    {"tolmpart",
     "label_valign:0;label_halign:0;label_outline:2;fill_color:0,255,120,120;line_width:2;"
     "line_color:255,0,100,0;on_off:on;label_field:particella;label_on_off:on;label_size:30;"
     "label_flags:1;text_color:255,0,0,0"},
    {"gis_tavo_foglio", "fill_color:0,255,0,0;line_color:255,0,180,0;line_width:10;on_off:on"},
    {"ss_ortofoto", "fill_color:0,0,0,0;line_color:0,0,255,0"},
    {"ilo_azienda", "fill_color:0,50,50,50;line_color:255,0,0,255;line_width:2;on_off:on"},
    {"ilo_azienda_a",
     "label_valign:2;label_halign:2;label_outline:2;line_color:255,255,0,0;fill_color:0,0,0,0;"
     "line_width:6;on_off:on;label_on_off:on;label_size:35;label_flags:1;"
     "text_color:255,255,0,0;label_field:label"},
    {"ilo_azienda_c",
     "label_valign:2;label_halign:2;label_outline:2;line_color:255,0,255,0;fill_color:0,0,0,0;"
     "line_width:6;on_off:on;label_on_off:on;label_size:35;label_flags:1;"
     "text_color:255,0,255,0;outline_color:255,0,0,0;label_field:label"},
    {"ilo_azienda_ac",
     "label_valign:2;label_halign:2;label_outline:2;line_color:255,0,0,255;fill_color:0,0,0,0;"
     "line_width:6;on_off:on;label_on_off:on;label_size:35;label_flags:1;"
     "text_color:255,0,0,255;label_field:label"},
};
constexpr definition kSheetFilters[] = {
    {"ilo_azienda_a", "controllo = \"A\""},
    {"ilo_azienda_nd", "controllo = 'N.D.'"},
    {"ilo_azienda_c", "controllo = \"C\""},
    {"ilo_azienda_ac", "controllo = \"A+C\""},
};
// Theme tipo_isola: (filter, style); N.D. islands are drawn as A.
constexpr definition kSheetTheme[] = {
    {"ilo_azienda_a", "ilo_azienda_a"},
    {"ilo_azienda_nd", "ilo_azienda_a"},
    {"ilo_azienda_c", "ilo_azienda_c"},
    {"ilo_azienda_ac", "ilo_azienda_ac"},
};
// Layer, recordset and style of the sheet print (all polygons).
struct print_layer {
  const char* name;
  const char* recordset;
  const char* style;
};
constexpr print_layer kSheetLayers[] = {
    {"1tolmpart", "tolmpart", "tolmpart"},
    {"ilo_azienda", "ilo_azienda", "ilo_azienda"},
    {"gis_tavo_foglio", "gis_tavo_foglio", "gis_tavo_foglio"},
    {"0ortofoto", "raster", "ss_ortofoto"},
};

constexpr definition kOverviewRecordsets[] = {
    {"gis_tavo_foglio", "ID_FOGLIO long,ID_TAVO long,TAVOLA long"},
    {"gis_comu", "ID_COMUNE long"},
};
constexpr definition kOverviewStyles[] = {
    {"gis_comu", "fill_color:0,255,0,0;line_color:255,255,0,0;line_width:10"},
    {"gis_tavo_foglio",
     "fill_color:0,255,0,0;line_color:255,0,180,0;line_width:10;on_off:on;label_outline:2;"
     "label_field:TAVOLA;label_on_off:on;label_size:35;label_flags:1;text_color:255,0,0,0"},
};

// A layer file written by the document's map and read by the print's.
struct layer_file {
  const char* file;
  const char* written;
  const char* read;
};
constexpr layer_file kSheetFiles[] = {
    {"ftmp.dat", "gis_tavo_foglio", "gis_tavo_foglio"},
    {"itmp.dat", "ilo_azienda", "ilo_azienda"},
    {"ptmp.dat", "tolmpart", "1tolmpart"},
};
constexpr layer_file kOverviewFiles[] = {
    {"ftmp.dat", "gis_qu", "gis_tavo_foglio"},
    {"ctmp.dat", "gis_comu", "gis_comu"},
};

std::string catalogue(const char* key, const char* section, const char* fallback) {
  return theApp().message_catalogue.get(key, section, fallback);
}

// One print: its own map control over width x height pixels, the header
// and footer as messages, and the layers from the document's files.
class print_run {
 public:
  print_run(const std::string& folder, int width, int height) : folder_(folder) {
    map_.set_options("bk_color:255,255,255,255");
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
  }
  ~print_run() {
    for (const std::string& path : files_) platform::remove_file(path);
  }

  void write_files(map_control& source, const layer_file* files, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const std::string path = folder_ + files[i].file;
      files_.push_back(path);
      source.save_layer_file(files[i].written, path, "");
    }
  }
  void read_files(const layer_file* files, size_t count) {
    for (size_t i = 0; i < count; ++i)
      map_.load_layer_file(files[i].read, folder_ + files[i].file, "");
  }
  void frame(const std::string& header) {
    map_.set_window_rect(0, 0, width_ - 1, height_ - 1);
    map_.show_scale_bar(kScaleBarText);
    map_.set_message_bar_height(kMessageText);
    map_.show_message(header, 0);
    map_.show_message(catalogue("footer", "stampe", "Tolmview V2"), 1);
  }
  void define(const definition* recordsets, size_t nr, const definition* styles, size_t ns) {
    for (size_t i = 0; i < nr; ++i) map_.create_recordset(recordsets[i].name, recordsets[i].text);
    for (size_t i = 0; i < ns; ++i) map_.define_style(styles[i].name, styles[i].text);
  }
  void add_layer(const char* name, const char* recordset, const char* style) {
    map_.add_layer(name, geometry_kind::polygon, recordset);
    map_.set_layer_style(style, name);
  }
  // The scale raised to the next multiple of 500 about the view's centre.
  void round_scale() {
    if (!map_.compute_scale() || map_.current_scale <= 0) return;
    map_.zoom_to_scale(print_scale(map_.current_scale));
  }
  bool save(const std::string& path) {
    gfx::Bitmap layers(width_, height_), shown(width_, height_);
    {
      gfx::Graphics g(layers);
      map_.draw_map(g);
    }
    bool overlay = false;
    {
      gfx::Graphics g(shown);
      g.draw_image(layers, 0, 0);
      overlay = map_.draw_overlay(g);
    }
    return gfx::save_image(overlay ? shown : layers, path, "image/jpeg") == gfx::Status::kOk;
  }
  map_control& map() { return map_; }

 private:
  std::string folder_;
  int width_ = 1, height_ = 1;
  map_control map_;
  std::vector<std::string> files_;
};

// The description of the current sheet; "" without one.
std::string sheet_title(CTolmviewV2Doc& doc) {
  return doc.current_entity_id > 0 ? doc.DescribeFoglio(doc.current_entity_id) : std::string();
}

}  // namespace

double print_scale(double scale) { return std::ceil(scale / kScaleStep) * kScaleStep; }

std::string print_file_name(std::string_view title, int32_t id, std::set<std::string>& written) {
  std::string name;
  for (char c : title) {
    const auto u = static_cast<unsigned char>(c);
    const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // The letters of the code page above 0xBF, but the two signs.
    const bool letter = u >= 0xC0 && u != 0xD7 && u != 0xF7;
    name += ascii || letter || c == ' ' || c == '-' || c == '_' || c == '.' ? c : '_';
  }
  if (name.empty()) name = "foglio_" + std::to_string(id);
  if (!written.insert(name).second) {
    name += "_" + std::to_string(id);
    written.insert(name);
  }
  return name;
}

std::string overview_title(std::string_view description) {
  const size_t at = description.find(kSheetSeparator);
  return std::string(at == std::string_view::npos ? description : description.substr(0, at));
}

std::string print_root() { return platform::user_data_folder() + "/controlli_v2/"; }

std::string print_folder(ui::Wnd* owner) {
  const std::string folder = print_root() + apply_date_mask(current_date_text(), "DD-MM-YYYY");
  if (!platform::is_directory(folder)) {
    ui::MessageBox(
        owner, catalogue("create_tvv2_folder", "stampe", "Verr\xE0 creata la cartella: ") + folder,
        std::string("Info"), ui::MB_ICONINFORMATION | ui::MB_OK);
    make_path(folder);
  }
  return folder + "/";
}

void CGISView::StampaFoglio(int width, int height) {
  CTolmviewV2Doc* doc = document();
  if (doc == nullptr) return;
  const std::string folder = print_folder(this);
  const std::string title = sheet_title(*doc);
  const ortofoto_slot& slot = doc->ortofoto_slots[0];
  const std::string header = (title.empty() ? "" : title + "   Foto: ") + slot.description;

  print_run run(folder, width, height);
  map_layer* sheet = doc->map.find_layer("gis_tavo_foglio");
  map_layer* overview = doc->map.find_layer("gis_qu");
  if (sheet != nullptr && overview != nullptr) layer_copy_records(*sheet, *overview);
  run.write_files(doc->map, kSheetFiles, std::size(kSheetFiles));
  run.frame(header);

  map_control& print = run.map();
  run.define(kSheetRecordsets, std::size(kSheetRecordsets), kSheetStyles, std::size(kSheetStyles));
  for (const definition& f : kSheetFilters) print.define_filter(f.name, f.text);
  print.define_theme("tipo_isola");
  for (const definition& rule : kSheetTheme)
    print.add_theme_rule("tipo_isola", rule.name, rule.text);
  for (const print_layer& l : kSheetLayers) run.add_layer(l.name, l.recordset, l.style);
  print.set_layer_theme("tipo_isola", "ilo_azienda");
  print.set_column_role("0ortofoto", "filename", "raster_full_path");
  print.set_env("0ortofoto", "raster_tolm_format:on");
  run.read_files(kSheetFiles, std::size(kSheetFiles));

  print.zoom_to_layer("gis_tavo_foglio");
  run.round_scale();

  // Slot 0 prints its orthophoto, the one the header names: from its
  // folder or coverage, or its flight by id.
  if (!doc->ecw_library_located) {
    LocateEcwLibrary("");
    doc->ecw_library_located = true;
  }
  ortofoto_slot& first = doc->ortofoto_slots[0];
  if ((!first.folder.empty() || first.raster_id > 0) && doc->ortofoto_loader) {
    if (!first.folder.empty() && first.mosaic.files.empty()) {
      std::vector<std::string> names;
      find_files(nullptr, names, first.folder, "*.ecw", false);
      for (const std::string& name : names)
        AddRasterFile(first.mosaic, add_trailing_backslash(first.folder) + name);
    }
    // A cache of its own: the document's mosaic file stays the one it shows.
    const std::string cache = theApp().work_folder + "stampe_orto/";
    make_path(cache);
    OrtofotoContext context(doc->main_session, print, cache, doc->ortofoto_local_folder);
    context.service_map = &doc->map;
    doc->ortofoto_loader->LoadOrtofotoImageService(context, first.raster_id, "0ortofoto",
                                                   first.folder, first.ecw_flag, first.mosaic, 0);
  }
  run.save(folder + print_file_name(title, doc->current_entity_id, print_names_) + ".jpg");
}

void CGISView::StampaQuadroUnione(int width, int height) {
  CTolmviewV2Doc* doc = document();
  if (doc == nullptr) return;
  const std::string folder = print_folder(this);
  const std::string title = overview_title(sheet_title(*doc));
  {
    print_run run(folder, width, height);
    run.write_files(doc->map, kOverviewFiles, std::size(kOverviewFiles));
    run.frame(title);
    run.define(kOverviewRecordsets, std::size(kOverviewRecordsets), kOverviewStyles,
               std::size(kOverviewStyles));
    run.add_layer("gis_tavo_foglio", "gis_tavo_foglio", "gis_tavo_foglio");
    run.add_layer("gis_comu", "gis_comu", "gis_comu");
    run.read_files(kOverviewFiles, std::size(kOverviewFiles));
    run.map().zoom_to_layer("gis_tavo_foglio");
    run.map().zoom_to_layer("gis_comu");
    run.round_scale();
    run.save(folder + print_file_name(title, doc->current_entity_id, print_names_) + ".jpg");
  }
  doc->map.clear_layers("gis_qu");
  // The overview closes a run: the next run's names start afresh.
  print_names_.clear();
}

void CGISView::OnApriCartellaStampe() {
  const std::string root = print_root();
  make_path(root);
  ui::OpenUrl(platform::cp1252_to_utf16(root));
}

}  // namespace velmo
