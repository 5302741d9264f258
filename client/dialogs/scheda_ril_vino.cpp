#include "client/dialogs/scheda_ril_vino.h"

#include <algorithm>
#include <mutex>
#include <variant>
#include <vector>

#include "client/dialogs/browse_domande.h"
#include "client/dialogs/service_table.h"
#include "client/unar/tree_units.h"
#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"
#include "mapctl/spatial_ops.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kSurveyLayer = "rili_sche_vino";
constexpr std::string_view kLoadService = "load_rili_sche_vino_new";
constexpr std::string_view kBand = "ll_tmp";
constexpr std::string_view kHalfSpacing = "ll_tmp2";

struct fixed_item {
  const char16_t* text;
  int32_t code;
};
using fixed_list = std::vector<fixed_item>;

const fixed_list kEnte = {{u"0 - C.O. ORV", 0}, {u"1 - REGIONE", 1}};
const fixed_list kStato = {{u"1 - IN COLTIVAZIONE", 1}, {u"2 - ABBANDONATO", 2}};
const fixed_list kPali = {{u"0 - NON RILEVATO", 0},    {u"1 - LEGNO", 1},
                          {u"2 - CEMENTO", 2},         {u"3 - METALLO", 3},
                          {u"4 - ALTRO MATERIALE", 4}, {u"5 - NON PRESENTI", 5}};
const fixed_list kFili = {{u"0 - NON RILEVATO", 0},
                          {u"1 - METALLO FINO A 2mm", 1},
                          {u"2 - METALLO OLTRE 2mm", 2},
                          {u"3 - ALTRO MATERIALE", 3},
                          {u"4 - NON PRESENTI", 4}};
const fixed_list kPresenza = {
    {u"0 - NON RILEVATO", 0}, {u"1 - NON PRESENTI", 1}, {u"2 - PRESENTI", 2}};
const fixed_list kColtivazione = {{u"1 - SPECIALIZZATA", 1}, {u"2 - PROMISCUA", 2}};
const fixed_list kLavoro = {
    {u"0 - NUOVO IMPIANTO", 0}, {u"1 - SOVRAINNESTO", 1}, {u"2 - RINNOVO DELLE STRUTTURE", 2}};
const fixed_list kUsati = {{u"0 - NO", 0}, {u"1 - SI", 1}, {u"2 - IN PARTE", 2}};

struct fixed_binding {
  int32_t id;
  const fixed_list* items;
};
const fixed_binding kFixed[] = {
    {IDC_VINO_ENTE, &kEnte},           {IDC_VINO_STATO, &kStato},
    {IDC_VINO_PALI_TEST, &kPali},      {IDC_VINO_PALI_TESS, &kPali},
    {IDC_VINO_FILI, &kFili},           {IDC_VINO_ANCORAGGI, &kPresenza},
    {IDC_VINO_ACCESSORIE, &kPresenza}, {IDC_VINO_TIPO_COLT, &kColtivazione},
    {IDC_VINO_LAVORO, &kLavoro},       {IDC_VINO_PALI_USATI, &kUsati},
    {IDC_VINO_FILI_USATI, &kUsati},
};

struct decode_binding {
  int32_t id;
  const char* field;
  int32_t type;
};
const decode_binding kDecoded[] = {
    {IDC_VINO_IRRIGAZIONE, "FLAG_IRRI", 0},
    {IDC_VINO_FORMA, "VERA_FORM_ALLE", 1},
    {IDC_VINO_VARIETA, "COD_VARI_UNI", 1},
    {IDC_VINO_GIACITURA, "GIACITURA", 0},
};

// The coded fields of the card record in the order the services take them
// after "data_impi" and its integers (form_alle's list is the pruning).
struct coded_field {
  const char* name;
  int32_t id;  // 0: one of the edits
};
const coded_field kAfterPlanting[] = {
    {"sest_traf", 0},
    {"sest_sufi", 0},
    {"pali_test", IDC_VINO_PALI_TEST},
    {"pali_tess", IDC_VINO_PALI_TESS},
    {"dist_pali", 0},
    {"tipo_fili", IDC_VINO_FILI},
    {"pres_anco", IDC_VINO_ANCORAGGI},
    {"tipo_irri", IDC_VINO_IRRIGAZIONE},
    {"form_alle", IDC_VINO_POTATURA},
    {"vari_uvaa", IDC_VINO_VARIETA},
    {"vari_acce", IDC_VINO_ACCESSORIE},
    {"dens_cepp", 0},
    {"tipo_colt", IDC_VINO_TIPO_COLT},
    {"giac_terr", IDC_VINO_GIACITURA},
    {"tipo_lavo", IDC_VINO_LAVORO},
    {"pali_usat", IDC_VINO_PALI_USATI},
    {"fili_usat", IDC_VINO_FILI_USATI},
};

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ui::ControlKind;
    using ui::ctl;
    constexpr uint32_t kCombo = ui::CBS_DROPDOWNLIST | ui::CBS_SORT;
    constexpr uint32_t kDate = ui::DTS_SHOWNONE | ui::DTS_RIGHTALIGN;
    const auto label = [](const char16_t* text, int row, int col) {
      return ctl(ControlKind::Static, ui::IDC_STATIC, text).at(row, col);
    };
    const auto combo = [&](int32_t id, int row, int col) {
      return ctl(ControlKind::ComboBox, id, u"", kCombo).at(row, col).size(190);
    };
    const auto number = [](int32_t id, int row, int col, uint32_t more = 0) {
      return ctl(ControlKind::Edit, id, u"", ui::ES_NUMBER | more).at(row, col).size(90);
    };
    constexpr int32_t g = IDC_VINO_RISTRUTTURAZIONE;
    ui::DialogTemplate t;
    t.caption = u"Scheda rilievo VINO";
    t.controls = {
        label(u"Data campo:", 0, 0),
        ctl(ControlKind::DatePicker, IDC_VINO_DATA_CAMPO, u"", kDate).at(0, 1),
        label(u"Tecnico:", 0, 2),
        ctl(ControlKind::Edit, IDC_VINO_TECNICO, u"", ui::ES_UPPERCASE).at(0, 3).size(120),
        label(u"Ente:", 1, 0),
        combo(IDC_VINO_ENTE, 1, 1),
        label(u"Stato:", 1, 2),
        combo(IDC_VINO_STATO, 1, 3),
        label(u"Data impianto:", 2, 0),
        ctl(ControlKind::DatePicker, IDC_VINO_DATA_IMPIANTO, u"", kDate).at(2, 1),
        label(u"Tipo di coltivazione:", 2, 2),
        combo(IDC_VINO_TIPO_COLT, 2, 3),
        label(u"Sesto tra file:", 3, 0),
        number(IDC_VINO_SESTO_TRA, 3, 1),
        label(u"Sesto su fila:", 3, 2),
        number(IDC_VINO_SESTO_SU, 3, 3),
        label(u"Densit\u00E0 di ceppi per ha:", 4, 0),
        number(IDC_VINO_DENSITA, 4, 1, ui::ES_READONLY),
        label(u"Giacitura terreno:", 4, 2),
        combo(IDC_VINO_GIACITURA, 4, 3),
        label(u"Pali di testata:", 5, 0),
        combo(IDC_VINO_PALI_TEST, 5, 1),
        label(u"Pali di tessitura:", 5, 2),
        combo(IDC_VINO_PALI_TESS, 5, 3),
        label(u"Distanza pali sulla fila:", 6, 0),
        number(IDC_VINO_DIST_PALI, 6, 1),
        label(u"Fili di sostegno:", 6, 2),
        combo(IDC_VINO_FILI, 6, 3),
        label(u"Ancoraggi di testata:", 7, 0),
        combo(IDC_VINO_ANCORAGGI, 7, 1),
        label(u"Impianto di irrigazione:", 7, 2),
        combo(IDC_VINO_IRRIGAZIONE, 7, 3),
        label(u"Forma di allevamento:", 8, 0),
        combo(IDC_VINO_FORMA, 8, 1),
        label(u"Potatura:", 8, 2),
        combo(IDC_VINO_POTATURA, 8, 3),
        label(u"Variet\u00E0 d'uva:", 9, 0),
        combo(IDC_VINO_VARIETA, 9, 1),
        label(u"Variet\u00E0 accessorie:", 9, 2),
        combo(IDC_VINO_ACCESSORIE, 9, 3),
        ctl(ControlKind::GroupBox, g, u"Ristrutturazione Vigneti").at(10, 0).span(1, 4),
        label(u"Lavoro effettuato:", 0, 0).in(g),
        combo(IDC_VINO_LAVORO, 0, 1).in(g),
        label(u"Utilizzo pali usati:", 1, 0).in(g),
        combo(IDC_VINO_PALI_USATI, 1, 1).in(g),
        label(u"Utilizzo fili usati:", 1, 2).in(g),
        combo(IDC_VINO_FILI_USATI, 1, 3).in(g),
        label(u"Cod. Domanda:", 2, 0).in(g),
        ctl(ControlKind::Edit, IDC_VINO_DOMANDA, u"", ui::ES_READONLY).at(2, 1).in(g),
        ctl(ControlKind::Button, IDC_VINO_IMPOSTA, u"imposta").at(2, 2).in(g),
        label(u"Appezzamento:", 3, 0).in(g),
        ctl(ControlKind::Edit, IDC_VINO_APPEZZAMENTO, u"", ui::ES_READONLY).at(3, 1).in(g),
        ctl(ControlKind::Button, IDC_VINO_SVUOTA, u"svuota").at(3, 2).in(g),
        ctl(ControlKind::Button, IDC_VINO_ARCHIVIA, u"Archivia").at(11, 1),
        ctl(ControlKind::Button, ui::IDOK, u"Salva", ui::BS_DEFPUSHBUTTON).at(11, 2),
        ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(11, 3),
    };
    ui::resources::add_dialog(IDD_SCHEDA_RIL_VINO, std::move(t));
  });
}

// Selects the first item whose code is `code`; false (selection kept)
// when none has it.
bool select_code(ui::ComboBox& box, int32_t code) {
  for (int i = 0; i < box.GetCount(); ++i)
    if (box.GetItemData(i) == code) {
      box.SetCurSel(i);
      return true;
    }
  return false;
}

// A date text "YYYYMMDD..." as a date; the empty date for a shorter text.
ui::Date date_of(std::string_view text) {
  if (text.size() < 8) return {};
  return {string_to_int(text.substr(0, 4)), string_to_int(text.substr(4, 2)),
          string_to_int(text.substr(6, 2))};
}

// The compact date-time text of a picker's date, the day replaced when
// `day` is given; "" for the empty state.
std::string compact(const ui::Date& d, const char* day = nullptr) {
  if (d.empty()) return "";
  return std::to_string(d.year) + lpad_zero(std::to_string(d.month), 2) +
         (day ? std::string(day) : lpad_zero(std::to_string(d.day), 2)) + "000000";
}

void put_date_or_null(bin_store& params, const std::string& text) {
  if (text.empty()) params.put_null();
  else params.put_date(text);
}

// The blob of a polygon geometry, or of a polygon without contours.
std::vector<uint8_t> polygon_blob(const geometry_value* g, double& area) {
  area = 0;
  if (g)
    if (const auto* p = std::get_if<polygon>(g)) {
      geometry_value copy = *p;
      std::vector<uint8_t> blob = geometry_to_new_blob(geometry_kind::polygon, copy);
      if (!blob.empty()) {
        area = polygon_area(*p);
        return blob;
      }
    }
  return {4, 0, 0, 0, 0};
}

}  // namespace

int32_t VineDensity(int32_t between_rows, int32_t along_row) {
  if (between_rows <= 0 || along_row <= 0) return 0;
  return int32_t(10000.0 / ((between_rows / 100.0) * (along_row / 100.0)) + 0.5);
}

int PruningIndex(int32_t training_form, int count) {
  int index = 0;
  if (training_form == 1 || training_form == 3 || training_form == 4) index = 1;
  else if (training_form == 2) index = count - 1;
  return index >= 0 && index < count ? index : -1;
}

VELMO_BEGIN_MESSAGE_MAP(CSchedaRilVino, ui::Dialog)
ui::on_cbn_selchange(IDC_VINO_FORMA, &CSchedaRilVino::OnTrainingChanged),
    ui::on_en_change(IDC_VINO_SESTO_TRA, &CSchedaRilVino::OnSpacingChanged),
    ui::on_en_change(IDC_VINO_SESTO_SU, &CSchedaRilVino::OnSpacingChanged),
    ui::on_bn_clicked(IDC_VINO_IMPOSTA, &CSchedaRilVino::OnImposta),
    ui::on_bn_clicked(IDC_VINO_SVUOTA, &CSchedaRilVino::OnSvuota),
    ui::on_bn_clicked(IDC_VINO_ARCHIVIA, &CSchedaRilVino::OnArchivia),
    VELMO_END_MESSAGE_MAP()

        CSchedaRilVino::CSchedaRilVino(rilievo_context context, int32_t card_id, int32_t record_id)
    : Dialog((register_template(), IDD_SCHEDA_RIL_VINO), nullptr),
      context_(std::move(context)),
      card_id_(card_id),
      record_id_(record_id) {
  field_date = planting_date = date_of(current_date_text());
}

void CSchedaRilVino::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_DateTime(dx, IDC_VINO_DATA_CAMPO, field_date);
  ui::DDX_DateTime(dx, IDC_VINO_DATA_IMPIANTO, planting_date);
  ui::DDX_Text(dx, IDC_VINO_TECNICO, technician);
  ui::DDX_Text(dx, IDC_VINO_DIST_PALI, pole_distance);
  ui::DDX_Text(dx, IDC_VINO_SESTO_SU, along_row);
  ui::DDX_Text(dx, IDC_VINO_SESTO_TRA, between_rows);
  ui::DDX_Text(dx, IDC_VINO_DENSITA, density);
  ui::DDX_Text(dx, IDC_VINO_DOMANDA, application_code);
  ui::DDX_Text(dx, IDC_VINO_APPEZZAMENTO, plot);
}

std::u16string CSchedaRilVino::Text(std::string_view section, std::string_view key,
                                    std::u16string_view def) const {
  return context_.catalogue ? context_.catalogue->get_wstring(key, def, section)
                            : std::u16string(def);
}

void CSchedaRilVino::Warn(std::string_view key, std::u16string_view def) {
  ui::MessageBox(this, Text("warning", key, def), Text("GLOBAL", "lbl_error", u"Attenzione"),
                 ui::MB_ICONWARNING | ui::MB_OK);
}

int32_t CSchedaRilVino::Code(int32_t id) const {
  const auto* box = const_cast<CSchedaRilVino*>(this)->Item<ui::ComboBox>(id);
  const int sel = box ? box->GetCurSel() : -1;
  return sel < 0 ? -1 : int32_t(box->GetItemData(sel));
}

bool CSchedaRilVino::OnInitDialog() {
  Dialog::OnInitDialog();
  writing_ = true;
  FillLists();
  if (context_.survey_date.size() >= 8) field_date = date_of(context_.survey_date);
  if (!context_.survey_technician.empty()) technician = to_wide(context_.survey_technician);
  UpdateData(false);
  if (card_id_ != 0) LoadCard();
  if (ui::Wnd* w = GetDlgItem(IDC_VINO_ARCHIVIA)) w->ShowWindow(card_id_ != 0);
  if (context_.lock_id != 0)
    for (int32_t id : {IDC_VINO_ARCHIVIA, int32_t(ui::IDOK)})
      if (ui::Wnd* w = GetDlgItem(id)) w->ShowWindow(false);
  writing_ = false;
  return true;
}

void CSchedaRilVino::FillLists() {
  for (const fixed_binding& f : kFixed) {
    auto* box = Item<ui::ComboBox>(f.id);
    box->ResetContent();
    for (const fixed_item& item : *f.items) box->SetItemData(box->AddString(item.text), item.code);
    box->SetCurSel(0);
  }
  for (const decode_binding& d : kDecoded) {
    auto* box = Item<ui::ComboBox>(d.id);
    box->ResetContent();
    std::vector<UnarDecodeEntry> entries;
    UnarDecodeList(*context_.map, d.type, d.field, "0", entries);
    for (const UnarDecodeEntry& e : entries)
      box->SetItemData(box->AddString(to_wide(e.code) + u" - " + to_wide(e.description)),
                       string_to_int(e.code));
    box->SetCurSel(0);
  }
  FillPruning();
}

void CSchedaRilVino::FillPruning() {
  auto* box = Item<ui::ComboBox>(IDC_VINO_POTATURA);
  const int32_t form = Code(IDC_VINO_FORMA);
  box->ResetContent();
  std::vector<UnarDecodeEntry> entries;
  UnarDecodeList(*context_.map, 1, "FORMA_ALL", std::to_string(form), entries);
  for (const UnarDecodeEntry& e : entries)
    box->SetItemData(box->AddString(to_wide(e.code) + u" - " + to_wide(e.description)),
                     string_to_int(e.code));
  box->SetCurSel(PruningIndex(form, box->GetCount()));
}

void CSchedaRilVino::OnTrainingChanged() { FillPruning(); }

// Read straight from the two edits: an edit being emptied while typing is
// no refusal, only no density yet.
void CSchedaRilVino::OnSpacingChanged() {
  if (writing_) return;
  const int32_t rows = string_to_int(GetDlgItemText(IDC_VINO_SESTO_TRA));
  const int32_t along = string_to_int(GetDlgItemText(IDC_VINO_SESTO_SU));
  if (rows <= 0 || along <= 0) return;
  density = VineDensity(rows, along);
  writing_ = true;
  SetDlgItemText(IDC_VINO_DENSITA, int_to_wstring(density));
  writing_ = false;
}

void CSchedaRilVino::LoadCard() {
  map_control& map = *context_.map;
  bin_store params = bin_store::init_marked();
  params.put_int(card_id_);
  params.finish();
  service_reply* reply =
      map.execute_service(1, context_.server_id, kMainApplication, kLoadService, &params, "");
  if (!reply) return;
  // The service layer of the main connection ("svc:gis:..." as the program tags it).
  server_session* session = map.find_server_id(context_.server_id);
  server_connection* main = session ? session->find_application(kMainApplication) : nullptr;
  const std::string layer =
      "svc:" + (main ? main->tag : std::string("gis")) + ":" + std::string(kLoadService);
  if (!map.wait_replies_default_caption()) return;
  map_layer* l = map.find_layer(layer);
  if (!l) return;
  l->first();
  if (l->eof()) return;
  field_date = l->is_null("data_camp") ? ui::Date{} : date_of(l->get_text("data_camp"));
  technician = l->get_wtext("codi_tecn");
  select_code(*Item<ui::ComboBox>(IDC_VINO_ENTE), l->get_long("codi_ente"));
  select_code(*Item<ui::ComboBox>(IDC_VINO_STATO), l->get_long("stat_colt"));
  planting_date = l->is_null("data_impi") ? ui::Date{} : date_of(l->get_text("data_impi"));
  for (const coded_field& f : kAfterPlanting) {
    if (std::string_view(f.name) == "form_alle" &&
        select_code(*Item<ui::ComboBox>(IDC_VINO_FORMA), l->get_long("vera_form_alle")))
      FillPruning();
    if (f.id != 0) select_code(*Item<ui::ComboBox>(f.id), l->get_long(f.name));
  }
  between_rows = l->get_long("sest_traf");
  along_row = l->get_long("sest_sufi");
  pole_distance = l->get_long("dist_pali");
  density = l->get_long("dens_cepp");
  application_code = l->get_wtext("codi_doma");
  plot = l->get_wtext("nume_appe");
  UpdateData(false);
}

void CSchedaRilVino::OnImposta() {
  int32_t record = record_id_;
  if (card_id_ != 0) {
    record = 0;
    if (map_layer* l = context_.map->find_layer(kSurveyLayer))
      for (l->first(); !l->eof() && record == 0; l->next())
        if (l->get_long("iden_sche") == card_id_) record = l->current_id();
  }
  if (record == 0) return;
  if (!UpdateData(true)) return;
  CBrowseDomande browser(context_, record);
  if (browser.DoModal() != ui::IDOK) return;
  application_code = browser.application_code;
  plot = browser.plot;
  UpdateData(false);
}

void CSchedaRilVino::OnSvuota() {
  if (!UpdateData(true)) return;
  application_code.clear();
  plot.clear();
  UpdateData(false);
}

void CSchedaRilVino::PutCardValues(bin_store& params) {
  put_date_or_null(params, compact(field_date));
  params.put_string(to_narrow(technician));
  params.put_int(Code(IDC_VINO_ENTE));
  params.put_int(Code(IDC_VINO_STATO));
  put_date_or_null(params, compact(planting_date, "01"));
  int32_t pruning = Code(IDC_VINO_POTATURA);
  if (pruning == 0) {
    auto* box = Item<ui::ComboBox>(IDC_VINO_POTATURA);
    const int index = PruningIndex(Code(IDC_VINO_FORMA), box->GetCount());
    pruning = index < 0 ? -1 : int32_t(box->GetItemData(index));
  }
  for (const coded_field& f : kAfterPlanting) {
    const std::string_view name = f.name;
    if (name == "sest_traf") params.put_int(between_rows);
    else if (name == "sest_sufi") params.put_int(along_row);
    else if (name == "dist_pali") params.put_int(pole_distance);
    else if (name == "dens_cepp") params.put_int(density);
    else if (name == "form_alle") params.put_int(pruning);
    else params.put_int(Code(f.id));
  }
}

bool CSchedaRilVino::PutNewCardShapes(bin_store& params, bool polygon_only) {
  map_control& map = *context_.map;
  map_layer* survey = map.find_layer(kSurveyLayer);
  if (!survey || !survey->seek(record_id_)) return false;
  double area = 0;
  if (polygon_only) {
    const std::vector<uint8_t> blob = polygon_blob(survey->current_geometry(), area);
    params.put_blob(blob.data(), uint32_t(blob.size()));
    return true;
  }
  for (std::string_view name : {kBand, kHalfSpacing}) map.remove_layer(name);
  map_layer* band = map.add_layer(kBand, geometry_kind::polygon);
  map_layer* half = map.add_layer(kHalfSpacing, geometry_kind::polygon);
  band->clear();
  half->clear();
  survey->seek(record_id_);
  survey->copy_current_to(*band);
  band->offset_polygons(0, 3.0);
  survey->seek(record_id_);
  survey->copy_current_to(*half);
  half->offset_polygons(0, std::min(between_rows / 2, 300) / 100.0);
  layer_difference(*band, half, kDefaultClipTolerance);
  for (map_layer* l : {band, half}) {
    l->first();
    const std::vector<uint8_t> blob =
        polygon_blob(l->eof() ? nullptr : l->current_geometry(), area);
    params.put_blob(blob.data(), uint32_t(blob.size()));
    params.put_double(area);
  }
  for (std::string_view name : {kBand, kHalfSpacing}) map.remove_layer(name);
  return true;
}

bool CSchedaRilVino::Send(std::string_view service, const bin_store& params) {
  map_control& map = *context_.map;
  service_reply* reply =
      map.execute_service(2, context_.server_id, kMainApplication, service, &params, "");
  if (!reply) return false;
  map.set_reply_handling(reply->id, "execute_service", false, "", kDefaultWaitCaption, "");
  return map.wait_replies_default_caption();
}

void CSchedaRilVino::OnOK() {
  if (!UpdateData(true)) return;
  density = VineDensity(between_rows, along_row);
  if (to_narrow(technician).empty()) {
    Warn("err_tecn_rilievo", u"Il tecnico \u00E8 obbligatorio!");
    return;
  }
  if (between_rows <= 0) {
    Warn("err_sesto_rilievo", u"Il sesto tra file dev'essere maggiore di 0!");
    return;
  }
  bin_store params = bin_store::init_marked();
  if (card_id_ == 0 && !PutNewCardShapes(params, true)) {
    Warn("err_salva_rilievo", u"Salvataggio rilievo non riuscito!");
    return;
  }
  PutCardValues(params);
  if (card_id_ == 0) PutNewCardShapes(params, false);
  if (application_code.empty()) params.put_null();
  else params.put_string(to_narrow(application_code));
  const std::string plot_text = to_narrow(plot);
  if (plot_text.empty() || plot_text[0] < '0' || plot_text[0] > '9') params.put_null();
  else params.put_long(string_to_int(plot_text));
  if (card_id_ != 0) params.put_int(card_id_);
  params.finish();
  const bool stored =
      Send(card_id_ != 0 ? "aggiorna_rili_sche_vino_new" : "inserisci_rili_sche_vino_new", params);
  params.reset();
  if (stored) EndDialog(ui::IDOK);
  else Warn("err_salva_rilievo", u"Salvataggio rilievo non riuscito!");
}

void CSchedaRilVino::OnArchivia() {
  bin_store params = bin_store::init_marked();
  params.put_int(card_id_);
  params.finish();
  const bool archived = Send("scadi_rili_sche_vino", params);
  params.reset();
  if (archived) EndDialog(ui::IDOK);
  else Warn("err_archivia_rilievo", u"Archiviazione rilievo non riuscita!");
}

}  // namespace velmo
