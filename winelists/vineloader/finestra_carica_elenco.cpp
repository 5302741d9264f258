#include "winelists/vineloader/finestra_carica_elenco.h"

#include <fstream>

#include "core/bin_store.h"
#include "core/files.h"
#include "core/text_utils.h"
#include "mapctl/map_layer.h"
#include "platform/base/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/shell.h"
#include "winelists/common/browse_id_lav.h"
#include "winelists/common/wine_login.h"
#include "winelists/common/wine_resources.h"
#include "winelists/common/wine_session.h"
#include "winelists/common/wine_utils.h"
#include "winelists/vineloader/parcel_csv.h"
#include "winelists/vineloader/vineloader_dlg.h"
#include "winelists/vineloader/vineloader_resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char* kSkip = "\n\nVuoi saltare questo record e proseguire con la procedura?";
constexpr const char* kNoList = "Prima devi selezionare un elenco di lavorazione";
constexpr const char* kMissing = "Attenzione: il file selezionato non esiste!!!";
constexpr const char* kNothingLoaded = "Attenzione: nessun dato caricato!!!";

}  // namespace

std::string record_estimate(double size) {
  const int64_t n = int64_t(size / 22.0);
  return "(numero stimato di record da caricare: " + std::to_string((n / 10) * 10) + ")";
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(FinestraCaricaElenco, Dialog)
  on_bn_clicked(IDC_SELEZIONA, &FinestraCaricaElenco::OnBnClickedSeleziona),
  on_bn_clicked(IDC_SCEGLI_ELENCO, &FinestraCaricaElenco::OnBnClickedScegliElenco),
  on_bn_clicked(IDC_SVUOTA, &FinestraCaricaElenco::OnBnClickedSvuota),
  on_bn_clicked(IDC_CARICA, &FinestraCaricaElenco::OnBnClickedCarica),
  on_bn_clicked(IDC_CARICA_ELENCO, &FinestraCaricaElenco::OnBnClickedCaricaElenco),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    FinestraCaricaElenco::FinestraCaricaElenco(ui::Wnd* parent)
    : Dialog(IDD_FINESTRA_CARICA_ELENCO, parent), html_log(std::make_unique<HtmlLogger>("LOG")) {}

FinestraCaricaElenco::~FinestraCaricaElenco() {
  wine_session& session = the_wine_session();
  session.relogin = nullptr;
  session.close();
  session.release_map_control();
}

void FinestraCaricaElenco::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_SELEZIONA, seleziona_);
  ui::DDX_Control(dx, IDC_CARICA, carica_);
  ui::DDX_Control(dx, IDC_CARICA_ELENCO, carica_elenco_);
  ui::DDX_Control(dx, IDC_SVUOTA, svuota_);
  ui::DDX_Control(dx, IDC_FILE, file_);
  ui::DDX_Control(dx, IDC_INFO_FILE, info_file_);
  ui::DDX_Control(dx, IDC_STATO_1, stato_1_);
  ui::DDX_Control(dx, IDC_STATO_2, stato_2_);
}

bool FinestraCaricaElenco::OnInitDialog() {
  Dialog::OnInitDialog();
  for (ui::Wnd* w : {static_cast<ui::Wnd*>(&seleziona_), static_cast<ui::Wnd*>(&carica_),
                     static_cast<ui::Wnd*>(&carica_elenco_), static_cast<ui::Wnd*>(&svuota_)})
    w->EnableWindow(false);
  CVineloaderDlg login(this);
  if (login.DoModal() != ui::IDOK) {
    EndDialog(ui::IDCANCEL);
    return true;
  }
  the_wine_session().relogin = [] {
    CVineloaderDlg again;
    again.again = true;
    return again.DoModal() == ui::IDOK;
  };
  if (!user_has_loader_right()) {
    message_box("Utente non autorizzato a caricare dati VINO", kBoxWarning);
    EndDialog(ui::IDCANCEL);  // the start-up still runs; the window then ends
  }
  html_log->threshold = 3;
  log_info(*html_log, "INIZIO CARICAMENTO LAVORAZIONI VINO");
  loading_busy = false;
  SetIcon(IDR_WINE_ICON);
  seleziona_.SetBitmap(IDB_SELEZIONA);
  carica_.SetBitmap(IDB_CARICA);
  carica_elenco_.SetBitmap(IDB_CARICA);
  svuota_.SetBitmap(IDB_SVUOTA_OFF);
  file_.SetBold(true).SetPointSize(8);
  last_csv_file = trim(read_user_value(user_key, "file_selezionato"));
  if (last_csv_file.empty()) {
    file_.SetCaption(std::string("[ NESSUN FILE CSV SELEZIONATO ]"));
    info_file_.SetCaption(std::string());
  } else {
    file_.SetCaption(last_csv_file);
    ShowFileInfo();
  }
  stato_1_.SetCaption(std::string());
  stato_2_.SetBold(true);
  stato_2_.SetCaption(std::string());
  Item<ui::ProgressCtrl>(IDC_PROGRESSO)->SetPos(0);
  return true;
}

bool FinestraCaricaElenco::user_has_loader_right() {
  bin_store params = bin_store::init_with_markers();
  params.put_string(to_upper(the_login_params()[6]));
  params.finish();
  map_layer* layer =
      the_wine_session().run_service_layer("elenco_software_per_utente", params, program_caption());
  params.reset();
  if (!layer || layer->count() < 1) return false;
  bool found = false;
  for (layer->first(); !layer->eof(); layer->next())
    if (to_upper(layer->get_text("CODICE_SOFTWARE")) == "VINELOADER") found = true;
  layer->clear();
  return found;
}

void FinestraCaricaElenco::ShowFileInfo() {
  info_file_.SetCaption(file_exists(last_csv_file) ? record_estimate(file_size(last_csv_file))
                                                   : std::string(kMissing));
}

void FinestraCaricaElenco::OnBnClickedSeleziona() {
  if (loading_busy) return;
  ui::FileDialogOptions options;
  options.filter = u"CSV file (*.csv)|*.csv||";
  options.initial = platform::cp1252_to_utf16(last_csv_file);
  options.must_exist = true;
  const std::optional<std::u16string> chosen = ui::ChooseOpenFile(GetParent(), options);
  if (!chosen) return;
  last_csv_file = platform::utf16_to_cp1252(*chosen);
  file_.SetCaption(last_csv_file);
  ShowFileInfo();
  if (!write_user_value(user_key, "file_selezionato", last_csv_file))
    message_box("Errore di salvataggio della chiave di registro", kBoxWarning);
}

void FinestraCaricaElenco::OnBnClickedScegliElenco() {
  if (loading_busy) return;
  BrowseIdLav browser({"elenco_id_lavorazione", false, IDB_CARICA, IDB_ESCI, IDB_FILTRO}, this);
  if (browser.DoModal() != ui::IDOK) return;
  set_window_text(*GetDlgItem(IDC_ID_LAV), browser.id_lav);
  set_window_text(*GetDlgItem(IDC_ELENCO), browser.prov_rif);
  set_window_text(*GetDlgItem(IDC_DESCRIZIONE), browser.descrizione);
  for (ui::Wnd* w : {static_cast<ui::Wnd*>(&seleziona_), static_cast<ui::Wnd*>(&carica_),
                     static_cast<ui::Wnd*>(&carica_elenco_), static_cast<ui::Wnd*>(&svuota_)})
    w->EnableWindow(true);
}

void FinestraCaricaElenco::OnBnClickedSvuota() {
  if (loading_busy) return;
  empty_table_first = !empty_table_first;
  svuota_.SetBitmap(empty_table_first ? IDB_SVUOTA_ON : IDB_SVUOTA_OFF);
  svuota_.Invalidate();
}

void FinestraCaricaElenco::AbortLoad() {
  loading_busy = false;
  stato_1_.SetCaption(std::string());
  Item<ui::ProgressCtrl>(IDC_PROGRESSO)->SetPos(0);
  UpdateWindow();
}

void FinestraCaricaElenco::OnBnClickedCarica() {
  if (loading_busy) return;
  const std::string id_lav = window_text(*GetDlgItem(IDC_ID_LAV));
  if (id_lav.empty()) {
    message_box(kNoList, kBoxWarning);
    return;
  }
  ui::WaitCursor wait;
  const std::string path = trim(last_csv_file);
  if (path.empty()) {
    message_box("Attenzione: selezionare un file csv da caricare", kBoxWarning);
    return;
  }
  if (!file_exists(path)) {
    message_box("Attenzione: il file selezionato non esiste", kBoxWarning);
    return;
  }
  loading_busy = true;
  bin_store items = bin_store::init_with_markers();
  std::ifstream in(path);
  stato_1_.SetBold(true).SetPointSize(10);
  auto* progress = Item<ui::ProgressCtrl>(IDC_PROGRESSO);
  progress->SetRange(0, uint16_t(int64_t(file_size(path) / 15.0) / 10));
  progress->SetPos(0);
  HtmlLogger& log = *html_log;
  log_info(log, "Apertura del file " + path);
  wine_session& session = the_wine_session();
  const int32_t list = string_to_int(id_lav);
  int n = 0, e = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // as text-mode reading
    if (n % 5 == 0) {
      UpdateWindow();
      log_info(log, "Lettura del record n. " + std::to_string(n + 1));
    }
    if (line.empty()) continue;
    ++n;
    const std::string number = std::to_string(n);
    std::vector<std::string> fields = split_csv_line(line);
    const bool fifth = n % 5 == 0;
    if (fifth) {
      stato_1_.SetCaption("Caricamento record n. " + number);
      progress->SetPos(n / 10);
      log_info(log, "Pre-controllo del record n. " + number);
    }
    const std::string errors = check_parcel_row(fields);
    if (fifth) log_info(log, "Post-controllo del record n. " + number);
    if (!errors.empty()) {
      if (!ask_yes_no("Attenzione: formato di input errato alla riga n." + number + "\n\n" +
                      errors + kSkip)) {
        items.reset();
        AbortLoad();
        return;
      }
      ++e;
      continue;
    }
    bin_store decode = bin_store::init_with_markers();
    decode.put_string(fields[0]);
    decode.put_int(string_to_int(fields[1]));
    decode.put_string(fields[2]);
    decode.put_string(fields[3]);
    decode.finish();
    if (fifth) log_info(log, "Post-decodifica particella del record n. " + number);
    const std::string id = session.read_value("decode_particella", decode, program_caption());
    decode.reset();
    // A server gone was told once: the rows left are not blamed on the data.
    if (session.server_lost) {
      items.reset();
      AbortLoad();
      return;
    }
    if (fifth) log_info(log, "Post-decodifica particella del record n. " + number);
    bool skipped = false;
    auto ask = [&](const std::string& text) {
      if (!ask_yes_no(text + kSkip)) return false;
      skipped = true;
      return true;
    };
    bool go_on = true;
    if (id.empty()) {
      go_on = ask("Attenzione: il records n." + number +
                  " non \xE8 stato decodificato correttamente!!!");
    } else {
      if (!is_numeric(id))
        go_on = ask("Attenzione: la decodifica del records n." + number +
                    " ha restituito una particella con ID non numerico!!!");
      if (go_on && string_to_int(id) < 1)
        go_on = ask("Attenzione: la decodifica del records n." + number +
                    " ha restituito una particella con ID nullo!!!");
    }
    if (!go_on) {
      items.reset();
      AbortLoad();
      return;
    }
    if (skipped) {
      ++e;
      continue;
    }
    if (empty_table_first) {
      items.put_item_mark();
      items.put_int(list);
      items.put_int(string_to_int(id));
      continue;
    }
    bin_store exists = bin_store::init_with_markers();
    exists.put_int(string_to_int(id));
    exists.finish();
    if (fifth) log_info(log, "Post-controllo esistenza particella del record n. " + number);
    const std::string there =
        session.read_value("exists_particella_vino", exists, program_caption());
    exists.reset();
    if (session.server_lost) {
      items.reset();
      AbortLoad();
      return;
    }
    if (fifth) log_info(log, "Post-controllo esistenza particella del record n. " + number);
    if (string_to_int(there) == 1) {
      ++e;
    } else {
      items.put_item_mark();
      items.put_int(list);
      items.put_int(string_to_int(id));
    }
  }
  in.close();
  log_info(log, "Chiusura del file " + path);
  bool failed = false;
  bool emptied = false;
  bool insert = true;
  if (empty_table_first) {
    stato_1_.SetCaption(std::string("Cancellazione tabella di destinazione in corso..."));
    bin_store none = bin_store::init_with_markers();
    none.finish();
    if (session.execute_only("svuota_particella_vino", none, program_caption(), 2)) {
      emptied = true;
      log_info(log, "Cancellazione della tabella di destinazione");
    } else {
      stato_1_.SetCaption(std::string("Errore in fase di cancellazione"));
      if (session.server_lost) {
        failed = true;
        insert = false;
      } else if (!ask_yes_no("Attenzione: la tabella non \xE8 stata svuotata con successo!!! Vuoi "
                      "proseguire ugualmente con l'inserimento dei nuovi records?")) {
        failed = true;
        insert = false;
      }
    }
  }
  if (insert) {
    stato_1_.SetCaption(std::string("Creazione buffer in corso..."));
    items.put_end_mark();
    items.finish();
    stato_1_.SetCaption(std::string("Scrittura su database in corso..."));
    log_info(log, "Scrittura su database in corso...");
    if (session.execute_only("insert_particella_vino", items, program_caption(), 4))
      log_info(log, "Scrittura su database terminata con successo");
    else failed = true;
  }
  items.reset();
  stato_1_.SetCaption(std::string());
  progress->SetPos(0);
  if (failed && emptied)
    // The table is empty now: say so, not only that nothing came in.
    message_box("Attenzione: la tabella \xE8 stata svuotata e nessun dato \xE8 stato caricato!!!",
                kBoxWarning);
  else if (failed || n == 0 || n == e) message_box(kNothingLoaded, kBoxWarning);
  else
    message_box(std::to_string(n - e) + " records caricati con successo (su un totale di " +
                    std::to_string(n) + " records letti da csv)",
                kBoxInformation);
  loading_busy = false;
}

void FinestraCaricaElenco::OnBnClickedCaricaElenco() {
  const std::string prov_rif = window_text(*GetDlgItem(IDC_ELENCO));
  if (prov_rif.empty()) return;
  const std::string id_lav = window_text(*GetDlgItem(IDC_ID_LAV));
  if (id_lav.empty()) {
    message_box(kNoList, kBoxWarning);
    return;
  }
  ui::WaitCursor wait;
  stato_2_.SetCaption(std::string("Caricamento lista lavorazione vino in corso..."));
  bin_store params = bin_store::init_with_markers();
  params.put_string(prov_rif);
  params.put_int(string_to_int(id_lav));
  params.finish();
  const bool done =
      the_wine_session().execute_only("processa_elenco", params, program_caption(), 2);
  params.reset();
  if (done) {
    stato_2_.SetCaption(std::string("Lista lavorazione vino caricata con successo!!!"));
    message_box("Caricamento completato con successo", kBoxInformation);
  } else {
    stato_2_.SetCaption(std::string("Errore in fase di caricamento!!!"));
  }
}

}  // namespace velmo
