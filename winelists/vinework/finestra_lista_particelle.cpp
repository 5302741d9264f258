#include "winelists/vinework/finestra_lista_particelle.h"

#include <vector>

#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/shell.h"
#include "winelists/common/browse_id_lav.h"
#include "winelists/common/wine_resources.h"
#include "winelists/common/wine_utils.h"
#include "winelists/vinework/vinework_resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char* kParcelService = "elenco_particelle_vino_elenco_v2";
constexpr int32_t kLabelPoints = 8;

void put_text_or_null(bin_store& params, const std::string& text) {
  if (text.empty()) params.put_null();
  else params.put_string(text);
}

}  // namespace

std::string csv_path(const std::string& chosen) {
  return ends_with_nocase(chosen, ".csv") ? chosen : chosen + ".csv";
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(FinestraListaParticelle, Dialog)
  on_cbn_selchange(IDC_PROVINCIA, &FinestraListaParticelle::OnCbnSelchangeProvincia),
  on_cbn_selchange(IDC_COMUNE, &FinestraListaParticelle::OnCbnSelchangeComune),
  on_bn_clicked(IDC_CHECK_UNAR, &FinestraListaParticelle::OnCheckUnar),
  on_bn_clicked(IDC_CHECK_VINE, &FinestraListaParticelle::OnCheckVine),
  on_bn_clicked(IDC_FILTRA, &FinestraListaParticelle::OnBnClickedFiltra),
  on_bn_clicked(IDC_SALVA, &FinestraListaParticelle::OnBnClickedSalva),
  on_bn_clicked(IDC_RICALCOLO, &FinestraListaParticelle::OnBnClickedRicalcolo),
  on_bn_clicked(IDC_VASSOIO, &FinestraListaParticelle::OnBnClickedVassoio),
  on_bn_clicked(IDC_READ_PROV_RIF, &FinestraListaParticelle::OnBnClickedProvRif),
  on_bn_clicked(IDC_CHOOSE_LIST, &FinestraListaParticelle::OnBnClickedScegliElenco),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    FinestraListaParticelle::FinestraListaParticelle(ui::Wnd* parent)
    : Dialog(IDD_FINESTRA_LISTA_PARTICELLE, parent) {}

void FinestraListaParticelle::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_FILTRA, filtra_);
  ui::DDX_Control(dx, IDC_SALVA, salva_);
  ui::DDX_Control(dx, IDC_RICALCOLO, ricalcolo_);
  ui::DDX_Control(dx, IDC_VASSOIO, vassoio_);
  ui::DDX_Control(dx, IDC_CHECK_UNAR, check_unar_);
  ui::DDX_Control(dx, IDC_CHECK_VINE, check_vine_);
  ui::DDX_Control(dx, IDC_STATUS, status_);
  ui::DDX_Control(dx, IDC_LIST_WARNING, warning_);
  ui::DDX_Control(dx, IDC_PARCELS, list_);
}

bool FinestraListaParticelle::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_WINE_ICON);
  ui::ComboBox* unar = Item<ui::ComboBox>(IDC_FILTER_UNAR);
  ui::ComboBox* vine = Item<ui::ComboBox>(IDC_FILTER_VINE);
  unar->AddString(std::string("NON COLLEGATE"));
  unar->AddString(std::string("COLLEGATE"));
  vine->AddString(std::string("NON SCOMPOSTO"));
  vine->AddString(std::string("SCOMPOSTO"));
  unar_filter = vine_filter = false;
  ShowFilters();
  unar->SetCurSel(0);
  vine->SetCurSel(0);
  filtra_.SetBitmap(IDB_FILTRA);
  ricalcolo_.SetBitmap(IDB_RICALCOLO);
  vassoio_.SetBitmap(IDB_VASSOIO);
  salva_.ShowWindow(false);
  GetDlgItem(IDC_PROGRESS)->ShowWindow(false);
  for (CImageButton* b : {&filtra_, &salva_, &ricalcolo_, &vassoio_}) b->EnableWindow(false);
  return true;
}

void FinestraListaParticelle::ShowFilters() {
  check_unar_.SetBitmap(unar_filter ? IDB_BOX_CHECKED : IDB_BOX_UNCHECKED);
  check_vine_.SetBitmap(vine_filter ? IDB_BOX_CHECKED : IDB_BOX_UNCHECKED);
  check_unar_.Invalidate();
  check_vine_.Invalidate();
  GetDlgItem(IDC_FILTER_UNAR)->EnableWindow(unar_filter);
  GetDlgItem(IDC_FILTER_VINE)->EnableWindow(vine_filter);
}

void FinestraListaParticelle::OnCheckUnar() {
  unar_filter = !unar_filter;
  ShowFilters();
}

void FinestraListaParticelle::OnCheckVine() {
  vine_filter = !vine_filter;
  ShowFilters();
}

void FinestraListaParticelle::EnableActions() {
  const bool any = Item<ui::ComboBox>(IDC_PROVINCIA)->GetCount() > 0;
  for (CImageButton* b : {&filtra_, &salva_, &ricalcolo_, &vassoio_}) b->EnableWindow(any);
}

int32_t FinestraListaParticelle::ProvinceCode() const {
  if (province_index < 0 || province_index >= int(provinces.size()) ||
      provinces[size_t(province_index)].empty())
    return 0;
  return string_to_int(provinces[size_t(province_index)][0]);
}

void FinestraListaParticelle::OnBnClickedScegliElenco() {
  BrowseIdLav browser(
      {"elenco_id_lavorazione_filtrata", true, IDB_CONFERMA, IDB_ANNULLA, IDB_FILTRA}, this);
  if (browser.DoModal() == ui::IDOK) {
    set_window_text(*GetDlgItem(IDC_LIST_ID), browser.id_lav);
    set_window_text(*GetDlgItem(IDC_LIST_PROV_RIF), browser.prov_rif);
    set_window_text(*GetDlgItem(IDC_LIST_DESCRIPTION), browser.descrizione);
  }
  Item<ui::ComboBox>(IDC_PROVINCIA)->ResetContent();
  Item<ui::ComboBox>(IDC_COMUNE)->ResetContent();
  status_.SetCaption(std::string());
  warning_.SetCaption(std::string());
  municipality_index = -1;
  bin_store params = bin_store::init_with_markers();
  params.put_int(string_to_int(window_text(*GetDlgItem(IDC_LIST_ID))));
  params.finish();
  if (the_wine_session().read_rows(provinces, "elenco_provincie", params, program_caption())) {
    fill_combo_from_rows(*Item<ui::ComboBox>(IDC_PROVINCIA), provinces);
    OnCbnSelchangeProvincia();
  } else {
    province_index = -1;
  }
  params.reset();
  apply_column_layout(list_, parcel_list_layout);
  EnableActions();
}

void FinestraListaParticelle::OnCbnSelchangeProvincia() {
  province_index = Item<ui::ComboBox>(IDC_PROVINCIA)->GetCurSel();
  bin_store params = bin_store::init_with_markers();
  params.put_int(ProvinceCode());
  params.put_int(Item<ui::ComboBox>(IDC_FILTER_UNAR)->GetCurSel());
  params.put_int(1);
  params.put_int(Item<ui::ComboBox>(IDC_FILTER_VINE)->GetCurSel());
  params.put_int(1);
  params.put_int(string_to_int(window_text(*GetDlgItem(IDC_LIST_ID))));
  params.finish();
  ui::ComboBox* comuni = Item<ui::ComboBox>(IDC_COMUNE);
  comuni->ResetContent();
  status_.SetCaption(std::string());
  warning_.SetCaption(std::string());
  if (the_wine_session().read_rows(municipalities, "elenco_comuni", params, program_caption())) {
    fill_combo_from_rows(*comuni, municipalities);
    municipality_index = comuni->GetCurSel();
    comuni->EnableWindow(true);
  } else {
    comuni->ResetContent();
    municipality_index = -1;
    comuni->EnableWindow(false);
  }
  params.reset();
}

void FinestraListaParticelle::OnCbnSelchangeComune() {
  municipality_index = Item<ui::ComboBox>(IDC_COMUNE)->GetCurSel();
}

bool FinestraListaParticelle::CheckChoice() {
  if (province_index == -1) {
    message_box("Attenzione: nessuna provincia selezionata!!!", kBoxWarning);
    return false;
  }
  if (municipality_index == -1) {
    message_box("Attenzione: nessun comune selezionato!!!", kBoxWarning);
    return false;
  }
  return true;
}

void FinestraListaParticelle::OnBnClickedFiltra() {
  if (!CheckChoice()) return;
  const std::string prov_rif = window_text(*GetDlgItem(IDC_LIST_PROV_RIF));
  const std::string code = size_t(municipality_index) < municipalities.size() &&
                                   !municipalities[size_t(municipality_index)].empty()
                               ? municipalities[size_t(municipality_index)][0]
                               : std::string();
  bin_store params = bin_store::init_with_markers();
  put_text_or_null(params, prov_rif);
  params.put_int(ProvinceCode());
  const struct {
    bool on;
    int32_t combo;
  } pairs[] = {{unar_filter, IDC_FILTER_UNAR}, {vine_filter, IDC_FILTER_VINE}};
  for (const auto& pair : pairs) {
    if (pair.on) {
      params.put_int(Item<ui::ComboBox>(pair.combo)->GetCurSel());
      params.put_int(0);
    } else {
      params.put_null();
      params.put_int(1);
    }
  }
  params.put_string(code);
  warning_.SetBold(true).SetPointSize(kLabelPoints);
  warning_.SetCaption(
      std::string(prov_rif.empty() ? "Non hai selezionato alcun elenco di lavorazione" : ""));
  put_text_or_null(params, prov_rif);
  params.put_int(string_to_int(window_text(*GetDlgItem(IDC_LIST_ID))));
  params.finish();
  wine_session& session = the_wine_session();
  if (session.execute_to_layer(kParcelService, params, program_caption())) {
    if (map_layer* layer = session.engine()->find_layer(service_layer_name("gis", kParcelService)))
      fill_list_from_layer(parcel_list_layout, list_, *layer);
  } else if (session.server_lost) {
    // The server refusing keeps the rows; without the server they are
    // stale, as the next answer may differ.
    list_.DeleteAllItems();
  }
  params.reset();
  status_.SetBold(true).SetPointSize(kLabelPoints);
  const int rows = list_.GetItemCount();
  if (rows == 0) {
    status_.SetCaption(std::string("Nessuna particella estratta da database"));
    salva_.ShowWindow(false);
    GetDlgItem(IDC_PROGRESS)->ShowWindow(false);
  } else {
    status_.SetCaption("La lista particelle contiene " + std::to_string(rows) + " records");
    salva_.ShowWindow(true);
    salva_.SetBitmap(IDB_SALVA);
    salva_.SetToolTipText(u"Esporta tabella su disco");
  }
}

void FinestraListaParticelle::OnBnClickedSalva() {
  ui::FileDialogOptions options;
  options.filter = u"CSV file (*.csv)|*.csv||";
  options.initial = u"ParticelleVino";
  options.overwrite_prompt = true;
  const std::optional<std::u16string> chosen = ui::ChooseSaveFile(this, options);
  if (!chosen || chosen->empty()) return;
  const std::string path = csv_path(platform::utf16_to_cp1252(*chosen));
  filtra_.EnableWindow(false);
  auto* progress = Item<ui::ProgressCtrl>(IDC_PROGRESS);
  const int rows = list_.GetItemCount(), columns = list_.GetColumnCount();
  progress->ShowWindow(true);
  progress->SetRange(0, rows);
  progress->SetStep(1);
  std::vector<std::string> captions;
  for (int c = 0; c < columns; ++c)
    captions.push_back(platform::utf16_to_cp1252(list_.GetHeaderText(c)));
  std::string file = csv_line(std::move(captions)) + "\r\n";
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < columns; ++c) cells.push_back(list_.GetItemTextA(r, c));
    file += csv_line(std::move(cells)) + "\r\n";
    progress->SetPos(r + 1);
    UpdateWindow();
  }
  if (platform::write_file_atomic(path, file, 0644))
    message_box("Salvataggio completato", kBoxInformation);
  else message_box("Errore di salvataggio del file", kBoxError);
  progress->SetPos(0);
  progress->ShowWindow(false);
  filtra_.EnableWindow(true);
  UpdateWindow();
}

void FinestraListaParticelle::OnBnClickedRicalcolo() {
  if (!CheckChoice()) return;
  bin_store params = bin_store::init_with_markers();
  params.put_int(ProvinceCode());
  params.put_string(municipalities[size_t(municipality_index)][0]);
  params.finish();
  const bool done =
      the_wine_session().execute_only("ricalcola_comune_vino", params, program_caption(), 2);
  params.reset();
  if (done) OnBnClickedFiltra();
}

void FinestraListaParticelle::OnBnClickedVassoio() {
  wine_session& session = the_wine_session();
  const std::string user = session.session_user();
  bin_store params = bin_store::init_with_markers();
  params.put_item_mark();
  params.put_string(user);
  params.put_end_mark();
  for (int r = 0; r < list_.GetItemCount(); ++r) {
    params.put_item_mark();
    params.put_int(string_to_int(list_.GetItemTextA(r, 6)));
    params.put_string(user);
  }
  params.put_end_mark();
  params.finish();
  if (session.execute_only("carica_vassoio_particelle", params, program_caption(), 4))
    message_box("Particelle inserite nel vassoio", kBoxInformation);
  params.reset();
}

void FinestraListaParticelle::OnBnClickedProvRif() {
  const std::string value = read_user_value(user_key, "PROV_RIF");
  if (value.empty())
    message_box("Entrare prima in TolmviewV2 e selezionare un elenco di lavorazione", kBoxWarning);
  else SetDlgItemText(IDC_PROV_RIF, value);
}

}  // namespace velmo
