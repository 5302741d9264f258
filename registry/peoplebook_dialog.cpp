#include "registry/peoplebook_dialog.h"

#include "client/controls/tc_image_list.h"
#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/text_utils.h"
#include "mapctl/map_layer.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"
#include "registry/association.h"
#include "registry/export_dialog.h"
#include "registry/import_dialog.h"
#include "registry/password_dialog.h"
#include "registry/peoplebook_resources.h"
#include "registry/person_editor.h"
#include "registry/profile_context.h"
#include "registry/small_windows.h"
#include "registry/user_card.h"
#include "server/server_session.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char16_t* kColumns = u"NomeCampo,150;ValoreCampo,300";
constexpr ui::Colour kHeaderBack{50, 50, 50};
constexpr ui::Colour kHeaderText{255, 255, 255};
constexpr ui::Colour kLabelText{250, 250, 250};
constexpr size_t kTooltipLimit = 80;

struct card_row {
  const char* label;
  const char* field;
};

constexpr card_row kContactRows[] = {
    {"e-mail", "email"},
    {"cellulare", "cellulare"},
    {"tel.casa", "TEL_CASA"},
    {"tel.ufficio", "TEL_UFFICIO"},
    {"fax", "FAX"},
    {"sito web", "SITOWEB"},
    {"contatto msn", "MSN"},
    {"contatto skype", "SKYPE"},
    {"url immagine personale", "URL"},
};

void add_row(CReportCtrl& list, const std::string& label, const std::string& value) {
  list.InsertItem(list.GetItemCount(), label, std::vector<std::string>{value});
}

void colour_header(CReportCtrl& list) {
  list.SetItemBkColor(0, -1, kHeaderBack);
  list.SetItemTextColor(0, kHeaderText);
}

std::string field(map_layer& layer, const std::string& name) { return layer.get_text(name); }

// The list's rows as "label: value" lines.
std::string list_text(CReportCtrl& list) {
  std::string out;
  for (int row = 0; row < list.GetItemCount(); ++row)
    out += list.GetItemTextA(row, 0) + ": " + list.GetItemTextA(row, 1) + "\n";
  return out;
}

}  // namespace

std::string birth_text(map_layer& person) {
  return apply_date_mask(field(person, "DATA_NASCITA"), "dd/mm/yyyy") + " - " +
         field(person, "CAP_NASCITA") + " " + field(person, "DENOCOMU_NASCITA") + " (" +
         field(person, "PROV_NASCITA") + ")";
}

std::string address_text(map_layer& person, const std::string& suffix) {
  return field(person, "CAP" + suffix) + " " + field(person, "DENOCOMU" + suffix) + " (" +
         field(person, "PROV" + suffix) + "), " + field(person, "TIPOVIA" + suffix) + " " +
         field(person, "VIA" + suffix) + " n." + field(person, "NCIV" + suffix);
}

std::u16string command_tooltip(int32_t id) {
  std::u16string text = ui::resources::string(id);
  const size_t line_end = text.find(u'\n');
  if (line_end != std::u16string::npos && line_end > 0) text = text.substr(line_end + 1);
  if (text.size() > kTooltipLimit) text.resize(kTooltipLimit);
  return text;
}

std::string information_text(const profile_context& context) {
  std::string text = std::string(kProgramTitle) + " " + kProgramVersion + "\n\n";
  if (context.session) {
    text +=
        "Server tarno: " + context.session->address + ":" + std::to_string(context.session->port);
    if (!context.session->resource.empty()) text += "\nRisorsa: " + context.session->resource;
  }
  return text;
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CPeoplebookDlg, Dialog)
  ui::on_command(ID_UTENTE_SOGGETTO, &CPeoplebookDlg::OnSoggetto),
  ui::on_command(ID_UTENTE_ASSOCIA, &CPeoplebookDlg::OnAssocia),
  ui::on_command(ID_UTENTE_SCHEDA, &CPeoplebookDlg::OnScheda),
  ui::on_command(ID_UTENTE_DISSOCIA, &CPeoplebookDlg::OnDissocia),
  ui::on_command(ID_UTENTE_APPUNTI, &CPeoplebookDlg::OnCopiaAppunti),
  ui::on_command(ID_UTENTE_PASSWORD, &CPeoplebookDlg::OnCambioPassword),
  ui::on_command(ID_FILE_ESPORTA, &CPeoplebookDlg::OnEsporta),
  ui::on_command(ID_FILE_IMPORTA, &CPeoplebookDlg::OnImporta),
  ui::on_command(ID_ERRORI_CONSULTA, &CPeoplebookDlg::OnConsultaLog),
  ui::on_command(ID_ERRORI_AZZERA, &CPeoplebookDlg::OnAzzeraLog),
  ui::on_command(ID_APP_INFO, &CPeoplebookDlg::OnInformazioni),
  ui::on_command(ID_APP_ESCI, &CPeoplebookDlg::OnEsci),
  ui::on_notify(ui::NM_RCLICK, IDC_LIST_ANAGRAFICA, &CPeoplebookDlg::OnListRightClick),
  ui::on_notify(ui::NM_RCLICK, IDC_LIST_SCHEDA, &CPeoplebookDlg::OnListRightClick),
  ui::on_notify(ui::NM_DBLCLK, IDC_LIST_ANAGRAFICA, &CPeoplebookDlg::OnPersonDoubleClick),
  ui::on_notify(ui::NM_DBLCLK, IDC_LIST_SCHEDA, &CPeoplebookDlg::OnCardDoubleClick),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CPeoplebookDlg::CPeoplebookDlg(profile_context& context, ui::Wnd* parent)
    : Dialog(IDD_PEOPLEBOOK_DIALOG, parent), context_(context) {}

void CPeoplebookDlg::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_LIST_ANAGRAFICA, person_list_);
  ui::DDX_Control(dx, IDC_LIST_SCHEDA, card_list_);
  ui::DDX_Control(dx, IDC_NO_SOGGETTO, label_);
}

bool CPeoplebookDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  SetMenu(IDM_PEOPLEBOOK);
  if (!toolbar_.Create(this, IDR_PEOPLEBOOK_TOOLBAR, &command_tooltip)) {
    context_.show_message("Toolbar error!!!", ui::MB_ICONERROR);
    EndDialog(ui::IDCANCEL);
    return true;
  }
  if (SetToolBarImageList(toolbar_, TB_SETIMAGELIST, IDB_PEOPLEBOOK_TOOLBAR))
    SetToolBarImageList(toolbar_, TB_SETHOTIMAGELIST, IDB_PEOPLEBOOK_TOOLBAR);
  // The children go below the toolbar, the window grows by its height.
  const ui::Rect free = RepositionBars();
  toolbar_.MoveWindow(
      {free.left, free.top, free.left + kMainWidth, free.top + toolbar_.GetWindowRect().Height()});
  const int32_t top = free.top + toolbar_.GetWindowRect().Height();
  person_list_.MoveWindow({free.left, top, free.left + kMainWidth, top + kPersonListHeight});
  card_list_.MoveWindow({free.left, top + kCardListTop, free.left + kMainWidth, top + kMainHeight});
  label_.MoveWindow({free.left, top, free.left + kMainWidth, top + kMainHeight});
  // The minimum grows the client to fit; a move here would fix the window
  // at the screen's corner instead of centring it on its owner.
  SetMinTrackSize({kMainWidth, top + kMainHeight});

  person_list_.SetColumnHeader(kColumns);
  card_list_.SetColumnHeader(kColumns);
  refresh();
  SetWindowText(std::string(kProgramTitle) + " " + to_upper(context_.user()));
  return true;
}

void CPeoplebookDlg::refresh() {
  person_list_.DeleteAllItems();
  card_list_.DeleteAllItems();
  const std::string user = context_.user();
  bin_store find(1);
  find.put_string(user);
  find.finish();
  map_layer* association = context_.query_service("TrovaAssociazioneUtenteAnagrafica", &find);
  if (!association) {
    context_.show_message(
        "TrovaAssociazioneUtenteAnagrafica: " + context_.message_text("get_context_error"),
        ui::MB_ICONERROR);
    return;
  }
  if (association->count() == 1) {
    association->first();
    const std::string subject = association->get_text("SOGGETTO");
    bin_store params(1);
    params.put_string("");
    params.put_int(1);
    params.put_string("");
    params.put_int(1);
    params.put_string(subject);
    params.put_int(0);
    params.finish();
    person_record_ = context_.query_service("ElencoSoggettiAnagrafici", &params);
    if (!person_record_) {
      context_.show_message(
          "ElencoSoggettiAnagrafici: " + context_.message_text("get_context_error"),
          ui::MB_ICONERROR);
      return;
    }
    if (person_record_->count() != 1) {
      context_.show_message("no_corrisp_scheda_anagrafica", ui::MB_ICONWARNING);
    } else {
      person_record_->first();
      FillPerson(*person_record_);
    }
    bin_store card(1);
    card.put_string(user);
    card.finish();
    card_record_ = context_.query_service("GetSchedaUtente", &card);
    if (!card_record_) {
      context_.show_message("GetSchedaUtente: " + context_.message_text("get_context_error"),
                            ui::MB_ICONERROR);
      return;
    }
    FillCard(card_record_->count() == 1 ? card_record_ : nullptr);
  }
  ShowLists(person_list_.GetItemCount() > 0);
}

void CPeoplebookDlg::FillPerson(map_layer& p) {
  add_row(person_list_, "SCHEDA ANAGRAFICA", "");
  add_row(person_list_, "Cognome", field(p, "COGNOME"));
  add_row(person_list_, "Nome", field(p, "NOME"));
  add_row(person_list_, "Codice fiscale", field(p, "CF_SOGGETTO"));
  add_row(person_list_, "Sesso", field(p, "SESSO"));
  add_row(person_list_, "Data e luogo di nascita", birth_text(p));
  add_row(person_list_, "Residenza", address_text(p, "_RESIDENZA"));
  add_row(person_list_, "Domicilio", address_text(p, "_DOMICILIO"));
  for (const card_row& r : kContactRows) add_row(person_list_, r.label, field(p, r.field));
  colour_header(person_list_);
}

void CPeoplebookDlg::FillCard(map_layer* card) {
  if (card) card->first();
  add_row(card_list_, "SCHEDA UTENTE", "");
  for (const card_row& r : kContactRows)
    add_row(card_list_, r.label, card ? field(*card, r.field) : std::string());
  colour_header(card_list_);
}

void CPeoplebookDlg::ShowLists(bool lists) {
  person_list_.ShowWindow(lists);
  card_list_.ShowWindow(lists);
  label_.ShowWindow(!lists);
  if (!lists)
    label_.SetBold(true)
        .SetPointSize(15)
        .SetBackground(kHeaderBack)
        .SetForeground(kLabelText)
        .SetCaption(std::string("Nessun soggetto anagrafico associato"));
}

void CPeoplebookDlg::OnSoggetto() {
  AddEditSoggetto editor(context_, this);
  const bool modification = person_record_ && person_list_.GetItemCount() > 0;
  if (modification) {
    editor.creation = false;
    person_record_->first();
    for (size_t i = 0; i < kPersonFieldCount; ++i)
      editor.record[i] = person_record_->get_text(kPersonFields[i]);
    editor.at("DATA_NASCITA") = apply_date_mask(editor.at("DATA_NASCITA"), "dd/mm/yyyy");
  }
  if (editor.DoModal() != ui::IDOK) return;
  if (modification) {
    refresh();
    return;
  }
  switch (rebind_user(context_, editor.at("CF_SOGGETTO"))) {
    case rebind_result::bound:
      refresh();
      break;
    case rebind_result::not_dissociated:
      break;  // ends without a message
    case rebind_result::not_bound:
      context_.show_message("ErroreAssociazione", ui::MB_ICONWARNING);
      break;
  }
}

void CPeoplebookDlg::OnAssocia() {
  AssociaSoggetto dialog(context_, this);
  if (person_record_ && person_list_.GetItemCount() > 0 && card_list_.GetItemCount() > 0) {
    person_record_->first();
    dialog.cf_soggetto = person_record_->get_text("CF_SOGGETTO");
    dialog.cognome = person_record_->get_text("COGNOME");
    dialog.nome = person_record_->get_text("NOME");
  }
  if (dialog.DoModal() == ui::IDOK) refresh();
}

void CPeoplebookDlg::OnScheda() {
  if (!person_record_ || person_list_.GetItemCount() == 0 || card_list_.GetItemCount() == 0) return;
  ModificaSchedaUtente dialog(context_, this);
  person_record_->first();
  dialog.record[0] = person_record_->get_text("COGNOME");
  dialog.record[1] = person_record_->get_text("NOME");
  dialog.record[2] = person_record_->get_text("CF_SOGGETTO");
  if (card_record_ && card_record_->count() == 1) {
    card_record_->first();
    const char* fields[] = {"email", "sitoweb", "CELLULARE", "tel_casa", "tel_ufficio",
                            "fax",   "msn",     "skype",     "url"};
    for (size_t i = 0; i < std::size(fields); ++i)
      dialog.record[3 + i] = card_record_->get_text(fields[i]);
  }
  if (dialog.DoModal() == ui::IDOK) refresh();
}

void CPeoplebookDlg::OnDissocia() {
  if (!context_.show_message("conf_dissoc", ui::MB_YESNO | ui::MB_ICONQUESTION)) return;
  std::string tax_code;
  if (person_record_ && person_list_.GetItemCount() > 0) {
    person_record_->first();
    tax_code = person_record_->get_text("CF_SOGGETTO");
  }
  bin_store params(1);
  params.put_string(context_.user());
  params.put_string(tax_code);
  params.finish();
  if (context_.run_service("DissociaUtenteAnagrafica", &params, false)) refresh();
  else context_.show_message("DissociazioneKO", ui::MB_ICONWARNING);
}

void CPeoplebookDlg::OnCopiaAppunti() {
  const std::string text = list_text(person_list_) + "\n" + list_text(card_list_);
  if (person_list_.GetItemCount() <= 1 || card_list_.GetItemCount() <= 1) return;
  ui::SetClipboardText(text);
  context_.show_message("all_data_copy_to_clipboard", ui::MB_ICONINFORMATION);
}

void CPeoplebookDlg::OnCambioPassword() {
  CambioPassword dialog(context_, this);
  dialog.DoModal();
}

void CPeoplebookDlg::OnEsporta() {
  Esporta dialog(context_, this);
  dialog.DoModal();
}

void CPeoplebookDlg::OnImporta() {
  Importa dialog(context_, this);
  dialog.DoModal();
  refresh();
}

void CPeoplebookDlg::OnConsultaLog() {
  const std::string path = context_.log.target_name();
  if (platform::file_readable(path)) ui::OpenUrl(platform::cp1252_to_utf16(path));
  else context_.show_message("fileLogNotExists", ui::MB_ICONWARNING);
}

void CPeoplebookDlg::OnAzzeraLog() {
  const std::string path = context_.log.target_name();
  if (!platform::path_exists(path)) {
    context_.show_message("fileLogNotExists", ui::MB_ICONWARNING);
    return;
  }
  if (platform::remove_file(path)) context_.show_message("fileLogDel", ui::MB_ICONINFORMATION);
  else context_.show_message("fileLogNotDel", ui::MB_ICONWARNING);
}

void CPeoplebookDlg::OnInformazioni() {
  FinestraInfo info(this);
  info.text = information_text(context_);
  info.DoModal();
}

void CPeoplebookDlg::OnEsci() { EndDialog(ui::IDCANCEL); }

// A double click runs the list's command, as its menu item does.
void CPeoplebookDlg::OnPersonDoubleClick() { RunCommand(ID_UTENTE_SOGGETTO); }
void CPeoplebookDlg::OnCardDoubleClick() { RunCommand(ID_UTENTE_SCHEDA); }

void CPeoplebookDlg::RunCommand(int32_t id) {
  ui::CmdMsg m;
  m.id = id;
  OnCmdMsg(m);
}

void CPeoplebookDlg::OnListRightClick() {
  ui::Menu menu;
  if (!menu.LoadMenu(IDM_PEOPLEBOOK)) return;
  ui::Menu* user_menu = menu.GetSubMenu(1);
  if (!user_menu) return;
  const ui::Point at = ui::GetCursorPos();
  user_menu->TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_LEFTBUTTON, at.x, at.y, this);
}

}  // namespace velmo
