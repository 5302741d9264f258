#include "registry/import_dialog.h"

#include <fstream>

#include "core/bin_store.h"
#include "core/files.h"
#include "core/text_utils.h"
#include "mapctl/map_layer.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"
#include "registry/control_helpers.h"
#include "registry/csv_fields.h"
#include "registry/import_records.h"
#include "registry/peoplebook_resources.h"
#include "registry/profile_context.h"
#include "registry/table_list.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int kResultColumn = 2;
constexpr int kCodeColumn = 3;
constexpr int kProgressStep = 100;

bool readable(const std::string& path) {
  std::ifstream in(platform::cp1252_to_utf8(path), std::ios::binary);
  return in.is_open();
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(Importa, Dialog)
  ui::on_command(ui::IDOK, &Importa::OnImporta),
  ui::on_command(IDC_IMP_CARTELLA_BTN, &Importa::OnCartella),
  ui::on_command(IDC_IMP_TUTTI, &Importa::OnTutti),
  ui::on_command(IDC_IMP_NESSUNO, &Importa::OnNessuno),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    Importa::Importa(profile_context& context, ui::Wnd* parent)
    : Dialog(IDD_IMPORTA, parent), context_(context) {}

void Importa::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_IMP_LISTA, list_);
  ui::DDX_Control(dx, IDC_IMP_CARTELLA, folder_label_);
  ui::DDX_Control(dx, IDC_IMP_MODO, mode_);
}

bool Importa::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  set_framework_button(*this, ui::IDOK, IDI_CONFERMA, u"Conferma",
                       u"Inizia la procedura di importazione dei dati da disco");
  set_framework_button(*this, IDC_IMP_CARTELLA_BTN, IDI_CARTELLA, u"Seleziona",
                       u"Seleziona la cartella che contiene i files csv da importare");
  mode_.AddString(std::string("Accoda i nuovi records a quelli esistenti"));
  mode_.AddString(std::string("Cancella tabella e scrivi nuovi records"));
  mode_.SetCurSel(0);
  list_.SetColumnHeader(
      u"Files da Importare,150;NomeServizio,0;Esito Importazione,333;NomeTabella,0");
  set_table_list_style(list_);
  for (const registry_table& t : kRegistryTables)
    list_.InsertItem(kReportAppend, t.label,
                     std::vector<std::string>{t.import_service, "", t.code});
  reset_table_colours(list_);
  check_all_rows(list_, true);
  folder = read_csv_folder();
  folder_label_.SetCaption(folder.empty() ? std::string("[ CARTELLA SORGENTE NON SELEZIONATA ]")
                                          : "[" + folder + "]");
  MarkMissingFiles();
  return true;
}

void Importa::MarkMissingFiles() {
  for (int row = 0; row < list_.GetItemCount(); ++row)
    if (!readable(folder + list_.GetItemTextA(row, 0) + ".csv"))
      list_.SetItemText(row, kResultColumn, std::string("Attenzione: file csv non trovato!!!"));
}

void Importa::Reset() {
  reset_table_colours(list_);
  for (int row = 0; row < list_.GetItemCount(); ++row)
    list_.SetItemText(row, kResultColumn, std::string());
  UpdateWindow();
}

void Importa::SetRowText(int row, const std::string& text) {
  list_.SetItemText(row, kResultColumn, text);
  if (on_row_text) on_row_text(row, text);
  UpdateWindow();
}

void Importa::OnCartella() {
  Reset();
  const std::string chosen = choose_folder(this, folder);
  if (chosen.empty()) return;
  folder = add_trailing_backslash(chosen);
  folder_label_.SetCaption("[" + folder + "]");
  save_csv_folder(folder);
  MarkMissingFiles();
}

void Importa::OnTutti() { check_all_rows(list_, true); }
void Importa::OnNessuno() { check_all_rows(list_, false); }

void Importa::OnImporta() {
  if (folder.empty() || !platform::is_directory(folder)) {
    context_.show_message("folder_src_not_exists", ui::MB_ICONWARNING);
    return;
  }
  Reset();
  int counted = 0;
  int64_t records = 0;
  int refused = 0;
  std::string first_refused, not_loaded;
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    if (!list_.GetCheck(row)) continue;
    const std::string label = list_.GetItemTextA(row, 0);
    if (!readable(folder + label + ".csv")) continue;
    const std::string service = list_.GetItemTextA(row, 1);
    if (!context_.find_service(service)) {
      SetRowText(row, "Attenzione: servizio di import non trovato!!!");
      continue;
    }
    const outcome o =
        ImportTable(service, folder, label + ".csv", list_.GetItemTextA(row, kCodeColumn), row);
    ++counted;
    if (o.loaded) records += o.records;
    else not_loaded += (not_loaded.empty() ? "" : ", ") + label;
    refused += o.refused;
    if (o.first_refused > 0 && first_refused.empty())
      first_refused = label + ", riga n." + std::to_string(o.first_refused) + ": " + o.first_reason;
  }
  if (counted == 0) return;
  if (refused == 0 && not_loaded.empty()) {
    context_.show_message("import_ok", ui::MB_ICONINFORMATION);
    return;
  }
  // Never "completata" when a line or a table did not come in.
  std::string text = "Importazione terminata con errori: " + std::to_string(records) +
                     " records importati, " + std::to_string(refused) + " righe scartate";
  if (!first_refused.empty()) text += "\nPrima riga scartata: " + first_refused;
  if (!not_loaded.empty()) text += "\nTabelle non importate: " + not_loaded;
  context_.show_message(text, ui::MB_ICONWARNING);
}

std::string Importa::CheckRecord(const std::string& table, std::vector<std::string>& fields) {
  return check_registry_record(table, fields, context_.user());
}

void Importa::EmptyImportLog() {
  bin_store params(1);
  params.put_string(context_.user());
  params.finish();
  context_.run_service("SvuotaImportLog", &params, false);
}

Importa::outcome Importa::ImportTable(const std::string& service, const std::string& source,
                                      const std::string& file_name, const std::string& code,
                                      int row) {
  outcome result;
  ui::WaitCursor wait;
  EmptyImportLog();
  highlight_table_row(list_, row);
  UpdateWindow();
  const int32_t mode = mode_.GetCurSel() == 1 ? 1 : 0;
  bin_store stream(1);
  put_import_header(stream, mode);
  const std::string table = to_lower(remove_extension(file_name));
  std::ifstream in(platform::cp1252_to_utf8(source + file_name), std::ios::binary);
  std::string line;
  std::getline(in, line);  // the header
  int n = 0;     // lines read, the malformed ones too
  int sent = 0;  // lines that go to the server
  bool shown_for = false;
  while (in && std::getline(in, line)) {
    if (n % kProgressStep == 0 && !shown_for) {
      SetRowText(row, "Lettura e analisi record n\xB0 " + std::to_string(n));
      shown_for = true;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields = csv_split(line);
    if (fields.empty()) continue;
    // The export doubles every quote inside a value; reading it back
    // doubled would double it again at each export and import.
    for (std::string& f : fields) f = replace_all(f, "\"\"", "\"");
    const std::string errors = CheckRecord(table, fields);
    if (!errors.empty()) {
      const std::string question =
          "ATTENZIONE - Importazione " + table + ":\n  formato di input errato alla riga n." +
          std::to_string(n + 1) + "\n\n" + errors + "\n\nVuoi proseguire ugualmente?";
      if (!context_.show_message(question, ui::MB_YESNO | ui::MB_ICONQUESTION)) {
        reset_table_colours(list_);
        SetRowText(row, "Attenzione: importazione interrotta dall'utente!!!");
        result.stopped = true;
        return result;
      }
      // Going on leaves the line out: the server refuses a stream holding it.
      ++n;
      shown_for = false;
      if (++result.refused == 1) {
        result.first_refused = n;
        result.first_reason = trim(errors);
      }
      continue;
    }
    ++n;
    ++sent;
    shown_for = false;
    put_import_record(stream, table, fields);
  }
  in.close();
  stream.put_end_mark();
  stream.finish();
  SetRowText(row, "Scrittura su database in corso...");
  const std::string left_out =
      result.refused > 0 ? ", " + std::to_string(result.refused) + " righe scartate" : "";
  if (!context_.run_service(service, &stream, true)) {
    SetRowText(row, "ERRORE!!!");
  } else if (mode == 1) {
    result.loaded = true;
    result.records = sent;
    SetRowText(row, std::to_string(sent) + " records importati" + left_out);
  } else {
    result.loaded = true;
    bin_store params(1);
    params.put_string(code);
    params.put_string(context_.user());
    params.finish();
    map_layer* reply = context_.query_service("QuantiRecordsImportati", &params);
    if (reply && reply->count() > 0) {
      reply->first();
      result.records = reply->get_long("N");
      SetRowText(row, std::to_string(result.records) + " records importati" + left_out);
    }
  }
  EmptyImportLog();
  return result;
}

}  // namespace velmo
