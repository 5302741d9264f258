#include "registry/person_editor.h"

#include <cstring>
#include <ctime>

#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_layer.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"
#include "registry/control_helpers.h"
#include "registry/field_checks.h"
#include "registry/peoplebook_resources.h"
#include "registry/personal_image.h"
#include "registry/profile_context.h"
#include "registry/searches.h"

namespace velmo {

namespace ui = platform::ui;

const std::array<const char*, kPersonFieldCount> kPersonFields = {
    "COGNOME",
    "NOME",
    "CF_SOGGETTO",
    "SESSO",
    "DATA_NASCITA",
    "COMU_NASCITA",
    "DENOCOMU_NASCITA",
    "PROV_NASCITA",
    "CAP_NASCITA",
    "COMU_RESIDENZA",
    "DENOCOMU_RESIDENZA",
    "PROV_RESIDENZA",
    "CAP_RESIDENZA",
    "TIPOVIA_RESIDENZA",
    "VIA_RESIDENZA",
    "NCIV_RESIDENZA",
    "COMU_DOMICILIO",
    "DENOCOMU_DOMICILIO",
    "PROV_DOMICILIO",
    "CAP_DOMICILIO",
    "TIPOVIA_DOMICILIO",
    "VIA_DOMICILIO",
    "NCIV_DOMICILIO",
    "EMAIL",
    "SITOWEB",
    "CELLULARE",
    "TEL_CASA",
    "TEL_UFFICIO",
    "FAX",
    "MSN",
    "SKYPE",
    "URL",
};

namespace {

constexpr ui::Colour kWhite{255, 255, 255};

// The edit of each record field that has one (SESSO and DATA_NASCITA are
// the sex list and the date picker).
struct field_control {
  const char* field;
  int32_t id;
  int limit;  // 0: none
};

constexpr field_control kControls[] = {
    {"COGNOME", IDC_PERS_COGNOME, 50},
    {"NOME", IDC_PERS_NOME, 50},
    {"CF_SOGGETTO", IDC_PERS_CF, 16},
    {"COMU_NASCITA", IDC_NASC_CODICE, 0},
    {"DENOCOMU_NASCITA", IDC_NASC_COMUNE, 0},
    {"PROV_NASCITA", IDC_NASC_PROV, 0},
    {"CAP_NASCITA", IDC_NASC_CAP, 5},
    {"COMU_RESIDENZA", IDC_RES_CODICE, 0},
    {"DENOCOMU_RESIDENZA", IDC_RES_COMUNE, 0},
    {"PROV_RESIDENZA", IDC_RES_PROV, 0},
    {"CAP_RESIDENZA", IDC_RES_CAP, 5},
    {"TIPOVIA_RESIDENZA", IDC_RES_TIPOVIA, 0},
    {"VIA_RESIDENZA", IDC_RES_VIA, 0},
    {"NCIV_RESIDENZA", IDC_RES_NCIV, 0},
    {"COMU_DOMICILIO", IDC_DOM_CODICE, 0},
    {"DENOCOMU_DOMICILIO", IDC_DOM_COMUNE, 0},
    {"PROV_DOMICILIO", IDC_DOM_PROV, 0},
    {"CAP_DOMICILIO", IDC_DOM_CAP, 5},
    {"TIPOVIA_DOMICILIO", IDC_DOM_TIPOVIA, 0},
    {"VIA_DOMICILIO", IDC_DOM_VIA, 0},
    {"NCIV_DOMICILIO", IDC_DOM_NCIV, 0},
    {"EMAIL", IDC_EMAIL, 50},
    {"SITOWEB", IDC_SITOWEB, 255},
    {"CELLULARE", IDC_CELLULARE, 15},
    {"TEL_CASA", IDC_TEL_CASA, 15},
    {"TEL_UFFICIO", IDC_TEL_UFFICIO, 15},
    {"FAX", IDC_FAX, 15},
    {"MSN", IDC_PERS_MSN, 50},
    {"SKYPE", IDC_PERS_SKYPE, 50},
    {"URL", IDC_PERS_URL, 255},
};

int32_t control_of(const char* field) {
  for (const field_control& c : kControls)
    if (std::strcmp(c.field, field) == 0) return c.id;
  return 0;
}

// The controls of a place group; 0 where the group has none.
struct place_group {
  int32_t search, code, name, province, cap, cap_search, clear, type, street, street_search;
};

constexpr place_group kGroups[] = {
    {IDC_NASC_CERCA, IDC_NASC_CODICE, IDC_NASC_COMUNE, IDC_NASC_PROV, IDC_NASC_CAP,
     IDC_NASC_CERCA_CAP, IDC_NASC_CANCELLA, 0, 0, 0},
    {IDC_RES_CERCA, IDC_RES_CODICE, IDC_RES_COMUNE, IDC_RES_PROV, IDC_RES_CAP, IDC_RES_CERCA_CAP,
     IDC_RES_CANCELLA, IDC_RES_TIPOVIA, IDC_RES_VIA, IDC_RES_CERCA_VIA},
    {IDC_DOM_CERCA, IDC_DOM_CODICE, IDC_DOM_COMUNE, IDC_DOM_PROV, IDC_DOM_CAP, IDC_DOM_CERCA_CAP,
     IDC_DOM_CANCELLA, IDC_DOM_TIPOVIA, IDC_DOM_VIA, IDC_DOM_CERCA_VIA},
};

const place_group* group_of(int32_t id) {
  for (const place_group& g : kGroups)
    if (id == g.search || id == g.cap_search || id == g.clear || (id != 0 && id == g.street_search))
      return &g;
  return nullptr;
}

// Today as YYYYMMDD, in local time.
int today_number() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);  // UI thread only
  return (local->tm_year + 1900) * 10000 + (local->tm_mon + 1) * 100 + local->tm_mday;
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(AddEditSoggetto, Dialog)
  ui::on_command_range(IDC_NASC_CERCA, IDC_NASC_CERCA, &AddEditSoggetto::OnComune),
  ui::on_command_range(IDC_RES_CERCA, IDC_RES_CERCA, &AddEditSoggetto::OnComune),
  ui::on_command_range(IDC_DOM_CERCA, IDC_DOM_CERCA, &AddEditSoggetto::OnComune),
  ui::on_command_range(IDC_NASC_CERCA_CAP, IDC_NASC_CERCA_CAP, &AddEditSoggetto::OnCap),
  ui::on_command_range(IDC_RES_CERCA_CAP, IDC_RES_CERCA_CAP, &AddEditSoggetto::OnCap),
  ui::on_command_range(IDC_DOM_CERCA_CAP, IDC_DOM_CERCA_CAP, &AddEditSoggetto::OnCap),
  ui::on_command_range(IDC_RES_CERCA_VIA, IDC_RES_CERCA_VIA, &AddEditSoggetto::OnVia),
  ui::on_command_range(IDC_DOM_CERCA_VIA, IDC_DOM_CERCA_VIA, &AddEditSoggetto::OnVia),
  ui::on_command_range(IDC_NASC_CANCELLA, IDC_NASC_CANCELLA, &AddEditSoggetto::OnCancella),
  ui::on_command_range(IDC_RES_CANCELLA, IDC_RES_CANCELLA, &AddEditSoggetto::OnCancella),
  ui::on_command_range(IDC_DOM_CANCELLA, IDC_DOM_CANCELLA, &AddEditSoggetto::OnCancella),
  ui::on_command(IDC_COPIA_RESIDENZA, &AddEditSoggetto::OnCopiaResidenza),
  ui::on_command(IDC_PERS_SITO_BTN, &AddEditSoggetto::OnSitoWeb),
  ui::on_command(IDC_PERS_APRI_BTN, &AddEditSoggetto::OnApriImmagine),
  ui::on_command(IDC_PERS_SCARICA_BTN, &AddEditSoggetto::OnScaricaImmagine),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    AddEditSoggetto::AddEditSoggetto(profile_context& context, ui::Wnd* parent)
    : Dialog(IDD_ADD_EDIT_SOGGETTO, parent), context_(context) {}

int AddEditSoggetto::field_index(const char* name) {
  for (size_t i = 0; i < kPersonFields.size(); ++i)
    if (std::strcmp(kPersonFields[i], name) == 0) return int(i);
  return -1;
}

void AddEditSoggetto::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_COPIA_RESIDENZA, copy_);
  ui::DDX_Control(dx, IDC_NASC_CANCELLA, clear_birth_);
  ui::DDX_Control(dx, IDC_RES_CANCELLA, clear_residence_);
  ui::DDX_Control(dx, IDC_DOM_CANCELLA, clear_domicile_);
  ui::DDX_Control(dx, IDC_PERS_SITO_BTN, site_);
  ui::DDX_Control(dx, IDC_PERS_APRI_BTN, open_image_);
  ui::DDX_Control(dx, IDC_PERS_SCARICA_BTN, download_);
}

bool AddEditSoggetto::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  ui::WaitCursor wait;
  SetWindowText(std::string(creation ? "Nuovo soggetto anagrafico (utente "
                                     : "Modifica soggetto anagrafico (utente ") +
                to_upper(context_.user()) + ")");
  set_framework_button(*this, ui::IDOK, IDI_CONFERMA, u"Conferma",
                       creation ? u"Conferma la creazione di un nuovo soggetto anagrafico"
                                : u"Conferma la modifica di un nuovo soggetto anagrafico");
  set_framework_button(*this, ui::IDCANCEL, IDI_ANNULLA, u"Annulla",
                       creation ? u"Annulla la creazione del soggetto anagrafico"
                                : u"Annulla la modifica del soggetto anagrafico");
  const std::pair<CImageButton*, std::pair<int32_t, const char16_t*>> buttons[] = {
      {&copy_, {IDB_COPIA, u"Domicilio = Residenza"}},
      {&clear_birth_, {IDB_CANCELLA, u"Annulla la selezione del comune di nascita"}},
      {&clear_residence_, {IDB_CANCELLA, u"Annulla la selezione del comune di residenza"}},
      {&clear_domicile_, {IDB_CANCELLA, u"Annulla la selezione del comune di domicilio"}},
      {&download_, {IDB_SCARICA, u"Scarica immagine personale e visualizzala"}},
      {&open_image_, {IDB_WEB, u"Visualizza immagine personale direttamente dal web"}},
      {&site_, {IDB_SITO, u"Visualizza sito web"}},
  };
  for (const auto& [button, look] : buttons) {
    button->SetBitmap(look.first, kWhite);
    button->SetToolTipText(look.second);
  }
  for (const field_control& c : kControls)
    if (auto* edit = Item<ui::Edit>(c.id); edit && c.limit > 0) edit->SetLimitText(c.limit);
  auto* sex = Item<ui::ComboBox>(IDC_PERS_SESSO);
  if (sex) {
    sex->AddString(std::string("M - Maschio"));
    sex->AddString(std::string("F - Femmina"));
    sex->SetCurSel(0);
  }
  if (!creation) {
    if (auto* tax_code = Item<ui::Edit>(IDC_PERS_CF)) {
      // The toolkit draws a read-only edit as an editable one; the dialog's
      // face behind the code tells it cannot be changed.
      tax_code->SetReadOnly(true);
      tax_code->SetColours(ui::GetSysColor(ui::COLOR_WINDOWTEXT), ui::GetSysColor(ui::COLOR_BTNFACE));
    }
    for (const field_control& c : kControls) SetField(c.id, at(c.field));
    if (sex) sex->SetCurSel(to_upper(at("SESSO")) == "M" ? 0 : 1);
    if (auto* date = Item<ui::DateTimeCtrl>(IDC_PERS_DATA))
      set_date_picker(*date, at("DATA_NASCITA"));
  }
  return true;
}

std::string AddEditSoggetto::Field(int32_t id, bool upper) const {
  const ui::Wnd* w = GetDlgItem(id);
  return w ? read_field_text(*w, upper) : std::string();
}

void AddEditSoggetto::SetField(int32_t id, const std::string& text) {
  if (ui::Wnd* w = GetDlgItem(id)) set_field_text(*w, text);
}

void AddEditSoggetto::OnComune(int32_t id) {
  const place_group* g = group_of(id);
  if (!g) return;
  RicercaComune search(context_, this);
  search.comune = Field(g->name);
  if (search.DoModal() != ui::IDOK) return;
  // "CODE NAME PR": the code's four characters, the province's two.
  const std::string& chosen = search.comune;
  if (chosen.size() < 8) return;
  SetField(g->code, chosen.substr(0, 4));
  SetField(g->name, chosen.substr(5, chosen.size() - 8));
  SetField(g->province, chosen.substr(chosen.size() - 2));
  const std::string name = Field(g->name);
  if (name.empty()) return;
  bin_store params(1);
  params.put_string(name);
  params.finish();
  map_layer* reply = context_.query_service("getCAPfromComune", &params);
  if (reply && reply->count() > 0) {
    reply->first();
    SetField(g->cap, reply->get_text("CAP"));
  }
}

void AddEditSoggetto::OnCap(int32_t id) {
  const place_group* g = group_of(id);
  if (!g) return;
  RicercaCAP search(context_, this);
  search.filtro = Field(g->name);
  if (search.DoModal() == ui::IDOK) SetField(g->cap, search.cap);
}

void AddEditSoggetto::OnVia(int32_t id) {
  const place_group* g = group_of(id);
  if (!g || !g->street) return;
  RicercaVIE search(context_, this);
  search.comune = Field(g->name);
  if (search.DoModal() != ui::IDOK) return;
  SetField(g->type, search.tipo_via);
  SetField(g->street, search.via);
}

void AddEditSoggetto::OnCancella(int32_t id) {
  const place_group* g = group_of(id);
  if (!g || !context_.show_message("conf_canc", ui::MB_YESNO | ui::MB_ICONQUESTION)) return;
  SetField(g->code, "");
  SetField(g->name, "");
  SetField(g->province, "");
}

void AddEditSoggetto::OnCopiaResidenza() {
  if (!context_.show_message("conf_copy", ui::MB_YESNO | ui::MB_ICONQUESTION)) return;
  // The domicile's province display stays as it is.
  const std::pair<int32_t, int32_t> copies[] = {
      {IDC_RES_COMUNE, IDC_DOM_COMUNE},   {IDC_RES_CODICE, IDC_DOM_CODICE},
      {IDC_RES_CAP, IDC_DOM_CAP},         {IDC_RES_VIA, IDC_DOM_VIA},
      {IDC_RES_TIPOVIA, IDC_DOM_TIPOVIA}, {IDC_RES_NCIV, IDC_DOM_NCIV},
  };
  for (const auto& [from, to] : copies) SetField(to, Field(from));
}

void AddEditSoggetto::OnSitoWeb() { open_web_address(context_, Field(IDC_SITOWEB)); }
void AddEditSoggetto::OnApriImmagine() { open_web_address(context_, Field(IDC_PERS_URL)); }
void AddEditSoggetto::OnScaricaImmagine() {
  download_personal_image(context_, this, Field(IDC_PERS_URL));
}

void AddEditSoggetto::AddStreet(int32_t code, int32_t type, int32_t street) {
  const std::string values[] = {Field(code), Field(type, true), Field(street, true)};
  for (const std::string& v : values)
    if (v.empty()) return;
  bin_store params(1);
  for (const std::string& v : values) params.put_string(v);
  params.finish();
  context_.run_service("insert_via", &params, false);  // a failure is silent
}

void AddEditSoggetto::OnOK() {
  const std::string surname = Field(IDC_PERS_COGNOME);
  const std::string name = Field(IDC_PERS_NOME);
  const std::string tax_code = Field(IDC_PERS_CF);
  const std::string tax_code_error = check_tax_code(tax_code);
  const std::pair<const std::string*, const char*> required[] = {
      {&surname, "cognome_vuoto"}, {&name, "nome_vuoto"}, {&tax_code, "cf_vuoto"}};
  for (const auto& [text, key] : required) {
    if (text->empty()) {
      context_.show_message(key, ui::MB_ICONWARNING);
      return;
    }
  }
  if (creation && !tax_code_error.empty()) {
    context_.show_message("Codice fiscale: " + tax_code_error, ui::MB_OK);
    return;
  }
  const auto* picker = Item<ui::DateTimeCtrl>(IDC_PERS_DATA);
  const std::string birth = picker ? date_picker_text(*picker) : std::string();
  const int birth_number = birth.size() == 10 ? std::stoi(birth.substr(6, 4)) * 10000 +
                                                    std::stoi(birth.substr(3, 2)) * 100 +
                                                    std::stoi(birth.substr(0, 2))
                                              : 0;
  if (Field(IDC_NASC_CODICE).empty()) {
    context_.show_message("comu_nasc_empty", ui::MB_ICONWARNING);
    return;
  }
  if (Field(IDC_NASC_CAP).empty()) {
    context_.show_message("cap_nasc_empty", ui::MB_ICONWARNING);
    return;
  }
  if (birth_number >= today_number()) {
    context_.show_message("data_nasc_is_now", ui::MB_ICONWARNING);
    return;
  }
  const std::pair<int32_t, const char*> optional[] = {
      {IDC_RES_COMUNE, "Comune di residenza vuoto!"},
      {IDC_RES_CAP, "CAP del comune di residenza vuoto!"},
      {IDC_RES_TIPOVIA, "Prefisso indirizzo di residenza vuoto!"},
      {IDC_RES_VIA, "Indirizzo di residenza vuoto!"},
      {IDC_RES_NCIV, "Numero civico di residenza vuoto!"},
      {IDC_DOM_COMUNE, "Comune di domicilio vuoto!"},
      {IDC_DOM_CAP, "CAP del comune di domicilio vuoto!"},
      {IDC_DOM_TIPOVIA, "Prefisso indirizzo di domicilio vuoto!"},
      {IDC_DOM_VIA, "Indirizzo di domicilio vuoto!"},
      {IDC_DOM_NCIV, "Numero civico di domicilio vuoto!"},
      {IDC_EMAIL, "E-mail vuota!"},
  };
  std::string missing;
  for (const auto& [id, line] : optional)
    if (Field(id).empty()) missing += std::string(line) + "\n";
  if (!missing.empty() &&
      !context_.show_message("ATTENZIONE:\n\n" + missing + "\nVuoi proseguire ugualmente?",
                             ui::MB_YESNO | ui::MB_ICONQUESTION))
    return;

  const auto* sex_list = Item<ui::ComboBox>(IDC_PERS_SESSO);
  const std::string sex_text = sex_list ? combo_selection_text(*sex_list) : std::string();
  const std::string sex = sex_text.substr(0, 1);
  // Street type, street and house number go upper-cased.
  auto text = [&](const char* field) {
    const std::string f = field;
    const bool upper = starts_with(f, "TIPOVIA") || starts_with(f, "VIA") || starts_with(f, "NCIV");
    return Field(control_of(field), upper);
  };
  bin_store params(1);
  bool saved;
  if (creation) {
    params.put_string(to_upper(surname));
    params.put_string(to_upper(name));
    params.put_string(to_upper(tax_code));
    params.put_string(sex);
    params.put_string(birth);
    for (const char* f : {"COMU_NASCITA",
                          "CAP_NASCITA",
                          "COMU_RESIDENZA",
                          "CAP_RESIDENZA",
                          "TIPOVIA_RESIDENZA",
                          "VIA_RESIDENZA",
                          "NCIV_RESIDENZA",
                          "COMU_DOMICILIO",
                          "CAP_DOMICILIO",
                          "TIPOVIA_DOMICILIO",
                          "VIA_DOMICILIO",
                          "NCIV_DOMICILIO",
                          "EMAIL",
                          "CELLULARE",
                          "TEL_CASA",
                          "TEL_UFFICIO",
                          "FAX",
                          "SITOWEB",
                          "MSN",
                          "SKYPE",
                          "URL"})
      params.put_string(text(f));
    params.finish();
    saved = context_.run_service("insert_soggetto", &params, false);
    if (saved) at("CF_SOGGETTO") = to_upper(tax_code);
    else context_.show_message("insert_err", ui::MB_ICONERROR);
  } else {
    params.put_string(surname);
    params.put_string(name);
    params.put_string(sex);
    params.put_string(birth);
    for (const char* f : {"COMU_NASCITA",
                          "CAP_NASCITA",
                          "COMU_RESIDENZA",
                          "CAP_RESIDENZA",
                          "VIA_RESIDENZA",
                          "NCIV_RESIDENZA",
                          "COMU_DOMICILIO",
                          "CAP_DOMICILIO",
                          "VIA_DOMICILIO",
                          "NCIV_DOMICILIO",
                          "EMAIL",
                          "CELLULARE",
                          "TEL_CASA",
                          "TEL_UFFICIO",
                          "FAX",
                          "TIPOVIA_RESIDENZA",
                          "TIPOVIA_DOMICILIO",
                          "SITOWEB",
                          "MSN",
                          "SKYPE",
                          "URL"})
      params.put_string(text(f));
    params.put_string(tax_code);
    params.finish();
    saved = context_.run_service("update_soggetto", &params, false);
    // A lost server or session was told already, as such.
    if (!saved && !context_.session_lost) context_.show_message("update_err", ui::MB_ICONERROR);
  }
  AddStreet(IDC_RES_CODICE, IDC_RES_TIPOVIA, IDC_RES_VIA);
  AddStreet(IDC_DOM_CODICE, IDC_DOM_TIPOVIA, IDC_DOM_VIA);
  if (saved) EndDialog(ui::IDOK);
}

}  // namespace velmo
