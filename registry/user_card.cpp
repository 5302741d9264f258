#include "registry/user_card.h"

#include "core/bin_store.h"
#include "core/text_utils.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"
#include "registry/control_helpers.h"
#include "registry/peoplebook_resources.h"
#include "registry/personal_image.h"
#include "registry/profile_context.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr ui::Colour kWhite{255, 255, 255};

struct card_field {
  int32_t id;
  size_t record;  // index into the record
  int limit;
};

// In the order of the service's parameters.
constexpr card_field kFields[] = {
    {IDC_EMAIL, 3, 50},       {IDC_CELLULARE, 5, 15},     {IDC_TEL_CASA, 6, 15},
    {IDC_TEL_UFFICIO, 7, 15}, {IDC_FAX, 8, 15},           {IDC_SITOWEB, 4, 255},
    {IDC_SCHEDA_MSN, 9, 50},  {IDC_SCHEDA_SKYPE, 10, 50}, {IDC_SCHEDA_URL, 11, 255},
};

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(ModificaSchedaUtente, Dialog)
  ui::on_command(IDC_SCHEDA_SITO_BTN, &ModificaSchedaUtente::OnSitoWeb),
  ui::on_command(IDC_SCHEDA_APRI_BTN, &ModificaSchedaUtente::OnApriImmagine),
  ui::on_command(IDC_SCHEDA_SCARICA_BTN, &ModificaSchedaUtente::OnScaricaImmagine),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    ModificaSchedaUtente::ModificaSchedaUtente(profile_context& context, ui::Wnd* parent)
    : Dialog(IDD_SCHEDA_UTENTE, parent), context_(context) {}

void ModificaSchedaUtente::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_SCHEDA_SITO_BTN, site_);
  ui::DDX_Control(dx, IDC_SCHEDA_APRI_BTN, open_image_);
  ui::DDX_Control(dx, IDC_SCHEDA_SCARICA_BTN, download_);
}

bool ModificaSchedaUtente::OnInitDialog() {
  ui::WaitCursor wait;
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  site_.SetBitmap(IDB_SITO, kWhite);
  site_.SetToolTipText(u"Visualizza sito web");
  open_image_.SetBitmap(IDB_WEB, kWhite);
  open_image_.SetToolTipText(u"Visualizza immagine personale direttamente dal web");
  download_.SetBitmap(IDB_SCARICA, kWhite);
  download_.SetToolTipText(u"Scarica immagine personale e visualizzala");
  set_framework_button(*this, ui::IDOK, IDI_CONFERMA, u"Conferma",
                       u"Conferma la modifica della scheda utente");
  set_framework_button(*this, ui::IDCANCEL, IDI_ANNULLA, u"Annulla",
                       u"Annulla la modifica della scheda utente");
  SetWindowText("Scheda utente " + to_upper(context_.user()));
  for (const card_field& f : kFields) {
    auto* edit = Item<ui::Edit>(f.id);
    if (!edit) continue;
    edit->SetLimitText(f.limit);
    set_field_text(*edit, record[f.record]);
  }
  return true;
}

std::string ModificaSchedaUtente::Field(int32_t id) const {
  const ui::Wnd* w = GetDlgItem(id);
  return w ? read_field_text(*w, false) : std::string();
}

void ModificaSchedaUtente::OnSitoWeb() { open_web_address(context_, Field(IDC_SITOWEB)); }
void ModificaSchedaUtente::OnApriImmagine() { open_web_address(context_, Field(IDC_SCHEDA_URL)); }
void ModificaSchedaUtente::OnScaricaImmagine() {
  download_personal_image(context_, this, Field(IDC_SCHEDA_URL));
}

void ModificaSchedaUtente::OnOK() {
  bin_store params(1);
  params.put_string(context_.user());
  for (const card_field& f : kFields) params.put_string(Field(f.id));
  params.put_string(context_.user());
  params.finish();
  if (context_.run_service("AggiornaSchedaUtente", &params, false)) EndDialog(ui::IDOK);
  else if (!context_.session_lost) context_.show_message("update_err", ui::MB_ICONERROR);
}

}  // namespace velmo
