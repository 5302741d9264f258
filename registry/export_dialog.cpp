#include "registry/export_dialog.h"

#include <algorithm>
#include <fstream>

#include "core/files.h"
#include "mapctl/map_layer.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"
#include "registry/control_helpers.h"
#include "registry/csv_fields.h"
#include "registry/peoplebook_resources.h"
#include "registry/profile_context.h"
#include "registry/table_list.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int kResultColumn = 2;
constexpr int kProgressStep = 100;

std::string folder_caption(const std::string& folder, const char* none) {
  return folder.empty() ? std::string(none) : "[" + folder + "]";
}

}  // namespace

std::string export_line(map_layer& record, const std::vector<std::string>& names) {
  std::vector<std::string> values;
  values.reserve(names.size());
  for (const std::string& name : names) {
    std::string v = record.get_text(name);
    for (char& c : v)
      if (c == '\r' || c == '\n') c = ' ';
    values.push_back(std::move(v));
  }
  return csv_join(values);
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(Esporta, Dialog)
  ui::on_command(ui::IDOK, &Esporta::OnEsporta),
  ui::on_command(IDC_ESP_CARTELLA_BTN, &Esporta::OnCartella),
  ui::on_command(IDC_ESP_TUTTI, &Esporta::OnTutti),
  ui::on_command(IDC_ESP_NESSUNO, &Esporta::OnNessuno),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    Esporta::Esporta(profile_context& context, ui::Wnd* parent)
    : Dialog(IDD_ESPORTA, parent), context_(context) {}

void Esporta::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_ESP_LISTA, list_);
  ui::DDX_Control(dx, IDC_ESP_CARTELLA, folder_label_);
  ui::DDX_Control(dx, IDC_ESP_PROGRESSO, progress_);
}

bool Esporta::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  set_framework_button(*this, ui::IDOK, IDI_CONFERMA, u"Conferma",
                       u"Inizia la procedura di esportazione delle tabelle su disco");
  set_framework_button(*this, IDC_ESP_CARTELLA_BTN, IDI_CARTELLA, u"Seleziona",
                       u"Seleziona la cartella di destinazione in cui salvare i files csv");
  list_.SetColumnHeader(u"Files da esportare,150;NomeServizio,0;Esito esportazione,333");
  set_table_list_style(list_);
  for (const registry_table& t : kRegistryTables)
    list_.InsertItem(kReportAppend, t.label, std::vector<std::string>{t.export_service, ""});
  reset_table_colours(list_);
  check_all_rows(list_, true);
  folder = read_csv_folder();
  folder_label_.SetCaption(folder_caption(folder, "[ CARTELLA DI DESTINAZIONE NON SELEZIONATA ]"));
  return true;
}

void Esporta::Reset() {
  reset_table_colours(list_);
  progress_.SetPos(0);
  for (int row = 0; row < list_.GetItemCount(); ++row)
    list_.SetItemText(row, kResultColumn, std::string());
  UpdateWindow();
}

void Esporta::SetRowText(int row, const std::string& text) {
  list_.SetItemText(row, kResultColumn, text);
  if (on_row_text) on_row_text(row, text);
  UpdateWindow();
}

void Esporta::OnCartella() {
  Reset();
  const std::string chosen = choose_folder(this, folder);
  if (chosen.empty()) return;
  folder = add_trailing_backslash(chosen);
  folder_label_.SetCaption("[" + folder + "]");
  save_csv_folder(folder);
}

void Esporta::OnTutti() { check_all_rows(list_, true); }
void Esporta::OnNessuno() { check_all_rows(list_, false); }

void Esporta::OnEsporta() {
  if (folder.empty() || !platform::is_directory(folder)) {
    context_.show_message("folder_dest_not_exists", ui::MB_ICONWARNING);
    return;
  }
  Reset();
  int counted = 0;
  bool failed = false;
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    if (!list_.GetCheck(row)) continue;
    const std::string service = list_.GetItemTextA(row, 1);
    if (!context_.find_service(service)) {
      SetRowText(row, "Attenzione: servizio di export non trovato!!!");
      continue;
    }
    const std::string label = list_.GetItemTextA(row, 0);
    if (!ExportTable(service, folder + label + ".csv", row)) failed = true;
    ++counted;
  }
  if (counted == 0) return;
  if (failed) context_.show_message("export_errors", ui::MB_ICONWARNING);
  else context_.show_message("export_ok", ui::MB_ICONINFORMATION);
}

bool Esporta::ExportTable(const std::string& service, const std::string& path, int row) {
  highlight_table_row(list_, row);
  UpdateWindow();
  ui::WaitCursor wait;
  const std::vector<std::string> names = context_.service_output_names(service);
  if (names.empty()) {
    context_.show_message("exportError", ui::MB_ICONERROR);
    return false;
  }
  progress_.SetPos(0);
  SetRowText(row, "Lettura database in corso...");
  map_layer* reply = context_.query_service(service, nullptr);
  if (!reply) return false;  // the row keeps its text, the log says why
  const int total = reply->count();
  // An empty range would show the toolkit's busy bar: below a hundred
  // records the bar stays empty, as it does over 0 to 0.
  progress_.SetRange(0, std::max(1, (total / kProgressStep) & 0xFFFF));
  std::ofstream out(platform::cp1252_to_utf8(path), std::ios::binary | std::ios::trunc);
  bool ok = out.is_open();
  if (ok) out << csv_join(names) << "\r\n";
  int n = 0;
  for (reply->first(); !reply->eof(); reply->next()) {
    ++n;
    if (n % kProgressStep == 0) {
      SetRowText(row, "Esportazione record n." + std::to_string(n) + "/" + std::to_string(total));
      progress_.SetPos(n / kProgressStep);
    }
    if (ok) ok = bool(out << export_line(*reply, names) << "\r\n");
  }
  SetRowText(row, "Salvataggio file csv in corso...");
  if (out.is_open()) {
    out.close();
    ok = ok && !out.fail();
  }
  if (ok) SetRowText(row, std::to_string(n) + "/" + std::to_string(total) + " records esportati");
  else {
    context_.log_error(service + ": " + path + ": file non scritto");
    SetRowText(row, "ERRORE!!!");
  }
  reply->clear();
  return ok;
}

}  // namespace velmo
