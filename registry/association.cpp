#include "registry/association.h"

#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/text_utils.h"
#include "mapctl/map_layer.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "registry/control_helpers.h"
#include "registry/peoplebook_resources.h"
#include "registry/profile_context.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr ui::Colour kWarningBack{255, 255, 255};
constexpr ui::Colour kWarningText{255, 0, 0};
constexpr ui::Colour kSelectedBack{50, 50, 50};
constexpr ui::Colour kSelectedText{255, 255, 255};

std::string place(map_layer& r, const std::string& suffix) {
  return trim(r.get_text("DENOCOMU" + suffix) + " " + r.get_text("PROV" + suffix));
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(AssociaSoggetto, Dialog)
  ui::on_command(IDC_RICARICA, &AssociaSoggetto::OnRicarica),
  ui::on_notify(ui::LVN_ITEMCHANGED, IDC_ASSOCIA_LISTA, &AssociaSoggetto::OnSelectionChanged),
  ui::on_notify(ui::NM_CLICK, IDC_ASSOCIA_LISTA, &AssociaSoggetto::OnListClick),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    AssociaSoggetto::AssociaSoggetto(profile_context& context, ui::Wnd* parent)
    : Dialog(IDD_ASSOCIA_SOGGETTO, parent), context_(context) {}

void AssociaSoggetto::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_ASSOCIA_LISTA, list_);
  ui::DDX_Control(dx, IDC_ASSOCIA_STATO, label_);
}

bool AssociaSoggetto::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  set_framework_button(*this, IDC_RICARICA, IDI_RICARICA, u"Ricarica",
                       u"Ricarica la lista con i filtri impostati");
  set_framework_button(*this, ui::IDOK, IDI_CONFERMA, u"Conferma",
                       u"Conferma la selezione del soggetto anagrafico");
  set_framework_button(*this, ui::IDCANCEL, IDI_ANNULLA, u"Annulla",
                       u"Annulla la selezione del soggetto anagrafico");
  SetWindowText("Associa un soggetto anagrafico all'utente " + to_upper(context_.user()));
  ShowNone();
  list_.SetColumnHeader(
      u"CF,0;Cognome,80;Nome,80;Data e luogo di nascita,200;Residenza,150;"
      u"Domicilio,150");
  if (ui::Wnd* w = GetDlgItem(IDC_ASSOCIA_COGNOME)) set_field_text(*w, cognome);
  if (ui::Wnd* w = GetDlgItem(IDC_ASSOCIA_NOME)) set_field_text(*w, nome);
  Load();
  if (!cf_soggetto.empty()) {
    for (int row = 0; row < list_.GetItemCount(); ++row) {
      if (list_.GetItemTextA(row, 0) != cf_soggetto) continue;
      list_.UnselectAll();
      list_.SetItemState(row, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                         ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
      list_.EnsureVisible(row);
      ShowSelected(row);
      break;
    }
  }
  return true;
}

void AssociaSoggetto::OnRicarica() { Load(); }

void AssociaSoggetto::Load() {
  const ui::Wnd* surname_edit = GetDlgItem(IDC_ASSOCIA_COGNOME);
  const ui::Wnd* name_edit = GetDlgItem(IDC_ASSOCIA_NOME);
  const std::string surname = surname_edit ? read_field_text(*surname_edit, false) : "";
  const std::string name = name_edit ? read_field_text(*name_edit, false) : "";
  bin_store params(1);
  params.put_string(surname);
  params.put_int(surname.empty() ? 1 : 0);
  params.put_string(name);
  params.put_int(name.empty() ? 1 : 0);
  params.put_string("");
  params.put_int(1);
  params.finish();
  map_layer* reply = context_.query_service("ElencoSoggettiAnagrafici", &params);
  if (!reply) return;
  reply_ = reply;
  list_.DeleteAllItems();
  for (reply->first(); !reply->eof(); reply->next()) {
    const std::string birth = apply_date_mask(reply->get_text("DATA_NASCITA"), "dd/mm/yyyy") + " " +
                              reply->get_text("DENOCOMU_NASCITA") + " " +
                              reply->get_text("PROV_NASCITA");
    const int row = list_.InsertItem(
        list_.GetItemCount(), reply->get_text("CF_SOGGETTO"),
        std::vector<std::string>{reply->get_text("COGNOME"), reply->get_text("NOME"), birth,
                                 place(*reply, "_RESIDENZA"), place(*reply, "_DOMICILIO")});
    list_.SetItemData(row, static_cast<uint64_t>(reply->current_id()));
  }
  if (list_.GetItemCount() > 0) {
    list_.SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                       ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
    list_.EnsureVisible(0);
    ShowSelected(0);
  } else {
    cf_soggetto.clear();
    ShowNone();
  }
}

void AssociaSoggetto::OnSelectionChanged(ui::Notify& n) {
  const uint32_t both = ui::LVIS_SELECTED | ui::LVIS_FOCUSED;
  if (n.item >= 0 && (uint32_t(n.value) & both) == both) ShowSelected(n.item);
}

void AssociaSoggetto::OnListClick() {
  std::vector<int> rows;
  if (list_.GetSelectedItems(rows) > 0) {
    ShowSelected(rows.front());
  } else {
    cf_soggetto.clear();
    ShowNone();
  }
}

void AssociaSoggetto::ShowSelected(int row) {
  if (!reply_ || !reply_->seek(static_cast<int32_t>(list_.GetItemData(row)))) return;
  cf_soggetto = reply_->get_text("CF_SOGGETTO");
  label_.SetBold(true)
      .SetBackground(kSelectedBack)
      .SetForeground(kSelectedText)
      .SetCaption("Soggetto selezionato: " + reply_->get_text("COGNOME") + " " +
                  reply_->get_text("NOME") + " (" + cf_soggetto + ")");
}

void AssociaSoggetto::ShowNone() {
  label_.SetBold(true)
      .SetBackground(kWarningBack)
      .SetForeground(kWarningText)
      .SetCaption(std::string("ATTENZIONE: NESSUN SOGGETTO ANAGRAFICO SELEZIONATO"));
}

namespace {

bool associate(profile_context& context, const std::string& person) {
  bin_store params(1);
  params.put_string(context.user());
  params.put_string(person);
  params.finish();
  return context.run_service("AssociaUtenteAnagrafica", &params, false);
}

}  // namespace

rebind_result rebind_user(profile_context& context, const std::string& person) {
  bin_store find(1);
  find.put_string(context.user());
  find.finish();
  std::string previous;
  map_layer* association = context.query_service("TrovaAssociazioneUtenteAnagrafica", &find);
  if (association && association->count() == 1) {
    association->first();
    previous = association->get_text("SOGGETTO");
    bin_store dissociate(1);
    dissociate.put_string(context.user());
    dissociate.finish();
    if (!context.run_service("DissociaUtenteAnagrafica", &dissociate, false))
      return rebind_result::not_dissociated;
  }
  if (associate(context, person)) return rebind_result::bound;
  if (!previous.empty()) associate(context, previous);
  return rebind_result::not_bound;
}

void AssociaSoggetto::OnOK() {
  std::vector<int> rows;
  if (list_.GetSelectedItems(rows) == 0) {
    context_.show_message("select_row", ui::MB_ICONWARNING);
    return;
  }
  switch (rebind_user(context_, cf_soggetto)) {
    case rebind_result::bound:
      EndDialog(ui::IDOK);
      break;
    case rebind_result::not_dissociated:
      break;  // silent, the dialog stays
    case rebind_result::not_bound:
      context_.show_message("ErroreAssociazione", ui::MB_ICONWARNING);
      break;
  }
}

}  // namespace velmo
