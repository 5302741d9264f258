#include "fieldviewer/app/parcel_info.h"

#include <cmath>
#include <variant>

#include "client/unar/tree_units.h"
#include "client/unar/unar_list.h"
#include "core/date_text.h"
#include "core/files.h"
#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "fieldviewer/sheet/sheet_workspace.h"
#include "mapctl/map_control.h"
#include "mapctl/table_ops.h"
#include "platform/base/codepage.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

int32_t register_template() {
  using K = ui::ControlKind;
  using ui::ctl;
  auto list = [](int32_t id, int row, int height) {
    return ctl(K::ListView, id, u"", ui::LVS_SHOWSELALWAYS | ui::LVS_SINGLESEL)
        .at(row, 0)
        .size(470, height);
  };
  ui::DialogTemplate t;
  t.caption = u"Informazioni particella";
  t.controls = {
      ctl(K::Static, ui::IDC_STATIC, u"Particella").at(0, 0),
      list(IDC_INFO_PARTICELLA, 1, 50),
      ctl(K::Static, ui::IDC_STATIC, u"Elenco poligoni suolo / piante").at(2, 0),
      list(IDC_INFO_POLIGONI, 3, 100),
      ctl(K::Static, ui::IDC_STATIC, u"Elenco unit\u00E0 arboree").at(4, 0),
      list(IDC_INFO_UNAR, 5, 100),
      ctl(K::Static, ui::IDC_STATIC, u"Foto di campo").at(6, 0),
      list(IDC_INFO_FOTO, 7, 80),
      ctl(K::Static, ui::IDC_STATIC, u"Elenco colture dichiarate").at(8, 0),
      list(IDC_INFO_COLTURE, 9, 80),
      ctl(K::Button, ui::IDOK, u"Chiudi", ui::BS_DEFPUSHBUTTON | ui::WS_HIDDEN).at(10, 0),
      ctl(K::Button, ui::IDCANCEL, u"Annulla", ui::WS_HIDDEN).at(10, 1),
  };
  ui::resources::add_dialog(IDD_INFO_PART, std::move(t));
  return IDD_INFO_PART;
}

// Areas and perimeters are shown truncated toward zero.
std::string truncated(double v) { return std::to_string(int64_t(std::trunc(v))); }

const polygon* current_polygon(const map_layer& l) {
  const geometry_value* g = l.current_geometry();
  return g ? std::get_if<polygon>(g) : nullptr;
}

int32_t current_point_count(const map_layer& l) {
  const geometry_value* g = l.current_geometry();
  const vertex_list* v = g ? std::get_if<vertex_list>(g) : nullptr;
  return v ? v->count() : 0;
}

}  // namespace

std::string parcel_text(std::string_view particella, std::string_view sub) {
  std::string text = strip_leading_zeros(particella);
  if (sub != " ") text += "/" + std::string(sub);
  return text;
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CInfoPart, ui::Dialog)
  ui::on_notify(ui::NM_DBLCLK, IDC_INFO_FOTO, &CInfoPart::OnDblclkPhoto),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CInfoPart::CInfoPart(map_control* map, const sheet_workspace& ws, ui::Wnd* parent)
    : Dialog(register_template(), parent), map_(map), ws_(ws) {}

void CInfoPart::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_INFO_PARTICELLA, m_listParticella);
  ui::DDX_Control(dx, IDC_INFO_POLIGONI, m_listPoligoni);
  ui::DDX_Control(dx, IDC_INFO_UNAR, m_listUnar);
  ui::DDX_Control(dx, IDC_INFO_FOTO, m_listFoto);
  ui::DDX_Control(dx, IDC_INFO_COLTURE, m_listColture);
}

bool CInfoPart::OnInitDialog() {
  Dialog::OnInitDialog();
  m_listParticella.SetColumnHeader(u"Id, 0; Particella, 60; Area (mq.), 80; Perimetro (m), 80");
  m_listPoligoni.SetColumnHeader(
      u"Prog., 0; Tipo, 70; Variet\u00E0, 70; Area (mq.), 80; Perimetro (m), 80");
  m_listUnar.SetColumnHeader(
      u"Id, 25; Tipo, 80; Supe (mq), 70; Piante, 50; Sesti, 60; Anno, 50; Campagna, 50");
  m_listFoto.SetColumnHeader(u"Id, 0; Cod. Tecnico, 100; Data, 130; Nome File, 100");
  m_listColture.SetColumnHeader(u"Id, 0; Cod. Regi, 100; Area (mq.), 100");
  return true;
}

void CInfoPart::ShowParcel(std::string_view selection_layer) {
  m_listParticella.DeleteAllItems();
  map_layer* selection = map_ ? map_->find_layer(selection_layer) : nullptr;
  if (!selection || selection->count() == 0) return;
  selection->first();
  const int32_t parcel = selection->get_long("id_particella");
  map_layer* parcels = map_->find_layer("tuttopart");
  map_layer* picked = map_->find_layer("tuttopart_picked");
  if (parcels && picked) {
    layer_index_find(std::to_string(parcel), *parcels, 1, true, picked->pick_set());
    picked->notify();
    for (picked->first(); !picked->eof(); picked->next()) {
      const polygon* p = current_polygon(*picked);
      m_listParticella.InsertItem(
          kReportAppend, picked->get_text("id_particella"),
          std::vector<std::string>{
              parcel_text(picked->get_text("particella"), picked->get_text("sub")),
              truncated(p ? polygon_area(*p) : 0.0), truncated(p ? polygon_perimeter(*p) : 0.0)});
    }
  }
  FillSoil(parcel);
  FillPlants(parcel);
  FillTreeUnits(parcel);
  FillPhotos(parcel);
  FillDeclaredCrops(parcel);
}

map_layer* CInfoPart::pick_parcel_records(int32_t parcel, std::string_view layer,
                                          std::string_view fallback) {
  for (std::string_view name : {layer, fallback}) {
    map_layer* data = map_->find_layer(name);
    map_layer* picked = map_->find_layer(std::string(name) + "_picked");
    if (!data || !picked) continue;
    if (layer_index_find(std::to_string(parcel), *data, 1, true, picked->pick_set()) > 0)
      return picked;
  }
  return nullptr;
}

void CInfoPart::FillSoil(int32_t parcel) {
  m_listPoligoni.DeleteAllItems();
  if (!map_) return;
  map_layer* picked = pick_parcel_records(parcel, "suolo_ext", "suolo_lav");
  if (!picked) return;
  for (picked->first(); !picked->eof(); picked->next()) {
    const polygon* p = current_polygon(*picked);
    m_listPoligoni.InsertItem(kReportAppend, picked->get_text("prog_poligono"),
                              std::vector<std::string>{"SUOLO", picked->get_text("cod_varieta"),
                                                       truncated(p ? polygon_area(*p) : 0.0),
                                                       truncated(p ? polygon_perimeter(*p) : 0.0)});
  }
  picked->clear();
}

void CInfoPart::FillPlants(int32_t parcel) {
  if (!map_) return;
  map_layer* picked = pick_parcel_records(parcel, "piante_ext", "piante_lav");
  if (!picked) return;
  for (picked->first(); !picked->eof(); picked->next()) {
    m_listPoligoni.InsertItem(
        kReportAppend, picked->get_text("prog_poligono"),
        std::vector<std::string>{"PIANTE", picked->get_text("cod_varieta"),
                                 std::to_string(current_point_count(*picked)), ""});
  }
  picked->clear();
}

void CInfoPart::FillTreeUnits(int32_t parcel) {
  m_listUnar.DeleteAllItems();
  map_layer* units = map_ ? map_->find_layer("tuttounar") : nullptr;
  if (!units) return;
  // The type look-up moves the decode layer only; the walk is over ids.
  std::vector<int32_t> ids;
  units->all_ids(ids);
  for (const int32_t id : ids) {
    if (!units->seek(id) || units->get_long("id_particella") != parcel) continue;
    const int32_t type = units->get_long("tipo_unar");
    std::vector<std::u16string> cells = {
        UnarDecodeDescription(*map_, type, "TIPO_UNAR", std::to_string(type), "", u"N.D."),
        units->get_wtext("AREA"),
        units->get_wtext("NUM_CEPPI"),
        UnarSpacingText(units->is_null("SESTO_SU_FILA"), units->get_wtext("SESTO_SU_FILA"),
                        units->is_null("SESTO_TRA_FILE"), units->get_wtext("SESTO_TRA_FILE")),
        units->get_wtext("ANNO_IMPI"),
        units->get_wtext("campagna"),
    };
    m_listUnar.InsertItem(kReportAppend, units->get_wtext("unar"), cells);
  }
}

void CInfoPart::FillPhotos(int32_t parcel) {
  m_listFoto.DeleteAllItems();
  map_layer* shots = map_ ? map_->find_layer("tv2_scatti") : nullptr;
  if (!shots) return;
  for (shots->first(); !shots->eof(); shots->next()) {
    const std::string file =
        photo_file_name(ws_.local_db_folder, parcel, shots->get_long("id_scatto"));
    if (!file_exists(file)) continue;
    const std::string when = shots->get_text("data_rec");
    m_listFoto.InsertItem(
        kReportAppend, shots->get_text("id_scatto"),
        std::vector<std::string>{shots->get_text("cod_tecnico"),
                                 when.empty() ? "" : format_date_text(when), file});
  }
}

void CInfoPart::FillDeclaredCrops(int32_t parcel) {
  m_listColture.DeleteAllItems();
  map_layer* crops = map_ ? map_->find_layer("dich_colt") : nullptr;
  if (!crops) return;
  for (crops->first(); !crops->eof(); crops->next()) {
    if (crops->get_long("id_particella") != parcel) continue;
    m_listColture.InsertItem(
        kReportAppend, crops->get_text("id_particella"),
        std::vector<std::string>{crops->get_text("cod_regi"), crops->get_text("supe_colt")});
  }
}

void CInfoPart::OnDblclkPhoto() {
  std::vector<int> rows;
  if (m_listFoto.GetSelectedItems(rows) == 0) return;
  const std::string file = m_listFoto.GetItemTextA(rows.front(), 3);
  if (!file_exists(file)) return;
  ui::OpenUrl(platform::cp1252_to_utf16(file));
}

void CInfoPart::OnClose() {
  if (map_layer* picked = map_ ? map_->find_layer("tuttopart_picked") : nullptr) picked->clear();
  EndDialog(ui::IDCANCEL);
}

void CInfoPart::OnCancel() { OnClose(); }

}  // namespace velmo
